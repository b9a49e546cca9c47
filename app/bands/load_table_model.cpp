/*
 * A table model of the band analysis's loads. Each row holds a load's inputs (name, frequency,
 * antenna impedance, optional feed line, switch position) and, once one arrives, its analysis; the
 * shown figures are derived from that analysis at the current power, ratings and SWR target each
 * time they are asked for. Each row carries an id. An edit that changes figures gives the row a
 * new id and marks it stale; staleJobs hands out the stale rows, edited ones first; setAnalyses
 * and setLinkTurns find rows by id, so a result for an outdated id finds no row. Typed values pass
 * through editedLoad, which checks them against the design file's ranges and returns a refusal
 * text. The counts of stale rows and a lazily rebuilt id-to-row map are kept in step on every
 * insertion, removal and move.
 */
#include "app/bands/load_table_model.h"

#include <QBrush>
#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/support/qt_translator.h"
#include "common/number_text.h"
#include "common/printable.h"
#include "loads/cables.h"
#include "loads/table.h"
#include "match/decision.h"
#include "model/limits.h"
#include "wording/wording.h"

namespace tuner {

namespace {

// A typed number: "." or "," as the decimal point, nothing else around it.
std::optional<double> parsed(const QVariant& value) {
    // Trims the text and takes "," as the decimal point, so " 3,5 " reads as 3.5. A leading '+' is
    // dropped because std::from_chars does not accept one.
    std::string text = value.toString().trimmed().toStdString();
    std::replace(text.begin(), text.end(), ',', '.');
    if (!text.empty() && text.front() == '+') text.erase(text.begin());
    double v = 0.0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // Refused: empty text, text that is not a number, a number followed by anything ("3.5x" stops
    // the parse at 'x'), and non-finite results such as "inf" or "nan", which from_chars would
    // otherwise read.
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() ||
        !std::isfinite(v))
        return std::nullopt;
    return v;
}

// An input as the editor offers it: the shortest text that reads back to the
// very value, "." whatever the locale.
QString exact(double v) {
    return QString::fromStdString(numberText(v));
}

// An input as the table shows it: up to 7 significant digits.
QString shown(double v) {
    return QString::fromStdString(numberText(v, 7));
}

// A figure with `decimals` decimals; empty where it is not known.
QString fixed(double v, int decimals) {
    // An unknown figure (NaN) leaves the cell empty. Infinities get a fixed spelling, so they
    // never show as a long number.
    if (std::isnan(v)) return {};
    if (std::isinf(v)) return v > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    return QString::number(v, 'f', decimals);  // QString::number ignores the locale
}

// Relies on the input columns coming first in the enumeration, Name through Turns, as the
// static_assert on kLoadColumns ties the table to that order.
bool isInput(int column) {
    return column <= LoadTableModel::Turns;
}

// The five line columns lie next to each other, from LineLength to LineK2.
bool isLineColumn(int column) {
    return column >= LoadTableModel::LineLength && column <= LoadTableModel::LineK2;
}

// The length, in metres, given to a row that gets a line where it had none.
constexpr double kDefaultLineM = 10.0;

constexpr const char* kAtTunerTip = QT_TRANSLATE_NOOP(
    "tuner::LoadTableModel", "Impedanta la bornele de antena ale acordorului, dupa linie");
constexpr const char* kLineLossTip = QT_TRANSLATE_NOOP(
    "tuner::LoadTableModel",
    "Pierderile liniei cu dezadaptarea: puterea intrata in linie fata de cea ajunsa la antena");
constexpr const char* kCoilTip = QT_TRANSLATE_NOOP(
    "tuner::LoadTableModel",
    "Curentul si puterea disipata ale fiecarei bobine se arata sau se ascund din meniul "
    "antetului (clic dreapta)");

}  // namespace

