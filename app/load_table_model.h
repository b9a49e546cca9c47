#pragma once
// The workbench's table: one row per load (name, frequency, antenna, line)
// with its figures at the power, as the worker engine delivers them. A row
// whose load or design changed is stale until its new analysis arrives: it
// keeps showing its old figures, greyed.

#include <QAbstractTableModel>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "loads/engine.h"
#include "loads/row.h"
#include "model/design.h"

namespace tuner {

class LoadTableModel : public QAbstractTableModel {
    Q_OBJECT

  public:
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
        TunerR,
        TunerX,
        Matched,
        C1,
        C2,
        Swr,
        Limit,
        Efficiency,
        TunerLoss,
        LineLossDb,
        LineLossW,
        VoltsC1,
        VoltsC2,
        VoltsC3,
        AmpsL1,
        WattsL1 = AmpsL1 + 5,
        Over = WattsL1 + 5,
        LinkTurns,
        Error,
        ColumnCount
    };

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
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // The loads, replaced all at once (every row stale), or read back.
    void setLoads(const std::vector<LoadSpec>& loads);
    std::vector<LoadSpec> loads() const;
    const Row& row(int r) const { return rows_[static_cast<std::size_t>(r)]; }
    int rowOfId(std::uint64_t id) const;

    void insertLoads(int at, const std::vector<LoadSpec>& loads);
    void duplicateRow(int r);
    void removeRows(std::vector<int> rows);
    void moveRow(int from, int to);

    // Power and ratings: the figures follow at once, no new analysis needed.
    void setPower(double watts);
    double power() const { return power_; }
    void setRatings(const Ratings& ratings);

    // Every row stale (the design changed).
    void markAllStale();
    // The stale rows, to be analysed: those edited since the last call
    // first, so that an edit shows its figures before a long table is done.
    std::vector<RowJob> staleJobs();
    bool anyStale() const;
    // A row's new analysis; false where no row has that id any more.
    bool setAnalysis(std::uint64_t id, const RowAnalysis& analysis);

    // The link turns of the rows: all greyed while a new suggestion is
    // sought, then each row's own (by id; rows gone since are skipped).
    void markLinkTurnsStale();
    void setLinkTurns(std::uint64_t id, std::string turns);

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

    std::vector<Row> rows_;
    std::vector<std::uint64_t> edited_;  // rows edited since the last staleJobs()
    std::uint64_t nextId_ = 1;
    double power_ = 100.0;
    Ratings ratings_;
};

// Why a row has no figures, as the table shows it.
QString rowErrorShown(const RowAnalysis& analysis);

}  // namespace tuner
