/*
 * Holds the band analysis's loads as table rows and shows each row's inputs and figures through
 * Qt's table model interface. Each row keeps its LoadSpec, an id, its last RowAnalysis, a stale
 * flag and its link-turns text with its own stale flag. setData, setLoads, insertLoads,
 * duplicateRow, removeRows and moveRow change rows and emit loadsEdited. The model computes no
 * figures: staleJobs hands out stale rows' loads keyed by id, and setAnalysis and setLinkTurns
 * take results back by id, so a result for a row removed or re-edited meanwhile finds no row.
 * Power and ratings only change how stored analyses are shown, through figuresAt.
 */
#include "app/load_table_model.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "loads/cables.h"
#include "loads/table.h"

namespace tuner {

namespace {

// A typed number: "." or "," as the decimal point, nothing else around it.
std::optional<double> parsed(const QVariant& value) {
    // The text is trimmed, ',' becomes '.', so "1,5" reads as 1.5, and a leading '+' is dropped
    // because from_chars takes no plus sign.
    std::string text = value.toString().trimmed().toStdString();
    std::replace(text.begin(), text.end(), ',', '.');
    if (!text.empty() && text.front() == '+') text.erase(text.begin());
    double v = 0.0;
    // from_chars reads in the C locale whatever the user's locale. The end-pointer check refuses
    // trailing text such as "12abc" or "1.5.2", and isfinite refuses the "inf" and "nan" that
    // from_chars accepts.
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() ||
        !std::isfinite(v))
        return std::nullopt;
    return v;
}

// An input as the editor offers it: the shortest text that reads back to the
// very value, "." whatever the locale.
QString exact(double v) {
    char buffer[40];
    // Without a precision, to_chars writes the shortest text that reads back to the same double,
    // so 0.1 gives "0.1"; 40 characters hold any double in that form.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return QString::fromLatin1(buffer, static_cast<int>(r.ptr - buffer));
}

// An input as the table shows it: up to 7 significant digits.
QString shown(double v) {
    char buffer[40];
    // General format with 7 significant digits, as printf's %.7g: 1234567.8 shows as "1234568" and
    // 12345678 as "1.234568e+07".
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 7);
    return QString::fromLatin1(buffer, static_cast<int>(r.ptr - buffer));
}

// A figure with `decimals` decimals; empty where it is not known.
QString fixed(double v, int decimals) {
    // NaN stands for an unknown figure and shows blank; infinities get texts of their own.
    if (std::isnan(v)) return {};
    if (std::isinf(v)) return v > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    return QString::number(v, 'f', decimals);  // QString::number ignores the locale
}

// Every column up to LineK2 counts as an input, so the column order must put all inputs before any
// computed column.
bool isInput(int column) {
    return column <= LoadTableModel::LineK2;
}

bool isLineColumn(int column) {
    return column >= LoadTableModel::LineLength && column <= LoadTableModel::LineK2;
}

// The length in metres a row's line gets when the cable choice gives a line to a row that had
// none.
constexpr double kDefaultLineM = 10.0;

}  // namespace

LoadTableModel::LoadTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// The editor's choices in order: no line, each known cable by name, then a custom line. setData
// compares the chosen text against these same tr() texts, so both must stay the same.
QStringList LoadTableModel::cableChoices() {
    QStringList choices{tr("fara")};
    for (const CableSpec& c : knownCables())
        choices << QString::fromUtf8(c.name.data(), static_cast<int>(c.name.size()));
    choices << tr("alta");
    return choices;
}