using C = LoadTableModel::Column;
// One entry per column, in the enumeration's order: its enum value, a key, the header, an optional
// tool tip and whether the cell is left aligned. The last flag is true only for the ten coil
// current and power columns, the ones kCoilTip says the header menu shows or hides.
constexpr std::array<LoadColumn, LoadTableModel::ColumnCount> kLoadColumns = {{
    {C::Name, "name", QT_TRANSLATE_NOOP("tuner::LoadTableModel", "Nume"), nullptr, true, false},
    {C::Frequency, "frequency_mhz", QT_TRANSLATE_NOOP("tuner::LoadTableModel", "f (MHz)"), nullptr,
     false, false},
    {C::AntennaR, "antenna_r_ohm", QT_TRANSLATE_NOOP("tuner::LoadTableModel", "R antena (ohm)"),
     nullptr, false, false},
    {C::AntennaX, "antenna_x_ohm", QT_TRANSLATE_NOOP("tuner::LoadTableModel", "X antena (ohm)"),
     nullptr, false, false},
    {C::Cable, "line", QT_TRANSLATE_NOOP("tuner::LoadTableModel", "Linie"), nullptr, true, false},
    {C::LineLength, "line_length_m", QT_TRANSLATE_NOOP("tuner::LoadTableModel", "Lungime (m)"),
     nullptr, false, false},
    {C::LineZ0, "line_z0_ohm", QT_TRANSLATE_NOOP("tuner::LoadTableModel", "Z0 (ohm)"), nullptr,
     false, false},
    {C::LineVf, "line_vf", QT_TRANSLATE_NOOP("tuner::LoadTableModel", "Factor de viteza"), nullptr,
     false, false},
    {C::LineK1, "line_k1", QT_TRANSLATE_NOOP("tuner::LoadTableModel", "k1 (dB/100 m)"), nullptr,
     false, false},
    {C::LineK2, "line_k2", QT_TRANSLATE_NOOP("tuner::LoadTableModel", "k2 (dB/100 m)"), nullptr,
     false, false},
    {C::Turns, "turns", QT_TRANSLATE_NOOP("tuner::LoadTableModel", "Spire comutate"),
     QT_TRANSLATE_NOOP("tuner::LoadTableModel",
                       "Pozitia comutatorului de benzi: spirele L1 .. L5 in circuit, de exemplu "
                       "4 3 7 2 0; gol: tot bobinajul"),
     true, false},
    {C::Matched, "matched", QT_TRANSLATE_NOOP("tuner::LoadTableModel", "Adaptat"), nullptr, true,
     false},
    {C::Swr, "swr", QT_TRANSLATE_NOOP("tuner::LoadTableModel", "SWR"), nullptr, false, false},
    {C::Efficiency, "efficiency_pct", QT_TRANSLATE_NOOP("tuner::LoadTableModel", "Randament (%)"),
     QT_TRANSLATE_NOOP("tuner::LoadTableModel", "Randamentul acordorului, cu efectul pelicular"),
     false, false},
    {C::TunerLoss, "loss_w", QT_TRANSLATE_NOOP("tuner::LoadTableModel", "Pierderi acordor (W)"),
     QT_TRANSLATE_NOOP("tuner::LoadTableModel",
                       "Puterea pierduta in bobinele acordorului, la puterea aleasa"),
     false, false},
    {C::VoltsC1, "vpeak_c1", QT_TRANSLATE_NOOP("tuner::LoadTableModel", "Uvarf C1 (V)"), nullptr,
     false, false},
    {C::VoltsC2, "vpeak_c2", QT_TRANSLATE_NOOP("tuner::LoadTableModel", "Uvarf C2 (V)"), nullptr,
     false, false},
    {C::VoltsC3, "vpeak_c3", QT_TRANSLATE_NOOP("tuner::LoadTableModel", "Uvarf C3 (V)"), nullptr,
     false, false},
    {C::Over, "over", QT_TRANSLATE_NOOP("tuner::LoadTableModel", "Peste nominal"),
     QT_TRANSLATE_NOOP("tuner::LoadTableModel", "Piesele peste valorile nominale alese"), true,
     false},
    {C::C1, "c1_pf", QT_TRANSLATE_NOOP("tuner::LoadTableModel", "C1 (pF)"), nullptr, false, false},
    {C::C2, "c2_pf", QT_TRANSLATE_NOOP("tuner::LoadTableModel", "C2=C3 (pF)"), nullptr, false,
     false},
    {C::Limit, "limit", QT_TRANSLATE_NOOP("tuner::LoadTableModel", "Limita"),
     QT_TRANSLATE_NOOP("tuner::LoadTableModel",
                       "Capatul domeniului care opreste cautarea, cand nu exista adaptare"),
     true, false},
    {C::TunerR, "r_ohm", QT_TRANSLATE_NOOP("tuner::LoadTableModel", "R acordor (ohm)"), kAtTunerTip,
     false, false},
    {C::TunerX, "x_ohm", QT_TRANSLATE_NOOP("tuner::LoadTableModel", "X acordor (ohm)"), kAtTunerTip,
     false, false},
    {C::LineLossDb, "line_loss_db",
     QT_TRANSLATE_NOOP("tuner::LoadTableModel", "Pierderi linie (dB)"), kLineLossTip, false, false},
    {C::LineLossW, "line_loss_w", QT_TRANSLATE_NOOP("tuner::LoadTableModel", "Pierderi linie (W)"),
     kLineLossTip, false, false},
    {C::LinkTurns, "link_turns", QT_TRANSLATE_NOOP("tuner::LoadTableModel", "n4 care adapteaza"),
     QT_TRANSLATE_NOOP(
         "tuner::LoadTableModel",
         "Spirele legaturii L4 (n4 de la 1 la 12) care adapteaza randul, cea mai buna intai"),
     true, false},
    {C::AmpsL1, "irms_l1", QT_TRANSLATE_NOOP("tuner::LoadTableModel", "I L1 (A)"), kCoilTip, false,
     true},
    {C::AmpsL2, "irms_l2", QT_TRANSLATE_NOOP("tuner::LoadTableModel", "I L2 (A)"), kCoilTip, false,
     true},
    {C::AmpsL3, "irms_l3", QT_TRANSLATE_NOOP("tuner::LoadTableModel", "I L3 (A)"), kCoilTip, false,
     true},
    {C::AmpsL4, "irms_l4", QT_TRANSLATE_NOOP("tuner::LoadTableModel", "I L4 (A)"), kCoilTip, false,
     true},
    {C::AmpsL5, "irms_l5", QT_TRANSLATE_NOOP("tuner::LoadTableModel", "I L5 (A)"), kCoilTip, false,
     true},
    {C::WattsL1, "loss_l1_w", QT_TRANSLATE_NOOP("tuner::LoadTableModel", "P L1 (W)"), kCoilTip,
     false, true},
    {C::WattsL2, "loss_l2_w", QT_TRANSLATE_NOOP("tuner::LoadTableModel", "P L2 (W)"), kCoilTip,
     false, true},
    {C::WattsL3, "loss_l3_w", QT_TRANSLATE_NOOP("tuner::LoadTableModel", "P L3 (W)"), kCoilTip,
     false, true},
    {C::WattsL4, "loss_l4_w", QT_TRANSLATE_NOOP("tuner::LoadTableModel", "P L4 (W)"), kCoilTip,
     false, true},
    {C::WattsL5, "loss_l5_w", QT_TRANSLATE_NOOP("tuner::LoadTableModel", "P L5 (W)"), kCoilTip,
     false, true},
    {C::Error, "error", QT_TRANSLATE_NOOP("tuner::LoadTableModel", "Eroare"), nullptr, true, false},
}};

