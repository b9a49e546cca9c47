#pragma once
// "Proiectare": the band analysis's tab where the program designs the tuner.
// The builder sets the search space (per coil L1 .. L5 the turns from, to,
// their step and whether the band switch taps it per row), starts the search
// and reads the designs it finds: a table (rank, winding, antennas matched,
// worst efficiency, highest voltage, switch positions; in the order the
// builder chooses), a chart of worst
// efficiency against highest voltage with the current design marked, and the
// rows of the selected design. "Aplica" hands the selected design to the
// window, which writes it undoably.
//
// The search runs on the worker pool (a BackgroundJob); its progress and the
// best front so far are handed to the window's thread by queued calls. A
// newer Start, Stop or the pane's end cancels it without waiting for it: the
// search ends after the match decision it is making, and what it still
// hands over is dropped. Stop keeps the best designs found so far, marked as
// a stopped search's. It runs as background work of the pool, which the
// table, the map and the link bar go before.

#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/support/background_job.h"
#include "model/design.h"
#include "search/search.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace tuner {

// The chart: worst efficiency (%) against highest peak voltage (V), one
// point per design, the selected one highlighted, the current design marked.
class DesignFrontChart : public QWidget {
    Q_OBJECT

  public:
    explicit DesignFrontChart(QWidget* parent = nullptr);

    struct Point {
        double peakV = 0.0;
        double efficiencyPct = 0.0;
        // For the current design: the parts over their ratings and by how
        // much (e.g. "L3 8.97 A > 5 A"); empty where it keeps them. The
        // search offers no design over its ratings, so such a point may lie
        // above every design shown.
        QString overRatings{};
    };
    void setPoints(std::vector<Point> points);
    void setSelected(int index);
    void setCurrent(std::optional<Point> current);
    const std::vector<Point>& points() const { return points_; }
    int selected() const { return selected_; }
    const std::optional<Point>& current() const { return current_; }
    QSize sizeHint() const override { return {320, 220}; }
    QSize minimumSizeHint() const override { return {160, 120}; }

  signals:
    void pointClicked(int index);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    QRectF plotArea() const;
    QPointF place(const Point& p) const;

    std::vector<Point> points_;
    int selected_ = -1;
    std::optional<Point> current_;
    double vLo_ = 0, vHi_ = 1, eLo_ = 0, eHi_ = 100;
};

class DesignSearchPane : public QWidget {
    Q_OBJECT

  public:
    explicit DesignSearchPane(QWidget* parent = nullptr);
    ~DesignSearchPane() override;

    // What a search works on, asked for at each Start: the design of the
    // main window's entries and the band analysis's rows, power, ratings and
    // SWR target (its `search` is ignored: the space is the pane's). None:
    // the entries cannot be read, and `why` says so.
    using DocumentSource = std::function<std::optional<DesignDocument>(QString& why)>;
    void setDocumentSource(DocumentSource source) { source_ = std::move(source); }
    // The document the designs shown were sought for.
    const std::optional<DesignDocument>& searchedDocument() const { return document_; }
    // The space the boxes show; showing it is no edit.
    void showSpace(const SearchSpace& space);
    SearchSpace space() const { return space_; }
    // The current design's own point on the chart: the worst efficiency and
    // the highest peak voltage over the band table's matched rows.
    void setCurrentPoint(std::optional<DesignFrontChart::Point> point);

    // Starts a search of the document over the space (a running one is
    // cancelled); refused inputs are shown instead. Stop cancels it.
    void start();
    void stop();
    bool running() const { return job_.running(); }

    // The designs shown: the search's (verified) once it is done, else the
    // best front so far while it runs.
    const std::vector<SearchDesign>& designs() const { return designs_; }
    // Whether the designs shown are a finished search's.
    bool finished() const { return finished_; }
    // Whether they are the best found before a Stop: the search's own
    // figures, not yet checked row by row by the table's analysis.
    bool stopped() const { return stopped_; }
    // How many fronts arrived during the last search.
    int frontsSeen() const { return frontsSeen_; }
    int selectedDesign() const;
    void selectDesign(int index);
    // The message under the buttons (refused inputs, the search's state).
    QString messageText() const;

    QProgressBar* progress() const { return progress_; }
    QTableWidget* designTable() const { return designTable_; }
    QTableWidget* rowTable() const { return rowTable_; }
    DesignFrontChart* chart() const { return chart_; }
    QPushButton* applyButton() const { return apply_; }
    // The order the designs are shown in: by worst efficiency (the search's),
    // by highest voltage or by switch positions, each then by the others.
    QComboBox* orderBox() const { return order_; }

    // The texts a refused search is shown with.
    static QString messageShown(const SearchMessage& message);

  signals:
    // The builder changed the space in the boxes: from `before` to `after`.
    void spaceEdited(const SearchSpace& before, const SearchSpace& after);
    // "Aplica" on the selected design.
    void applyDesign(const SearchDesign& design);
    // A search ended (done, stopped or refused).
    void searchEnded();

  private:
    void readBoxes();
    void showDesigns(const std::vector<SearchDesign>& designs);
    // designs_ in the order chosen; where the selected design is: its index
    // among them, else -1.
    int orderDesigns();
    void showRows();
    void frontArrived(std::vector<SearchDesign> front);
    void resultArrived(SearchResult result);
    void cancelRunning();
    void setMessage(const QString& text, bool error);
    void updateButtons();

    struct CoilBoxes {
        QDoubleSpinBox* from = nullptr;
        QDoubleSpinBox* to = nullptr;
        QComboBox* step = nullptr;
        QCheckBox* tapped = nullptr;
    };
    std::array<CoilBoxes, 5> coils_{};
    SearchSpace space_;
    bool showingSpace_ = false;
    DocumentSource source_;
    std::optional<DesignDocument> document_;
    std::vector<SearchDesign> designs_;    // as shown
    std::vector<SearchDesign> found_;      // in the search's order
    std::vector<std::size_t> shownOrder_;  // [shown]: index into found_
    bool finished_ = false;
    bool stopped_ = false;
    int frontsSeen_ = 0;

    QPushButton* start_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* apply_ = nullptr;
    QComboBox* order_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* message_ = nullptr;
    QTableWidget* designTable_ = nullptr;
    QTableWidget* rowTable_ = nullptr;
    DesignFrontChart* chart_ = nullptr;
    BackgroundJob<SearchResult> job_;  // the running search
};

}  // namespace tuner