int LoadTableModel::rowCount(const QModelIndex& parent) const {
    // A flat table: any valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int LoadTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant LoadTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Row headers count from 1.
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole) return section + 1;
        return {};
    }
    if (role == Qt::ToolTipRole) {
        switch (section) {
            case TunerR:
            case TunerX:
                return tr("Impedanta la bornele de antena ale acordorului, dupa linie");
            case Limit:
                return tr("Capatul domeniului care opreste cautarea, cand nu exista adaptare");
            case Efficiency:
                return tr("Randamentul acordorului, cu efectul pelicular");
            case TunerLoss:
                return tr("Puterea pierduta in bobinele acordorului, la puterea aleasa");
            case LineLossDb:
            case LineLossW:
                return tr(
                    "Pierderile liniei cu dezadaptarea: puterea intrata in linie fata de "
                    "cea ajunsa la antena");
            case Over:
                return tr("Piesele peste valorile nominale alese");
            case LinkTurns:
                return tr(
                    "Spirele legaturii L4 (n4 de la 1 la 12) care adapteaza randul, cea mai buna "
                    "intai");
            default:
                return {};
        }
    }
    if (role != Qt::DisplayRole) return {};
    // The amps and the watts each span five consecutive columns, one per coil: section AmpsL1 + 2
    // shows "I L3 (A)".
    if (section >= AmpsL1 && section < AmpsL1 + 5) return tr("I L%1 (A)").arg(section - AmpsL1 + 1);
    if (section >= WattsL1 && section < WattsL1 + 5)
        return tr("P L%1 (W)").arg(section - WattsL1 + 1);
    switch (section) {
        case Name:
            return tr("Nume");
        case Frequency:
            return tr("f (MHz)");
        case AntennaR:
            return tr("R antena (ohm)");
        case AntennaX:
            return tr("X antena (ohm)");
        case Cable:
            return tr("Linie");
        case LineLength:
            return tr("Lungime (m)");
        case LineZ0:
            return tr("Z0 (ohm)");
        case LineVf:
            return tr("Factor de viteza");
        case LineK1:
            return tr("k1 (dB/100 m)");
        case LineK2:
            return tr("k2 (dB/100 m)");
        case TunerR:
            return tr("R acordor (ohm)");
        case TunerX:
            return tr("X acordor (ohm)");
        case Matched:
            return tr("Adaptat");
        case C1:
            return tr("C1 (pF)");
        case C2:
            return tr("C2=C3 (pF)");
        case Swr:
            return tr("SWR");
        case Limit:
            return tr("Limita");
        case Efficiency:
            return tr("Randament (%)");
        case TunerLoss:
            return tr("Pierderi acordor (W)");
        case LineLossDb:
            return tr("Pierderi linie (dB)");
        case LineLossW:
            return tr("Pierderi linie (W)");
        case VoltsC1:
            return tr("Uvarf C1 (V)");
        case VoltsC2:
            return tr("Uvarf C2 (V)");
        case VoltsC3:
            return tr("Uvarf C3 (V)");
        case Over:
            return tr("Peste nominal");
        case LinkTurns:
            return tr("n4 care adapteaza");
        case Error:
            return tr("Eroare");
        default:
            return {};
    }
}

Qt::ItemFlags LoadTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Computed columns and invalid indexes keep the base flags and stay read-only.
    if (!index.isValid() || !isInput(index.column())) return f;
    const Row& r = row(index.row());
    if (isLineColumn(index.column())) {
        // With no line, every line column stays read-only; setData writes through l.line for these
        // columns without a check and relies on this.
        if (!r.load.line) return f;
        // A known cable's figures are its own; only a custom line takes others.
        if (index.column() != LineLength && !r.load.line->cable.empty()) return f;
    }
    return f | Qt::ItemIsEditable;
}

namespace {

// Names each capacitor bound the search stopped at, joined by " + ", for example "C1 max + C2
// min"; empty when none was reached.
QString limitShown(const RangeLimit& l) {
    QStringList parts;
    if (l.c1Min) parts << LoadTableModel::tr("C1 min");
    if (l.c1Max) parts << LoadTableModel::tr("C1 max");
    if (l.c2Min) parts << LoadTableModel::tr("C2 min");
    if (l.c2Max) parts << LoadTableModel::tr("C2 max");
    return parts.join(QStringLiteral(" + "));
}

}  // namespace

// Each RowError before the analysis has a table text of its own; only RowError::Analysis leaves
// the switch and takes rowErrorText's text.
QString rowErrorShown(const RowAnalysis& a) {
    switch (a.error) {
        case RowError::None:
            return {};
        case RowError::BadLoad:
            return LoadTableModel::tr("Frecventa trebuie sa fie peste zero, R si X finite");
        case RowError::BadLine:
            return LoadTableModel::tr(
                "Linie: Z0 peste zero, factor de viteza intre 0 si 1, lungime si pierderi "
                "nenegative");
        case RowError::ImpedanceNotFinite:
            return LoadTableModel::tr("Linia face impedanta la acordor infinita");
        case RowError::NoSetting:
            return LoadTableModel::tr("Nicio setare a condensatoarelor nu se poate rezolva");
        case RowError::Analysis:
            break;
    }
    // The window's own error texts, as its error box shows them.
    return QString::fromStdString(rowErrorText(a));
}