// The table lists the columns in the enumeration's order.
static_assert([] {
    // Checks, at compile time, that each entry sits at the index of its own column, so
    // kLoadColumns[column] in headerData, data and editedLoad always finds that column's entry.
    for (std::size_t k = 0; k < kLoadColumns.size(); ++k)
        if (static_cast<std::size_t>(kLoadColumns[k].column) != k) return false;
    return true;
}());

LoadTableModel::LoadTableModel(QObject* parent) : QAbstractTableModel(parent) {}

QStringList LoadTableModel::cableChoices() {
    // "fara" (no line) first, then every known cable by name, then "alta" (a custom line);
    // editedLoad reads back these same translated texts.
    QStringList choices{tr("fara")};
    for (const CableSpec& c : knownCables())
        choices << QString::fromUtf8(c.name.data(), static_cast<int>(c.name.size()));
    choices << tr("alta");
    return choices;
}

int LoadTableModel::rowCount(const QModelIndex& parent) const {
    // A flat table: an item has no children, so any valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int LoadTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant LoadTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical) {
        // Rows are numbered from 1 in the vertical header, as the refusal texts also count them.
        if (role == Qt::DisplayRole) return section + 1;
        return {};
    }
    if (section < 0 || section >= ColumnCount) return {};
    const LoadColumn& c = kLoadColumns[static_cast<std::size_t>(section)];
    if (role == Qt::DisplayRole) return tr(c.header);
    if (role == Qt::ToolTipRole && c.toolTip != nullptr) return tr(c.toolTip);
    return {};
}

Qt::ItemFlags LoadTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Only input columns can be edited; every figure column keeps the base flags.
    if (!index.isValid() || !isInput(index.column())) return f;
    const Row& r = row(index.row());
    if (isLineColumn(index.column())) {
        // Without a line, none of the line columns can be edited. With a known cable, only the
        // length can be; its Z0, velocity factor and loss constants stay the cable's own.
        if (!r.load.line) return f;
        // A known cable's figures are its own; only a custom line takes others.
        if (index.column() != LineLength && !r.load.line->cable.empty()) return f;
    }
    return f | Qt::ItemIsEditable;
}

namespace {

// Joins the range ends that were reached; for example, C1 max together with C2 min gives "C1 max +
// C2 min". No end reached gives an empty cell.
QString limitShown(const RangeLimit& l) {
    QStringList parts;
    if (l.c1Min) parts << LoadTableModel::tr("C1 min");
    if (l.c1Max) parts << LoadTableModel::tr("C1 max");
    if (l.c2Min) parts << LoadTableModel::tr("C2 min");
    if (l.c2Max) parts << LoadTableModel::tr("C2 max");
    return parts.join(QStringLiteral(" + "));
}

}  // namespace

QString rowErrorShown(const RowAnalysis& a) {
    return qtText(rowErrorText(QtTranslator(), a));
}

QVariant LoadTableModel::display(const Row& r, int column, bool editing) const {
    const LoadSpec& l = r.load;
    // `editing` chooses the text: the editor gets the shortest text that reads back to the exact
    // value, while the cell shows at most 7 significant digits. For example, 1/3 shows as
    // 0.3333333 but is edited with all its digits.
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
        case Turns:
            // The full winding by its name; its editor starts empty (the
            // same position).
            if (l.turns) return switchTurnsText(*l.turns);
            return editing ? QString() : qtText(fullWindingText(QtTranslator()));
        default:
            break;
    }
    // The link column has its own result, shown whether or not the row has been analysed.
    if (column == LinkTurns) return QString::fromStdString(r.linkTurns);
    if (!r.analysis) return {};
    const RowAnalysis& a = *r.analysis;
    if (column == Error) return rowErrorShown(a);
    // The impedance at the tuner is still known when the analysis stopped with an Analysis or
    // NoSetting error; any other error leaves R and X empty.
    const bool atTunerKnown =
        a.ok() || a.error == RowError::Analysis || a.error == RowError::NoSetting;
    if (column == TunerR) return atTunerKnown ? fixed(a.atTuner.real(), 2) : QString();
    if (column == TunerX) return atTunerKnown ? fixed(a.atTuner.imag(), 2) : QString();
    // Every other figure needs a successful analysis.
    if (!a.ok()) return {};
    // The figures are derived anew for each cell at the current power, ratings and SWR target, so
    // changing one of these redraws the table without a new analysis.
    const RowFigures f = figuresAt(a, power_, ratings_, swrTarget_);
    // The five current columns are contiguous: AmpsL1 + k shows coil L(k+1), index k; the power
    // columns follow the same rule.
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
            // An SWR of 10000 or more shows as ">9999"; for example, 12000 gives ">9999", while
            // 1.5 gives "1.500".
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
            // VoltsC1, VoltsC2 and VoltsC3 are contiguous, giving indices 0 to 2 of peakVolts;
            // peak voltages are shown in whole volts.
            return fixed(f.peakVolts[static_cast<std::size_t>(column - VoltsC1)], 0);
        case Over:
            return QString::fromStdString(overText(f.over));
        default:
            return {};
    }
}

