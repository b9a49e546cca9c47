#pragma once
// "Analiza pe benzi": the tuner of the main window's entries against a table
// of loads, every row recalculated on the worker pool whenever a row or a
// setting changes, and once the typing pauses (150 ms) when an entry of the
// main window changes. The window never blocks: rows being
// recalculated are greyed until their new figures arrive. Above the table
// the link suggestion names the turns of L4 that match the most rows; below
// it, in tabs, the SWR around the selected row's match and the coverage map
// (the loads the design matches at the selected row's frequency, the
// table's loads marked). Both are computed on the same pool, a newer
// change stopping an older computation. It changes the main window only
// through "Aplica" and "Aplica n4".
//
// It is a view of the design's session: the rows, the power, the ratings,
// the SWR target and the search space are the session's, every edit is a
// step on the session's undo stack that changes the session, and the window
// shows what the session signals. Its title names the session's file.

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "app/bands/load_table_model.h"
#include "app/files/design_session.h"
#include "app/files/entry_source.h"
#include "loads/engine.h"
#include "model/design.h"
#include "search/search.h"

class QAction;
class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class QTabWidget;
class QTimer;
class QUndoStack;

namespace tuner {

class CoveragePane;
class DesignSearchPane;
class LinkSuggestionBar;
class LoadTableModel;
class LoadTableView;
class SwrChart;

class WorkbenchWindow : public QWidget {
    Q_OBJECT
    // The heading of the guide F1 opens at: the tab in use where the focus
    // is in the tabs, else the table's.
    Q_PROPERTY(QString guideTopic READ guideTopic)

  public:
    // A window of its own, over `parent` where given (it closes with it),
    // showing `session`, which must outlive it. A document without loads
    // shows the nine default bands with the entries' antenna impedance.
    explicit WorkbenchWindow(DesignSession& session, QWidget* parent = nullptr);
    ~WorkbenchWindow() override;

    DesignSession& session() { return session_; }
    QString guideTopic() const;
    const std::vector<LoadSpec>& loads() const;
    double powerW() const;
    double swrTarget() const;
    Ratings ratings() const;

    LoadTableModel& model() { return *model_; }
    QTableView& table();
    // Every change of the table, the power and the ratings, "Aplica" and
    // "Aplica n4" (Ctrl+Z, Ctrl+Shift+Z): the session's.
    QUndoStack& undoStack() { return session_.undoStack(); }
    // Shows or hides the coils' currents and watts (the header's menu); the
    // choice is remembered.
    QAction& coilColumnsAction() { return *coilColumns_; }
    SwrChart& chart() { return *chart_; }
    CoveragePane& coverage() { return *coverage_; }
    DesignSearchPane& designSearch() { return *search_; }
    // The search space the "Proiectare" tab shows: the session's, or the
    // default space of the main window's design.
    SearchSpace searchSpace() const;
    LinkSuggestionBar& linkBar() { return *link_; }
    QTabWidget& tabs() { return *tabs_; }
    // Shows the coverage map's tab (it computes while shown).
    void showCoverage();
    // Shows the design search's tab.
    void showDesignSearch();
    // Whether every row shows the figures of its present load and design.
    bool upToDate() const;
    // Whether the link turns of every row are those of its present load and
    // design (sought while the window shows).
    bool linkTurnsUpToDate() const;
    // The last message shown in the status line.
    QString statusText() const;
    // The most results the window takes in one pass of its event loop (the
    // rest wait for the next pass), so that however fast they arrive it
    // keeps answering; and the most it has taken so far.
    static constexpr std::size_t kMaxResultsPerPass = 256;
    int largestBatch() const { return largestBatch_; }

    // Receives messages that would open a box (bad paste or file); tests put
    // their own here.
    using MessageReporter = std::function<void(const QString& title, const QString& text)>;
    void setMessageReporter(MessageReporter reporter) { report_ = std::move(reporter); }

  public slots:
    void addRow();
    void duplicateRow();
    void removeRows();
    void moveUp();
    void moveDown();
    void pasteRows();
    void importFile();
    // Reads a CSV or .s1p file into new rows; says what is wrong instead.
    bool importFrom(const QString& path);
    void copyTable();
    void exportCsv();
    bool exportCsvTo(const QString& path);
    // The selected row's frequency and impedance at the tuner into the main
    // window's entries, and a run there.
    void applySelected();

  protected:
    void showEvent(QShowEvent* event) override;

  signals:
    // Every row shows its present figures.
    void recalculated();

  private slots:
    void scheduleRecalculation();
    void recalculate();
    // The results the workers handed over since the last call, all at once.
    void takeArrived();
    void settingsChanged();
    void selectionChanged();
    void linkSuggestionArrived();
    void applyLinkTurns(int n4);
    // The search's design into the main window's entries and its taps into
    // the rows, as one step.
    void applySearchDesign(const SearchDesign& design);

  public:
    // The power and the ratings as the window shows them.
    struct Settings {
        double powerW = 100.0;
        double swrTarget = kDefaultSwrTarget;
        bool rateC1 = false, rateC2 = false, rateCoils = false;
        double c1Volts = 2000.0, c2Volts = 2000.0, coilAmps = 10.0;