QVariant LoadTableModel::display(const Row& r, int column, bool editing) const {
    const LoadSpec& l = r.load;
    // The edit role gets the round-trip text, so opening and closing an editor writes back the
    // very same value, which setData then finds unchanged; display rounds to 7 digits.
    const auto exact = [editing](double v) { return editing ? tuner::exact(v) : shown(v); };
    switch (column) {
        case Name:
            return QString::fromStdString(l.name);
        case Frequency:
            return exact(l.frequencyMhz);
        case AntennaR:
            return exact(l.antennaR);
        case AntennaX:
            return exact(l.antennaX);
        case Cable:
            if (!l.line) return tr("fara");
            // A line with an empty cable name is a custom one.
            return l.line->cable.empty() ? tr("alta") : QString::fromStdString(l.line->cable);
        case LineLength:
            return l.line ? exact(l.line->lengthM) : QString();
        case LineZ0:
            return l.line ? exact(l.line->impedanceOhm) : QString();
        case LineVf:
            return l.line ? exact(l.line->velocityFactor) : QString();
        case LineK1:
            return l.line ? exact(l.line->lossK1) : QString();
        case LineK2:
            return l.line ? exact(l.line->lossK2) : QString();
        default:
            break;
    }
    // The link turns show whether or not an analysis has arrived, since setLinkTurns sets them
    // apart from it.
    if (column == LinkTurns) return QString::fromStdString(r.linkTurns);
    if (!r.analysis) return {};
    const RowAnalysis& a = *r.analysis;
    if (column == Error) return rowErrorShown(a);
    // The impedance at the tuner is known once the load went through the line: even where no
    // setting solves or the analysis failed, R and X at the tuner show; BadLoad, BadLine and
    // ImpedanceNotFinite leave them blank.
    const bool atTunerKnown =
        a.ok() || a.error == RowError::Analysis || a.error == RowError::NoSetting;
    if (column == TunerR) return atTunerKnown ? fixed(a.atTuner.real(), 2) : QString();
    if (column == TunerX) return atTunerKnown ? fixed(a.atTuner.imag(), 2) : QString();
    if (!a.ok()) return {};
    // The figures are recomputed from the stored analysis at the present power and ratings on each
    // call, so setPower and setRatings need only signal dataChanged.
    const RowFigures f = figuresAt(a, power_, ratings_);
    if (column >= AmpsL1 && column < AmpsL1 + 5)
        return fixed(f.coilAmps[static_cast<std::size_t>(column - AmpsL1)], 2);
    if (column >= WattsL1 && column < WattsL1 + 5)
        return fixed(f.coilWatts[static_cast<std::size_t>(column - WattsL1)], 2);
    switch (column) {
        case Matched:
            return f.matched ? tr("da") : tr("nu");
        case C1:
            return fixed(f.c1Pf, 2);
        case C2:
            return fixed(f.c2Pf, 2);
        case Swr:
            // An SWR of 10000 or more shows as ">9999"; below that, three decimals, so 1.23456
            // shows as "1.235".
            return f.swr >= 1e4 ? QStringLiteral(">9999") : fixed(f.swr, 3);
        case Limit:
            return limitShown(f.limit);
        case Efficiency:
            return fixed(f.efficiencyPct, 2);
        case TunerLoss:
            return fixed(f.tunerLossW, 2);
        case LineLossDb:
            return fixed(f.lineLossDb, 3);
        case LineLossW:
            return fixed(f.lineLossW, 2);
        case VoltsC1:
        case VoltsC2:
        case VoltsC3:
            // peakVolts is indexed from VoltsC1, so VoltsC1 to VoltsC3 must be consecutive
            // columns; volts show with no decimals.
            return fixed(f.peakVolts[static_cast<std::size_t>(column - VoltsC1)], 0);
        case Over:
            return QString::fromStdString(overText(f.over));
        default:
            return {};
    }
}