QVariant LoadTableModel::data(const QModelIndex& index, int role) const {
    // A row past the end yields nothing for any role.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const Row& r = row(index.row());
    const int column = index.column();
    switch (role) {
        case Qt::DisplayRole:
            return display(r, column, false);
        case Qt::EditRole:
            return display(r, column, true);
        case Qt::TextAlignmentRole:
            return kLoadColumns[static_cast<std::size_t>(column)].leftAligned
                       ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                       : QVariant(Qt::AlignRight | Qt::AlignVCenter);
        case Qt::ForegroundRole:
            // The link column greys with its own linkStale flag. Other figures grey while the row
            // awaits a new analysis. Inputs never grey, since they hold what was typed.
            if (column == LinkTurns)
                return r.linkStale ? QVariant(QBrush(QColor(150, 150, 150))) : QVariant();
            if (!isInput(column) && r.stale) return QBrush(QColor(150, 150, 150));
            if (column == Error) return QBrush(QColor(170, 0, 0));
            return {};
        case Qt::FontRole:
            // Italic uses the same condition as the grey text above.
            if (column == LinkTurns ? r.linkStale : !isInput(column) && r.stale) {
                QFont italic;
                italic.setItalic(true);
                return italic;
            }
            return {};
        case Qt::BackgroundRole: {
            // Red background marks parts over their ratings. It applies only to figure cells of
            // rows with a successful analysis.
            if (isInput(column) || !r.analysis || !r.analysis->ok()) return {};
            const OverRating over = figuresAt(*r.analysis, power_, ratings_, swrTarget_).over;
            bool hot = false;
            if (column == VoltsC1) hot = over.c1;
            if (column == VoltsC2) hot = over.c2;
            if (column == VoltsC3) hot = over.c3;
            if (column >= AmpsL1 && column < AmpsL1 + 5)
                hot = over.coils[static_cast<std::size_t>(column - AmpsL1)];
            if (column == Over) hot = over.any();
            // Matched is also red when the match misses the SWR target.
            if (column == Matched && !reachesTarget(*r.analysis->match, swrTarget_)) hot = true;
            return hot ? QBrush(QColor(255, 200, 200)) : QVariant();
        }
        case Qt::ToolTipRole:
            // Cells awaiting new results explain themselves in the tool tip; the error and name
            // tool tips carry the full text, which the column may cut.
            if (column == LinkTurns ? r.linkStale : !isInput(column) && r.stale)
                return tr("Se recalculeaza");
            if (column == Error && r.analysis) return rowErrorShown(*r.analysis);
            if (column == Name) return QString::fromStdString(r.load.name);
            return {};
        default:
            return {};
    }
}

// The wording follows whether the low end is included. For example, an excluded low of 0 and a
// high of 100 gives "a number greater than 0 and at most 100"; the high end counts as included in
// both wordings.
QString numberInRange(const ValueRange& range) {
    const QString low = QString::fromStdString(limitNumberText(range.low));
    const QString high = QString::fromStdString(limitNumberText(range.high));
    return range.lowIncluded
               ? QCoreApplication::translate("DesignMessages", "un numar de la %1 la %2")
                     .arg(low, high)
               : QCoreApplication::translate("DesignMessages",
                                             "un numar mai mare decat %1 si cel mult %2")
                     .arg(low, high);
}

namespace {

// The limits of an input column's numbers, as a design file holds them.
const ValueRange* rangeOf(int column) {
    // Only the numeric input columns have limits. For any other column this returns null, and
    // editedLoad then refuses the value as not a number.
    switch (column) {
        case LoadTableModel::Frequency:
            return &kFrequencyMhzRange;
        case LoadTableModel::AntennaR:
            return &kResistanceOhmRange;
        case LoadTableModel::AntennaX:
            return &kReactanceOhmRange;
        case LoadTableModel::LineLength:
            return &kLineLengthMRange;
        case LoadTableModel::LineZ0:
            return &kLineImpedanceOhmRange;
        case LoadTableModel::LineVf:
            return &kVelocityFactorRange;
        case LoadTableModel::LineK1:
        case LoadTableModel::LineK2:
            return &kLossConstantRange;
        default:
            return nullptr;
    }
}

}  // namespace