        Ratings ratings() const;
        friend bool operator==(const Settings&, const Settings&) = default;
    };

  private:
    // A change pushed onto the undo stack: `redo` makes it (at once, too),
    // `undo` takes it back.
    // One step that sets the main window's entries and the rows from
    // `before` to `after` (a row on show ends); undone, both come back, the
    // row on show before too.
    void applyEntriesAndLoads(const QString& text, const std::vector<EntryChange>& changes,
                              const std::vector<LoadSpec>& before,
                              const std::vector<LoadSpec>& after);
    void pushStep(const QString& text, std::function<void()> redo, std::function<void()> undo,
                  int mergeId = -1);
    void editLoad(int row, const LoadSpec& load);
    void insertRows(const QString& text, int at, std::vector<LoadSpec> loads);
    // Whether `added` more rows fit in a design (kMaxLoads); says why not,
    // under `title`, where they do not.
    bool roomFor(int added, const QString& title);
    // The text as one value (a single cell's copy), or none.
    static std::optional<QString> singleCell(const QString& text);
    // `value` into the current column of every selected row, as one step;
    // false where the current cell takes no typed value.
    bool fillCells(const QString& value);
    // The name column as wide as the names of rows `first` .. `last` need.
    void fitNames(int first, int last);
    void applyEntries(const QString& text, std::vector<EntryChange> changes);

    Settings shownSettings() const;
    void showSettings(const Settings& settings);
    // The session's whole document, as a file opened or a document replaced
    // gives it; and its power, ratings and SWR target.
    void showDocument();
    void showSessionSettings();
    // The session's loads into the table, as it signals their changes.
    void showInsertedLoads(int at, int count);
    void showRestoredLoads(const std::vector<int>& rows);
    void selectRowIfAny(int row);
    void sizeColumns();
    void showCoilColumns(bool show);
    int currentRow() const;
    std::vector<int> selectedRows() const;
    void showStatus(const QString& text);
    void message(const QString& title, const QString& text);
    void updateActions();
    void updateChart();
    std::optional<TunerDesign> readDesign(QString& why) const;
    // The design and the loads into the link suggestion and the coverage map.
    void feedPanes();
    void feedCoverage();
    // The current design's point on the search's chart, from the table.
    void updateCurrentPoint();
    // The document the design search works on, or none (and why).
    std::optional<DesignDocument> searchDocument(QString& why) const;
    // The map's frequency from the selected row, where it has changed.
    void followSelectedFrequency(bool always);

    DesignSession& session_;
    std::unique_ptr<LoadEngine> engine_;
    LoadTableModel* model_ = nullptr;
    LoadTableView* table_ = nullptr;
    QAction* coilColumns_ = nullptr;
    SwrChart* chart_ = nullptr;
    QDoubleSpinBox* power_ = nullptr;
    QDoubleSpinBox* swrTarget_ = nullptr;
    QCheckBox* rateC1_ = nullptr;
    QCheckBox* rateC2_ = nullptr;
    QCheckBox* rateCoils_ = nullptr;
    QCheckBox* lineConstants_ = nullptr;
    QDoubleSpinBox* c1Volts_ = nullptr;
    QDoubleSpinBox* c2Volts_ = nullptr;
    QDoubleSpinBox* coilAmps_ = nullptr;
    QLabel* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* copy_ = nullptr;
    QPushButton* export_ = nullptr;
    QPushButton* apply_ = nullptr;
    LinkSuggestionBar* link_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QWidget* coverageTab_ = nullptr;
    CoveragePane* coverage_ = nullptr;
    QDoubleSpinBox* mapFrequency_ = nullptr;
    DesignSearchPane* search_ = nullptr;
    MessageReporter report_;
    Settings settings_;  // as the widgets show it: what a change of them started from
    bool showingSettings_ = false;
    // Rows of the table that a step puts back or copies: their figures hold
    // (greyed until new ones arrive, for rows put back).
    const std::vector<LoadTableModel::Row>* restoring_ = nullptr;
    bool duplicating_ = false;

    // Results and progress handed over by the workers, waiting for the
    // window's thread; one call is queued for all that arrive meanwhile.
    struct Arrived {
        std::uint64_t generation = 0;
        std::uint64_t id = 0;
        RowAnalysis analysis;
    };
    std::mutex arrivedMutex_;
    std::vector<Arrived> arrived_;
    struct Progress {
        std::uint64_t generation = 0;
        int done = 0, total = 0;
    };
    std::optional<Progress> progressArrived_;
    bool takeQueued_ = false;
    int largestBatch_ = 0;

    // A change of the main window's entries recalculates once they have been
    // left alone this long.
    static constexpr int kEntriesQuietMs = 150;
    QTimer* entriesQuiet_ = nullptr;

    std::optional<TunerDesign> design_;  // the design the rows were analysed for
    std::uint64_t generation_ = 0;       // the newest recalculation
    bool scheduled_ = false;
    // The rows the link suggestion was last given, by id, in its order.
    std::vector<std::uint64_t> linkIds_;
    double mapFrequencyMhz_ = 0.0;  // the map's frequency, from a row or typed
    double followedMhz_ = 0.0;      // the selected row's frequency it last took
};

}  // namespace tuner