QVariant LoadTableModel::data(const QModelIndex& index, int role) const {
    // isValid rules out negative rows; the count check rules out rows past the end.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const Row& r = row(index.row());
    const int column = index.column();
    switch (role) {
        case Qt::DisplayRole:
            return display(r, column, false);
        case Qt::EditRole:
            return display(r, column, true);
        case Qt::TextAlignmentRole:
            // Text columns align left, numbers right.
            return column == Name || column == Cable || column == Error || column == Limit ||
                           column == LinkTurns || column == Over || column == Matched
                       ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                       : QVariant(Qt::AlignRight | Qt::AlignVCenter);
        case Qt::ForegroundRole:
            // The link-turns column follows its own linkStale flag and the other computed columns
            // the row's stale flag; a stale cell is grey and italic with a tooltip, and input
            // cells never grey.
            if (column == LinkTurns)
                return r.linkStale ? QVariant(QBrush(QColor(150, 150, 150))) : QVariant();
            if (!isInput(column) && r.stale) return QBrush(QColor(150, 150, 150));
            if (column == Error) return QBrush(QColor(170, 0, 0));
            return {};
        case Qt::FontRole:
            if (column == LinkTurns ? r.linkStale : !isInput(column) && r.stale) {
                QFont italic;
                italic.setItalic(true);
                return italic;
            }
            return {};
        case Qt::BackgroundRole: {
            // Only a row with a successful analysis is highlighted, with over-rating flags from
            // figuresAt at the present power and ratings.
            if (isInput(column) || !r.analysis || !r.analysis->ok()) return {};
            const OverRating over = figuresAt(*r.analysis, power_, ratings_).over;
            bool hot = false;
            if (column == VoltsC1) hot = over.c1;
            if (column == VoltsC2) hot = over.c2;
            if (column == VoltsC3) hot = over.c3;
            if (column >= AmpsL1 && column < AmpsL1 + 5)
                hot = over.coils[static_cast<std::size_t>(column - AmpsL1)];
            if (column == Over) hot = over.any();
            // An unmatched row lights its Matched cell even where no part is over its rating.
            if (column == Matched && !r.analysis->match->matched) hot = true;
            return hot ? QBrush(QColor(255, 200, 200)) : QVariant();
        }
        case Qt::ToolTipRole:
            if (column == LinkTurns ? r.linkStale : !isInput(column) && r.stale)
                return tr("Se recalculeaza");
            if (column == Error && r.analysis) return rowErrorShown(*r.analysis);
            return {};
        default:
            return {};
    }
}

bool LoadTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // The flags are checked again, so no setData writes a read-only cell; this also ensures l.line
    // exists for the line columns below.
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    Row& r = rows_[static_cast<std::size_t>(index.row())];
    // Works on a copy, so a refused value leaves the row untouched.
    LoadSpec l = r.load;
    const int column = index.column();
    if (column == Name) {
        l.name = value.toString().toStdString();
    } else if (column == Cable) {
        const QString choice = value.toString();
        // The choice is compared against cableChoices' texts; any other text is refused.
        if (choice == tr("fara")) {
            l.line.reset();
        } else if (const CableSpec* cable = cableNamed(choice.toStdString())) {
            // A known cable's figures replace the line's, built by lineOf, keeping the row's
            // length, or 10 m where the row had no line.
            l.line = lineOf(*cable, l.line ? l.line->lengthM : kDefaultLineM);
        } else if (choice == tr("alta")) {
            // A custom line starts from the present figures, a known cable's included; a row
            // without a line starts from a default FeedLine with 10 m.
            FeedLine custom = l.line.value_or(FeedLine{});
            if (!l.line) custom.lengthM = kDefaultLineM;
            custom.cable.clear();
            l.line = custom;
        } else {
            return false;
        }
    } else {
        // A text that does not parse, such as "abc" or "1e999", which from_chars reports out of
        // range, is refused with editRefused quoting what was typed.
        const std::optional<double> v = parsed(value);
        if (!v) {
            emit editRefused(tr("\"%1\" nu este un numar").arg(value.toString()));
            return false;
        }
        QString refusal;
        // Frequency and Z0 must be above 0, the velocity factor in (0, 1], length and losses 0 or
        // more; R and X take any finite value.
        switch (column) {
            case Frequency:
                if (*v > 0)
                    l.frequencyMhz = *v;
                else
                    refusal = tr("Frecventa trebuie sa fie peste zero");
                break;
            case AntennaR:
                l.antennaR = *v;
                break;
            case AntennaX:
                l.antennaX = *v;
                break;
            case LineLength:
                if (*v >= 0)
                    l.line->lengthM = *v;
                else
                    refusal = tr("Lungimea nu poate fi negativa");
                break;
            case LineZ0:
                if (*v > 0)
                    l.line->impedanceOhm = *v;
                else
                    refusal = tr("Z0 trebuie sa fie peste zero");
                break;
            case LineVf:
                if (*v > 0 && *v <= 1)
                    l.line->velocityFactor = *v;
                else
                    refusal = tr("Factorul de viteza este intre 0 si 1");
                break;
            case LineK1:
                if (*v >= 0)
                    l.line->lossK1 = *v;
                else
                    refusal = tr("Pierderile nu pot fi negative");
                break;
            case LineK2:
                if (*v >= 0)
                    l.line->lossK2 = *v;
                else
                    refusal = tr("Pierderile nu pot fi negative");
                break;
            default:
                return false;
        }
        // A refusal leaves the row as it was and says why through editRefused.
        if (!refusal.isEmpty()) {
            emit editRefused(refusal);
            return false;
        }
    }
    // Writing the value already held succeeds but signals nothing and keeps the figures.
    if (l == r.load) return true;
    // A new name changes no figure, so a rename keeps the id, the analysis and the stale flag.
    const bool figuresChange = column != Name;
    r.load = std::move(l);
    if (figuresChange) {
        // A new id: figures still on their way for the old load find no row.
        r.id = nextId_++;
        // The row goes into edited_, so staleJobs hands it out ahead of the other stale rows.
        r.stale = true;
        edited_.push_back(r.id);
    }
    rowChanged(index.row());
    emit loadsEdited();
    return true;
}