std::optional<LoadSpec> LoadTableModel::editedLoad(int row, int column, const QVariant& value,
                                                   QString& why) const {
    // An index outside the table returns nothing and leaves `why` untouched, so setData reports no
    // refusal for it.
    if (row < 0 || row >= rowCount() || column < 0 || column >= ColumnCount) return std::nullopt;
    // The flags check runs first, so a line column of a row without a line, or a known cable's Z0,
    // is refused before any parsing.
    if (!(flags(index(row, column)) & Qt::ItemIsEditable)) {
        why = tr("Randul %1, %2: celula nu se poate edita")
                  .arg(row + 1)
                  .arg(tr(kLoadColumns[static_cast<std::size_t>(column)].header));
        return std::nullopt;
    }
    // The row as the user counts it and the column by its header.
    auto refuse = [&](const QString& what) {
        why = tr("Randul %1, %2: %3")
                  .arg(row + 1)
                  .arg(tr(kLoadColumns[static_cast<std::size_t>(column)].header), what);
        return std::nullopt;
    };
    // Works on a copy: the row itself changes only when setData applies the returned load.
    LoadSpec l = rows_[static_cast<std::size_t>(row)].load;
    if (column == Name) {
        l.name = value.toString().toStdString();
        // The limit is counted in characters, not bytes, so a name with accented letters is not
        // cut short.
        if (characterCount(l.name) > kMaxNameCharacters)
            return refuse(tr("un nume are cel mult %1 caractere").arg(kMaxNameCharacters));
        return l;
    }
    if (column == Cable) {
        const QString choice = value.toString();
        // Compared with the same translated texts as cableChoices, so the choice read back matches
        // the editor's list.
        if (choice == tr("fara")) {
            l.line.reset();
        } else if (const CableSpec* cable = cableNamed(choice.toStdString())) {
            // A known cable keeps the length of the line it replaces; a row without a line gets
            // the default length.
            l.line = lineOf(*cable, l.line ? l.line->lengthM : kDefaultLineM);
        } else if (choice == tr("alta")) {
            // "alta" keeps the current line's figures, or a default line of the default length. It
            // clears the cable name, which is what lets flags open Z0, velocity factor and the
            // loss constants for editing.
            FeedLine custom = l.line.value_or(FeedLine{});
            if (!l.line) custom.lengthM = kDefaultLineM;
            custom.cable.clear();
            l.line = custom;
        } else {
            return refuse(tr("\"%1\" nu este un cablu cunoscut").arg(choice));
        }
    } else if (column == Turns) {
        const QString text = value.toString().trimmed();
        // Empty text means the full winding: the row's switch position is removed.
        if (text.isEmpty()) {
            l.turns.reset();
            return l;
        }
        const std::optional<std::array<double, 5>> turns = parseSwitchTurns(text);
        if (!turns)
            return refuse(tr("\"%1\": pozitia comutatorului este de cinci numere de "
                             "spire, L1 .. L5, de exemplu 4 3 7 2 0")
                              .arg(value.toString()));
        // Without the main window's winding, the counts cannot be checked against the coils, so
        // the edit is refused.
        if (!winding_)
            return refuse(
                tr("Intrarile ferestrei principale nu se pot citi: bobinajul nu este cunoscut"));
        // Each switched count must not exceed its coil's turns. For example, "4 3 8 2 0" is
        // refused where the winding's L3 has 7 turns.
        for (std::size_t k = 0; k < 5; ++k)
            if ((*turns)[k] > winding_->coils[k].turns)
                return refuse(tr("L%1: %2 spire comutate, peste cele %3 ale bobinajului")
                                  .arg(k + 1)
                                  .arg(exact((*turns)[k]), exact(winding_->coils[k].turns)));
        l.turns = turns;
        return l;
    } else {
        const std::optional<double> v = parsed(value);
        const ValueRange* range = rangeOf(column);
        // Reached for the frequency, antenna and line columns. A text that does not parse as a
        // number is refused first, and then a number outside its column's range.
        if (!v || range == nullptr)
            return refuse(tr("\"%1\" trebuie sa fie %2.")
                              .arg(value.toString().trimmed(),
                                   QCoreApplication::translate("DesignMessages", "un numar")));
        if (!range->contains(*v))
            return refuse(tr("\"%1\" trebuie sa fie %2.")
                              .arg(value.toString().trimmed(), numberInRange(*range)));
        switch (column) {
            case Frequency:
                l.frequencyMhz = *v;
                break;
            case AntennaR:
                l.antennaR = *v;
                break;
            case AntennaX:
                l.antennaX = *v;
                break;
            case LineLength:
                // The line columns are editable only where the row has a line, which the flags
                // check enforces above, so l.line is set here.
                l.line->lengthM = *v;
                break;
            case LineZ0:
                l.line->impedanceOhm = *v;
                break;
            case LineVf:
                l.line->velocityFactor = *v;
                break;
            case LineK1:
                l.line->lossK1 = *v;
                break;
            case LineK2:
                l.line->lossK2 = *v;
                break;
            default:
                return std::nullopt;
        }
    }
    // The whole line's loss, as a design file holds it.
    if (l.line) {
        // Checks the whole line's matched loss at the load's own frequency, after every edit,
        // because a new frequency, length, cable or loss constant can each change it. For example,
        // 5 dB/100 m over 30 m gives 1.5 dB. The negated comparison also refuses a NaN loss.
        const double matchedDb =
            matchedLossDbPer100m(l.line->lossK1, l.line->lossK2, l.frequencyMhz) * l.line->lengthM /
            100.0;
        if (!(matchedDb <= kMaxLineLossDb))
            return refuse(tr("linia pierde mai mult de %1 dB la frecventa sarcinii.")
                              .arg(QString::fromStdString(limitNumberText(kMaxLineLossDb))));
    }
    return l;
}

