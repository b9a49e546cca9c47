#pragma once
// The workbench's table: one row per load (name, frequency, antenna, line)
// with its figures at the power, as the worker engine delivers them. A row
// whose load or design changed is stale until its new analysis arrives: it
// keeps showing its old figures, greyed.
//
// Each column is described once, in kLoadColumns: the inputs first, then the
// figures a builder reads first (matched, SWR, efficiency, the watts lost,
// the capacitor voltages), then the rest, the coils' currents and watts last
// but the error. The CSV and TSV texts keep their own order (loads/table.h).

#include <QAbstractTableModel>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "loads/engine.h"
#include "loads/row.h"
#include "model/design.h"
#include "model/limits.h"

namespace tuner {

class LoadTableModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    // The columns in the order the table shows them (kLoadColumns describes each).
    enum Column {
        Name,
        Frequency,
        AntennaR,
        AntennaX,
        Cable,
        LineLength,
        LineZ0,
        LineVf,
        LineK1,
        LineK2,
        Turns,
        Matched,
        Swr,
        Efficiency,
        TunerLoss,
        VoltsC1,
        VoltsC2,
        VoltsC3,
        Over,
        C1,
        C2,
        Limit,
        TunerR,
        TunerX,
        LineLossDb,
        LineLossW,
        LinkTurns,
        AmpsL1,
        AmpsL2,
        AmpsL3,
        AmpsL4,
        AmpsL5,
        WattsL1,
        WattsL2,
        WattsL3,
        WattsL4,
        WattsL5,
        Error,
        ColumnCount
    };
    // The first column that is no input: from here on the cells are what the
    // analysis found.
    static constexpr int kFirstFigure = Matched;

    struct Row {
        // Names the row and its load: an edit that changes the figures gives
        // the row a new id, so that an analysis of its former load is dropped.
        std::uint64_t id = 0;
        LoadSpec load;
        std::optional<RowAnalysis> analysis;
        bool stale = true;
        // The link turns n4 that match the row, best first ("2 3"), as the
        // link suggestion found them; greyed while a newer one is sought.
        std::string linkTurns;
        bool linkStale = false;
    };

    explicit LoadTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A typed value, checked; a good one goes to the edit handler where one
    // is set (the window's undo), else straight to setLoad.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    // The load row `row` takes with `value` typed into `column`, held to the
    // limits of a design file (model/limits.h); none, and why in `why`
    // (naming the row as the user counts it and the column by its header),
    // where the value is refused.
    std::optional<LoadSpec> editedLoad(int row, int column, const QVariant& value,
                                       QString& why) const;
    // Why `value` would be refused in the cell, or empty.
    QString refusalOf(const QModelIndex& index, const QVariant& value) const;

    // Receives each accepted edit of a cell: the row and its new load.
    using EditHandler = std::function<void(int row, const LoadSpec& load)>;
    void setEditHandler(EditHandler handler) { editHandler_ = std::move(handler); }

    // The loads, replaced all at once (every row stale), or read back.
    void setLoads(const std::vector<LoadSpec>& loads);
    std::vector<LoadSpec> loads() const;
    const Row& row(int r) const { return rows_[static_cast<std::size_t>(r)]; }
    // The row of an id, or -1.
    int rowOfId(std::uint64_t id) const;

    // Row r takes `load`; a change beside the name makes it stale under a new id.
    void setLoad(int r, const LoadSpec& load);
    void insertLoads(int at, const std::vector<LoadSpec>& loads);
    void duplicateRow(int r);
    void removeRows(std::vector<int> rows);
    void moveRow(int from, int to);
    // The rows at `rows` (ascending), as they are; and such rows put back at
    // those places, each stale under a new id, showing its former figures
    // greyed until its new ones arrive.
    std::vector<Row> rowsAt(const std::vector<int>& rows) const;
    void restoreRows(const std::vector<int>& at, const std::vector<Row>& rows);