void LoadTableModel::rowChanged(int r) {
    emit dataChanged(index(r, 0), index(r, ColumnCount - 1));
}

void LoadTableModel::setLoads(const std::vector<LoadSpec>& loads) {
    // Each row gets a new id, no analysis and the stale flag; nextId_ only grows, so ids from
    // before the reset never return and their late results find no row.
    beginResetModel();
    rows_.clear();
    for (const LoadSpec& l : loads) rows_.push_back({nextId_++, l, std::nullopt, true, {}, false});
    endResetModel();
    emit loadsEdited();
}

std::vector<LoadSpec> LoadTableModel::loads() const {
    std::vector<LoadSpec> out;
    out.reserve(rows_.size());
    for (const Row& r : rows_) out.push_back(r.load);
    return out;
}

int LoadTableModel::rowOfId(std::uint64_t id) const {
    for (std::size_t k = 0; k < rows_.size(); ++k)
        if (rows_[k].id == id) return static_cast<int>(k);
    return -1;
}

void LoadTableModel::insertLoads(int at, const std::vector<LoadSpec>& loads) {
    if (loads.empty()) return;
    // `at` is clamped, so -1 inserts at the top and any index past the end appends.
    at = std::clamp(at, 0, rowCount());
    // Qt's range is inclusive: three loads at 2 cover rows 2 to 4.
    beginInsertRows({}, at, at + static_cast<int>(loads.size()) - 1);
    std::vector<Row> added;
    for (const LoadSpec& l : loads) added.push_back({nextId_++, l, std::nullopt, true, {}, false});
    rows_.insert(rows_.begin() + at, added.begin(), added.end());
    endInsertRows();
    emit loadsEdited();
}

void LoadTableModel::duplicateRow(int r) {
    if (r < 0 || r >= rowCount()) return;
    // The copy keeps the analysis and the stale flag; only its id is new, so results for the
    // original still reach the original.
    Row copy = rows_[static_cast<std::size_t>(r)];
    copy.id = nextId_++;
    beginInsertRows({}, r + 1, r + 1);
    rows_.insert(rows_.begin() + r + 1, copy);  // its figures hold for the copy too
    endInsertRows();
    emit loadsEdited();
}

void LoadTableModel::removeRows(std::vector<int> rows) {
    // Rows go from the highest down so lower indexes stay valid: {1, 3} erases 3, then 1.
    // Duplicates and rows out of range are skipped.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    bool removed = false;
    for (int r : rows) {
        if (r < 0 || r >= rowCount()) continue;
        beginRemoveRows({}, r, r);
        rows_.erase(rows_.begin() + r);
        endRemoveRows();
        removed = true;
    }
    if (removed) emit loadsEdited();
}