QString LoadTableModel::refusalOf(const QModelIndex& index, const QVariant& value) const {
    // Runs the same checks as setData without applying anything. It returns the refusal text, or
    // empty text where the value would be accepted.
    if (!index.isValid()) return {};
    QString why;
    editedLoad(index.row(), index.column(), value, why);
    return why;
}

bool LoadTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    QString why;
    const std::optional<LoadSpec> l = editedLoad(index.row(), index.column(), value, why);
    if (!l) {
        // Out-of-table indices leave `why` empty, so only a real refusal is emitted.
        if (!why.isEmpty()) emit editRefused(why);
        return false;
    }
    // An unchanged load is accepted without calling the handler, so the row neither gets a new id
    // nor goes stale.
    if (*l == row(index.row()).load) return true;
    // With an edit handler set, the accepted load goes to it instead of setLoad; without one, it
    // is applied here.
    if (editHandler_)
        editHandler_(index.row(), *l);
    else
        setLoad(index.row(), *l);
    return true;
}

QString switchTurnsText(const std::array<double, 5>& turns) {
    QStringList parts;
    // Each count is written in its exact form, so parseSwitchTurns reads back the very same
    // values.
    for (const double t : turns) parts << exact(t);
    return parts.join(QLatin1Char(' '));
}

std::optional<std::array<double, 5>> parseSwitchTurns(const QString& text) {
    // simplified() folds runs of whitespace, so "4  3 7 2 0" still gives five parts. Each part
    // goes through parsed, so "4,5" reads as 4.5. Four or six parts, or any negative count, are
    // refused.
    const QStringList parts = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 5) return std::nullopt;
    std::array<double, 5> turns{};
    for (std::size_t k = 0; k < 5; ++k) {
        const std::optional<double> v = parsed(parts[static_cast<qsizetype>(k)]);
        if (!v || *v < 0) return std::nullopt;
        turns[k] = *v;
    }
    return turns;
}

LoadTableModel::Row LoadTableModel::newRow(const LoadSpec& load) {
    Row row;
    // nextId_ only grows, so an id is never given to two rows.
    row.id = nextId_++;
    row.load = load;
    return row;
}

void LoadTableModel::setStale(Row& row, bool stale) {
    // The counter moves only when the flag flips, so calling this twice with the same value does
    // not count the row twice.
    if (row.stale != stale) staleCount_ += stale ? 1 : -1;
    row.stale = stale;
}

void LoadTableModel::setLinkStale(Row& row, bool stale) {
    if (row.linkStale != stale) linkStaleCount_ += stale ? 1 : -1;
    row.linkStale = stale;
}

void LoadTableModel::setLoad(int r, const LoadSpec& load) {
    if (r < 0 || r >= rowCount()) return;
    Row& row = rows_[static_cast<std::size_t>(r)];
    if (load == row.load) return;
    // The name alone changes no figure.
    LoadSpec renamed = row.load;
    renamed.name = load.name;
    const bool figuresChange = !(renamed == load);
    row.load = load;
    if (figuresChange) {
        // A new id: figures still on their way for the old load find no row.
        if (indexValid_) {
            rowOfId_.erase(row.id);
            row.id = nextId_++;
            rowOfId_.emplace(row.id, r);
        } else {
            row.id = nextId_++;
        }
        setStale(row, true);
        // Recorded so that staleJobs hands this row out before the other stale rows.
        edited_.push_back(row.id);
    }
    rowChanged(r);
    emit loadsEdited();
}

void LoadTableModel::rowChanged(int r) {
    emit dataChanged(index(r, 0), index(r, ColumnCount - 1));
}

// Only the figures: a cell being edited, an input, is never touched by them.
void LoadTableModel::figuresChanged(int first, int last) {
    // An empty range, such as (0, -1) for an empty table or a batch that found no row, signals
    // nothing.
    if (first > last) return;
    emit dataChanged(index(first, kFirstFigure), index(last, ColumnCount - 1));
}