    // Power and ratings: the figures follow at once, no new analysis needed.
    void setPower(double watts);
    double power() const { return power_; }
    void setRatings(const Ratings& ratings);
    const Ratings& ratings() const { return ratings_; }
    // The winding the rows' switch positions are checked against (the main
    // window's design); none while its entries cannot be read, when no
    // switch position can be typed.
    void setWinding(std::optional<TunerDesign> winding) { winding_ = std::move(winding); }
    // The SWR a row's lowest SWR must reach to count as matched.
    void setSwrTarget(double swr);
    double swrTarget() const { return swrTarget_; }

    // Every row stale (the design changed).
    void markAllStale();
    // The stale rows, to be analysed: those edited since the last call
    // first, so that an edit shows its figures before a long table is done.
    std::vector<RowJob> staleJobs();
    bool anyStale() const { return staleCount_ > 0; }
    // A row's new analysis; false where no row has that id any more.
    bool setAnalysis(std::uint64_t id, const RowAnalysis& analysis);
    // Analyses as they arrived together: one change of the view for all of
    // them. Returns how many found their row.
    int setAnalyses(const std::vector<std::pair<std::uint64_t, RowAnalysis>>& analyses);

    // The link turns of the rows: all greyed while a new suggestion is
    // sought, then each row's own (by id; rows gone since are skipped).
    void markLinkTurnsStale();
    void setLinkTurns(std::uint64_t id, std::string turns);
    void setLinkTurns(const std::vector<std::pair<std::uint64_t, std::string>>& turns);
    bool anyLinkTurnsStale() const { return linkStaleCount_ > 0; }

    // The figures of row r at the power and ratings, or none while it has
    // never been analysed.
    std::optional<RowFigures> figures(int r) const;

    // The table as text (CSV with ',', TSV with '\t'), figures as shown.
    std::string tableText(char separator) const;

    // The cable choices of the Cable column: "fara", the known cables, "alta".
    static QStringList cableChoices();

  signals:
    // A load was edited, added, removed or moved: the table changed.
    void loadsEdited();
    // An edit that was not taken, and why.
    void editRefused(const QString& why);

  private:
    QVariant display(const Row& row, int column, bool editing) const;
    void rowChanged(int r);
    void figuresChanged(int first, int last);
    Row newRow(const LoadSpec& load);
    void setStale(Row& row, bool stale);
    void setLinkStale(Row& row, bool stale);
    void indexChanged() { indexValid_ = false; }

    std::vector<Row> rows_;
    // Where each id is: rebuilt once after rows were added, removed or moved.
    mutable std::unordered_map<std::uint64_t, int> rowOfId_;
    mutable bool indexValid_ = true;
    int staleCount_ = 0;
    int linkStaleCount_ = 0;
    std::vector<std::uint64_t> edited_;  // rows edited since the last staleJobs()
    std::uint64_t nextId_ = 1;
    double power_ = 100.0;
    Ratings ratings_;
    double swrTarget_ = kDefaultSwrTarget;
    EditHandler editHandler_;
    std::optional<TunerDesign> winding_;
};

// A band switch position as the table shows it: the turns of L1 .. L5 in
// circuit, e.g. "4 3 7 2 0" (halves as "3.5").
QString switchTurnsText(const std::array<double, 5>& turns);
// Five numbers of turns, not below zero, separated by spaces ("," or "." as
// the decimal point); none where the text is not that.
std::optional<std::array<double, 5>> parseSwitchTurns(const QString& text);

// What a design file says a value must be, in its words ("un numar de la
// 0.01 la 1000"), for the table's refusals and the paste's.
QString numberInRange(const ValueRange& range);

// How the table shows and names each column.
struct LoadColumn {
    LoadTableModel::Column column;
    std::string_view key;  // the column's name, as the CSV text names it where it has it
    const char* header;    // the header's text, through tr() (context tuner::LoadTableModel)
    const char* toolTip;   // the header's tool tip, or nullptr
    bool leftAligned;      // texts, rather than numbers
    bool coil;             // a coil's current or watts, shown on demand
};
extern const std::array<LoadColumn, LoadTableModel::ColumnCount> kLoadColumns;

// Why a row has no figures, as the table shows it.
QString rowErrorShown(const RowAnalysis& analysis);

}  // namespace tuner