void LoadTableModel::moveRow(int from, int to) {
    // Rows out of range or equal positions do nothing; `to` is the row's index after the move, so
    // 1 to 3 passes 4 to beginMoveRows.
    if (from < 0 || from >= rowCount() || to < 0 || to >= rowCount() || from == to) return;
    // Qt's destination is the row before which the moved one lands.
    beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    Row moved = std::move(rows_[static_cast<std::size_t>(from)]);
    rows_.erase(rows_.begin() + from);
    rows_.insert(rows_.begin() + to, std::move(moved));
    endMoveRows();
    emit loadsEdited();
}

void LoadTableModel::setPower(double watts) {
    // The same power repaints nothing.
    if (watts == power_) return;
    power_ = watts;
    // Repaints from TunerR to the last column, the cells whose shown figures follow the power.
    if (!rows_.empty()) emit dataChanged(index(0, TunerR), index(rowCount() - 1, ColumnCount - 1));
}

void LoadTableModel::setRatings(const Ratings& ratings) {
    // Unlike setPower, the ratings are not compared first: every call repaints.
    ratings_ = ratings;
    if (!rows_.empty()) emit dataChanged(index(0, TunerR), index(rowCount() - 1, ColumnCount - 1));
}

// Old analyses stay and show grey until replaced; ids and edited_ are left as they are.
void LoadTableModel::markAllStale() {
    for (Row& r : rows_) r.stale = true;
    if (!rows_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

// Rows in edited_ come first in edit order, then every other stale row in table order, each once;
// ids no longer in the table or no longer stale are skipped. With edited_ {7, 4} and stale ids 2,
// 4, 7 the jobs are 7, 4, 2. edited_ is emptied for the next call.
std::vector<RowJob> LoadTableModel::staleJobs() {
    std::vector<RowJob> jobs;
    for (const std::uint64_t id : edited_) {
        const int r = rowOfId(id);
        if (r >= 0 && row(r).stale) jobs.push_back({id, row(r).load});
    }
    for (const Row& r : rows_)
        if (r.stale && std::find(edited_.begin(), edited_.end(), r.id) == edited_.end())
            jobs.push_back({r.id, r.load});
    edited_.clear();
    return jobs;
}

bool LoadTableModel::anyStale() const {
    return std::any_of(rows_.begin(), rows_.end(), [](const Row& r) { return r.stale; });
}

// False where no row has the id, as after its removal or a new edit since the job; the result is
// dropped.
bool LoadTableModel::setAnalysis(std::uint64_t id, const RowAnalysis& analysis) {
    const int r = rowOfId(id);
    if (r < 0) return false;
    Row& row = rows_[static_cast<std::size_t>(r)];
    row.analysis = analysis;
    row.stale = false;
    rowChanged(r);
    return true;
}

// Only the link-turns column greys; the analyses and stale flags stay.
void LoadTableModel::markLinkTurnsStale() {
    for (Row& r : rows_) r.linkStale = true;
    if (!rows_.empty()) emit dataChanged(index(0, LinkTurns), index(rowCount() - 1, LinkTurns));
}

// A result for an id with no row is dropped.
void LoadTableModel::setLinkTurns(std::uint64_t id, std::string turns) {
    const int r = rowOfId(id);
    if (r < 0) return;
    Row& row = rows_[static_cast<std::size_t>(r)];
    row.linkTurns = std::move(turns);
    row.linkStale = false;
    emit dataChanged(index(r, LinkTurns), index(r, LinkTurns));
}

// Empty for a row out of range or not yet analysed; any stored analysis, successful or not, goes
// to figuresAt.
std::optional<RowFigures> LoadTableModel::figures(int r) const {
    if (r < 0 || r >= rowCount() || !row(r).analysis) return std::nullopt;
    return figuresAt(*row(r).analysis, power_, ratings_);
}

std::string LoadTableModel::tableText(char separator) const {
    std::vector<LoadSpec> loads;
    std::vector<RowAnalysis> analyses;
    std::vector<std::string> linkTurns;
    for (const Row& r : rows_) {
        loads.push_back(r.load);
        // A row not yet analysed goes in as a default RowAnalysis and stale link turns as empty
        // text, so each list has one entry per row.
        analyses.push_back(r.analysis.value_or(RowAnalysis{}));
        linkTurns.push_back(r.linkStale ? std::string() : r.linkTurns);
    }
    return loadTableText(loads, analyses, power_, ratings_, separator, linkTurns);
}

}  // namespace tuner