void LoadTableModel::setLoads(const std::vector<LoadSpec>& loads) {
    beginResetModel();
    rows_.clear();
    rows_.reserve(loads.size());
    for (const LoadSpec& l : loads) rows_.push_back(newRow(l));
    // Every new row awaits its analysis, and no row awaits a link result. The edited ids are
    // dropped because the rows they named are gone.
    staleCount_ = static_cast<int>(rows_.size());
    linkStaleCount_ = 0;
    edited_.clear();
    indexChanged();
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
    // The map is rebuilt from the rows on the first look-up after it was invalidated, then reused
    // until the rows change again.
    if (!indexValid_) {
        rowOfId_.clear();
        rowOfId_.reserve(rows_.size());
        for (std::size_t k = 0; k < rows_.size(); ++k)
            rowOfId_.emplace(rows_[k].id, static_cast<int>(k));
        indexValid_ = true;
    }
    const auto found = rowOfId_.find(id);
    // -1 where no row has the id, as for a row that was removed or given a new id by an edit.
    return found == rowOfId_.end() ? -1 : found->second;
}

void LoadTableModel::insertLoads(int at, const std::vector<LoadSpec>& loads) {
    if (loads.empty()) return;
    // A place outside the table is clamped: -3 inserts at the top, and anything past the end
    // appends.
    at = std::clamp(at, 0, rowCount());
    std::vector<Row> added;
    added.reserve(loads.size());
    for (const LoadSpec& l : loads) added.push_back(newRow(l));
    beginInsertRows({}, at, at + static_cast<int>(loads.size()) - 1);
    rows_.insert(rows_.begin() + at, std::make_move_iterator(added.begin()),
                 std::make_move_iterator(added.end()));
    // Inserted rows await their analysis.
    staleCount_ += static_cast<int>(loads.size());
    indexChanged();
    endInsertRows();
    emit loadsEdited();
}

void LoadTableModel::duplicateRow(int r) {
    if (r < 0 || r >= rowCount()) return;
    Row copy = rows_[static_cast<std::size_t>(r)];
    // The copy keeps the analysis and flags but gets its own id, so a result still due for the
    // original updates only the original.
    copy.id = nextId_++;
    beginInsertRows({}, r + 1, r + 1);
    rows_.insert(rows_.begin() + r + 1, copy);  // its figures hold for the copy too
    if (copy.stale) ++staleCount_;
    if (copy.linkStale) ++linkStaleCount_;
    indexChanged();
    endInsertRows();
    emit loadsEdited();
}

void LoadTableModel::removeRows(std::vector<int> rows) {
    // Sorted from the last row up, with duplicates and rows outside the table dropped. For
    // example, {2, 5, 3, 3, 9} in a 6-row table gives {5, 3, 2}, removed as the runs [5] and then
    // [2, 3]. Going from the bottom keeps the lower indices valid.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [this](int r) { return r < 0 || r >= rowCount(); }),
               rows.end());
    if (rows.empty()) return;
    // Each run of neighbouring rows goes at once, the last run first.
    for (std::size_t k = 0; k < rows.size();) {
        const int last = rows[k];
        int first = last;
        while (++k < rows.size() && rows[k] == first - 1) first = rows[k];
        beginRemoveRows({}, first, last);
        for (int r = first; r <= last; ++r) {
            const Row& gone = rows_[static_cast<std::size_t>(r)];
            // The counters lose each removed row that was still awaiting a result.
            if (gone.stale) --staleCount_;
            if (gone.linkStale) --linkStaleCount_;
        }
        rows_.erase(rows_.begin() + first, rows_.begin() + last + 1);
        indexChanged();
        endRemoveRows();
    }
    emit loadsEdited();
}

void LoadTableModel::moveRow(int from, int to) {
    if (from < 0 || from >= rowCount() || to < 0 || to >= rowCount() || from == to) return;
    // Qt's destination is the row before which the moved one lands.
    beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    Row moved = std::move(rows_[static_cast<std::size_t>(from)]);
    rows_.erase(rows_.begin() + from);
    rows_.insert(rows_.begin() + to, std::move(moved));
    indexChanged();
    endMoveRows();
    emit loadsEdited();
}

// Copies of the rows with their ids, loads, analyses and flags, skipping indices outside the
// table; restoreRows takes such copies back.
std::vector<LoadTableModel::Row> LoadTableModel::rowsAt(const std::vector<int>& rows) const {
    std::vector<Row> out;
    out.reserve(rows.size());
    for (const int r : rows)
        if (r >= 0 && r < rowCount()) out.push_back(row(r));
    return out;
}

void LoadTableModel::restoreRows(const std::vector<int>& at, const std::vector<Row>& rows) {
    // The places and rows are paired in order, and extra entries of the longer list are ignored.
    const std::size_t count = std::min(at.size(), rows.size());
    if (count == 0) return;
    // Ascending places: each run of neighbours goes in at once.
    for (std::size_t k = 0; k < count;) {
        const int first = std::clamp(at[k], 0, rowCount());
        std::size_t end = k + 1;
        while (end < count && at[end] == first + static_cast<int>(end - k)) ++end;
        std::vector<Row> added(rows.begin() + static_cast<std::ptrdiff_t>(k),
                               rows.begin() + static_cast<std::ptrdiff_t>(end));
        for (Row& r : added) {
            // A restored row gets a new id, goes stale and is queued as edited, so it is analysed
            // anew and any result due under its old id finds no row.
            r.id = nextId_++;
            if (!r.stale) ++staleCount_;
            r.stale = true;
            if (r.linkStale) ++linkStaleCount_;
            edited_.push_back(r.id);
        }
        beginInsertRows({}, first, first + static_cast<int>(added.size()) - 1);
        rows_.insert(rows_.begin() + first, std::make_move_iterator(added.begin()),
                     std::make_move_iterator(added.end()));
        indexChanged();
        endInsertRows();
        k = end;
    }
    emit loadsEdited();
}

void LoadTableModel::setPower(double watts) {
    if (watts == power_) return;
    power_ = watts;
    // An empty table gives figuresChanged(0, -1), which signals nothing.
    figuresChanged(0, rowCount() - 1);
}

void LoadTableModel::setRatings(const Ratings& ratings) {
    if (ratings == ratings_) return;
    ratings_ = ratings;
    figuresChanged(0, rowCount() - 1);
}

void LoadTableModel::setSwrTarget(double swr) {
    if (swr == swrTarget_) return;
    swrTarget_ = swr;
    figuresChanged(0, rowCount() - 1);
}

void LoadTableModel::markAllStale() {
    for (Row& r : rows_) r.stale = true;
    // The flags are set directly, so the counter is simply set to the number of rows.
    staleCount_ = rowCount();
    figuresChanged(0, rowCount() - 1);
}

std::vector<RowJob> LoadTableModel::staleJobs() {
    std::vector<RowJob> jobs;
    jobs.reserve(static_cast<std::size_t>(staleCount_));
    std::unordered_set<std::uint64_t> first;
    for (const std::uint64_t id : edited_) {
        const int r = rowOfId(id);
        // Rows edited since the last call come first, in edit order. The set skips an id edited
        // twice, and ids of removed rows or rows already analysed are passed over.
        if (r >= 0 && row(r).stale && first.insert(id).second) jobs.push_back({id, row(r).load});
    }
    // Then every other stale row, in table order. Each stale row appears once, and edited_ is
    // emptied for the next round.
    for (const Row& r : rows_)
        if (r.stale && !first.contains(r.id)) jobs.push_back({r.id, r.load});
    edited_.clear();
    return jobs;
}

bool LoadTableModel::setAnalysis(std::uint64_t id, const RowAnalysis& analysis) {
    // True only where a row still has that id.
    return setAnalyses({{id, analysis}}) == 1;
}

int LoadTableModel::setAnalyses(
    const std::vector<std::pair<std::uint64_t, RowAnalysis>>& analyses) {
    // Found rows widen one span, from the first to the last, and a single dataChanged covers it,
    // even where unchanged rows lie between.
    int first = rowCount(), last = -1, found = 0;
    for (const auto& [id, analysis] : analyses) {
        const int r = rowOfId(id);
        if (r < 0) continue;
        Row& row = rows_[static_cast<std::size_t>(r)];
        row.analysis = analysis;
        setStale(row, false);
        first = std::min(first, r);
        last = std::max(last, r);
        ++found;
    }
    figuresChanged(first, last);
    return found;
}

void LoadTableModel::markLinkTurnsStale() {
    for (Row& r : rows_) r.linkStale = true;
    linkStaleCount_ = rowCount();
    // Only the link column is signalled: the other figures keep their state.
    if (!rows_.empty()) emit dataChanged(index(0, LinkTurns), index(rowCount() - 1, LinkTurns));
}

void LoadTableModel::setLinkTurns(std::uint64_t id, std::string turns) {
    setLinkTurns({{id, std::move(turns)}});
}

void LoadTableModel::setLinkTurns(const std::vector<std::pair<std::uint64_t, std::string>>& turns) {
    int first = rowCount(), last = -1;
    for (const auto& [id, text] : turns) {
        const int r = rowOfId(id);
        if (r < 0) continue;
        Row& row = rows_[static_cast<std::size_t>(r)];
        row.linkTurns = text;
        setLinkStale(row, false);
        first = std::min(first, r);
        last = std::max(last, r);
    }
    // As in setAnalyses, one dataChanged spans all the rows found; ids with no row are skipped.
    if (first <= last) emit dataChanged(index(first, LinkTurns), index(last, LinkTurns));
}

std::optional<RowFigures> LoadTableModel::figures(int r) const {
    // Nothing for a row outside the table or one not yet analysed.
    if (r < 0 || r >= rowCount() || !row(r).analysis) return std::nullopt;
    return figuresAt(*row(r).analysis, power_, ratings_, swrTarget_);
}

std::string LoadTableModel::tableText(char separator) const {
    std::vector<LoadSpec> loads;
    std::vector<RowAnalysis> analyses;
    std::vector<std::string> linkTurns;
    for (const Row& r : rows_) {
        loads.push_back(r.load);
        // A row without an analysis is written with a default one, and a link result still being
        // recomputed is written empty.
        analyses.push_back(r.analysis.value_or(RowAnalysis{}));
        linkTurns.push_back(r.linkStale ? std::string() : r.linkTurns);
    }
    const QtTranslator tr;
    // The winding is passed only when known; otherwise a null pointer is passed.
    return loadTableText(
        loads, analyses, [&tr](const RowAnalysis& a) { return rowErrorText(tr, a); }, power_,
        ratings_, separator, linkTurns, swrTarget_, winding_ ? &*winding_ : nullptr);
}

}  // namespace tuner
