/*
 * A window that analyses a table of loads (frequency, antenna R and X, an optional feed line and
 * switch position) against the tuner design read from the main window's entries. The rows, power,
 * ratings and search space live in the shared DesignSession. Edits made here become Step commands
 * on the session's undo stack, whose redo and undo call the session, and the session's signals
 * then update the LoadTableModel. scheduleRecalculation queues at most one recalculate per pass of
 * the event loop. recalculate submits the stale rows to a LoadEngine, whose callbacks buffer
 * results under a mutex and queue takeArrived on the window's thread. Fresh results feed the SWR
 * chart, the link suggestion bar, the coverage map and the design search's current point.
 */
#include "app/bands/workbench_window.h"

#include "common/number_text.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QSettings>
#include <QShortcut>
#include <QSplitter>
#include <QStringList>
#include <QTabWidget>
#include <QTimer>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>
#include <utility>

#include "app/bands/coverage_pane.h"
#include "app/bands/design_search_pane.h"
#include "app/bands/link_suggestion.h"
#include "app/bands/load_table_model.h"
#include "app/bands/load_table_view.h"
#include "app/bands/swr_chart.h"
#include "app/files/entry_source.h"
#include "app/support/file_saving.h"
#include "app/support/screen_fit.h"
#include "app/support/translations.h"
#include "common/fp.h"
#include "loads/bandwidth.h"
#include "loads/cables.h"
#include "loads/readers.h"
#include "loads/table.h"
#include "model/entries.h"
#include "model/limits.h"

namespace tuner {

namespace {

// Whether the coils' currents and watts show (QSettings).
const QString kCoilColumnsKey = QStringLiteral("workbench/coilColumns");

QString readErrorShown(const ReadError& e) {
    QString where;
    if (e.line > 0) where = WorkbenchWindow::tr("linia %1").arg(e.line);
    if (e.column > 0) where += WorkbenchWindow::tr(", valoarea %1").arg(e.column);
    if (!where.isEmpty()) where += QStringLiteral(": ");
    const QString found = e.found.empty()
                              ? QString()
                              : QStringLiteral(" \"%1\"").arg(QString::fromStdString(e.found));
    switch (e.kind) {
        case ReadErrorKind::None:
            return {};
        case ReadErrorKind::TooLarge:
            return WorkbenchWindow::tr("textul are peste 16 MiB");
        case ReadErrorKind::TooManyRows:
            return where + WorkbenchWindow::tr("mai mult de %1 randuri").arg(kMaxReadRows);
        case ReadErrorKind::NoRows:
            return WorkbenchWindow::tr("nu contine niciun rand de date");
        case ReadErrorKind::FieldCount:
            return where + WorkbenchWindow::tr("alt numar de valori decat se asteapta:") + found;
        case ReadErrorKind::NotANumber:
            return where + WorkbenchWindow::tr("nu este un numar:") + found;
        case ReadErrorKind::NotFinite:
            return where + WorkbenchWindow::tr("valoare care nu este finita:") + found;
        case ReadErrorKind::FrequencyNotPositive:
            return where + WorkbenchWindow::tr("frecventa trebuie sa fie peste zero:") + found;
        case ReadErrorKind::FrequencyOutOfRange:
            return where +
                   WorkbenchWindow::tr("frecventa trebuie sa fie de la %1 la %2 MHz:")
                       .arg(QString::fromStdString(limitNumberText(kFrequencyMhzRange.low)),
                            QString::fromStdString(limitNumberText(kFrequencyMhzRange.high))) +
                   found;
        case ReadErrorKind::NegativeResistance:
            return where +
                   WorkbenchWindow::tr(
                       "R este sub 0 ohmi (un analizor citeste asa zgomotul de "
                       "langa 0 ohmi; nicio sarcina nu da putere inapoi):") +
                   found;
        case ReadErrorKind::ImpedanceOutOfRange:
            return where +
                   WorkbenchWindow::tr("R si X trebuie sa fie cel mult %1 ohmi fata de 0:")
                       .arg(QString::fromStdString(limitNumberText(kReactanceOhmRange.high))) +
                   found;
        case ReadErrorKind::NotAFile:
            return WorkbenchWindow::tr(
                "nu este un fisier obisnuit, ci un dosar, un canal, un dispozitiv sau un soclu");
        case ReadErrorKind::Unreadable:
            return WorkbenchWindow::tr("nu se poate citi (eroarea de sistem %1)")
                .arg(e.systemError);
        case ReadErrorKind::NoColumns:
            return where +
                   WorkbenchWindow::tr("antetul nu numeste coloanele de frecventa, R si X:") +
                   found;
        case ReadErrorKind::BadOption:
            return where + WorkbenchWindow::tr("optiune necunoscuta:") + found;
        case ReadErrorKind::NotOnePort:
            return where + WorkbenchWindow::tr("nu sunt date S, Z sau Y ale unui singur port:") +
                   found;
        case ReadErrorKind::BadKeyword:
            return where + WorkbenchWindow::tr("cuvant cheie necunoscut:") + found;
        case ReadErrorKind::OutOfRange:
            // In the words of a design file's message.
            return where + WorkbenchWindow::tr("trebuie sa fie %1:").arg(numberInRange(e.range)) +
                   found;
        case ReadErrorKind::UnknownCable:
            return where +
                   WorkbenchWindow::tr("nu este un cablu cunoscut, nici \"fara\" sau \"alta\":") +
                   found;
        case ReadErrorKind::NoLength:
            return where + WorkbenchWindow::tr("linie fara lungime:") + found;
        case ReadErrorKind::LineTooLossy:
            return where +
                   WorkbenchWindow::tr("linia pierde mai mult de %1 dB la frecventa sarcinii:")
                       .arg(QString::fromStdString(limitNumberText(e.range.high))) +
                   found;
        case ReadErrorKind::BadTurns:
            return where +
                   WorkbenchWindow::tr(
                       "pozitia comutatorului este de cinci numere de spire, L1 .. L5:") +
                   found;
        case ReadErrorKind::NameTooLong:
            return where +
                   WorkbenchWindow::tr("un nume are cel mult %1 caractere:")
                       .arg(QString::fromStdString(limitNumberText(e.range.high))) +
                   found;
    }
    // Reached only for a kind value outside the cases above.
    return {};
}

// The impedance the tuner sees for a load (after its line), or none where
// the load or its line gives none.
std::optional<std::complex<double>> impedanceSeenByTuner(const LoadSpec& l) {
    // Any row error (from the load itself or its line) gives no impedance. feedPanes and
    // feedCoverage then leave that row out of the link suggestion and the map.
    const LoadAtTuner at = loadAtTuner(l);
    if (at.error != RowError::None) return std::nullopt;
    return at.z;
}

// A spin box for the settings row. It is created without a parent, and the layout it is added to
// reparents it.
QDoubleSpinBox* spin(double min, double max, double value, int decimals, const QString& suffix) {
    auto* s = new QDoubleSpinBox;
    // The decimals first: they round the range, and a minimum of 0.001 with
    // one decimal would become 0.
    s->setDecimals(decimals);
    s->setRange(min, max);
    s->setValue(value);
    s->setSuffix(suffix);
    // Without keyboard tracking, valueChanged fires on Enter or when focus leaves, not at each
    // key. settingsChanged therefore sees whole numbers, not a half-typed one.
    s->setKeyboardTracking(false);
    return s;
}

}  // namespace

WorkbenchWindow::WorkbenchWindow(DesignSession& session, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session), engine_(std::make_unique<LoadEngine>()) {
    setObjectName(QStringLiteral("WorkbenchWindow"));
    setWindowTitle(tr("Analiza pe benzi"));
    // Titled with what was asked and the program's name.
    report_ = [this](const QString& title, const QString& text) {
        // message calls this box whenever report_ is set.
        QMessageBox::warning(this, QStringLiteral("%1 - %2").arg(title, programName()), text);
    };
    model_ = new LoadTableModel(this);

    // Row actions.
    auto* actions = new QHBoxLayout;
    // Each button is tied to a member slot and named. updateActions finds four of them by those
    // names, so a renamed button also needs its name changed there.
    auto button = [&](const QString& text, const char* name, void (WorkbenchWindow::*slot)(),
                      const QString& tip = {}) {
        auto* b = new QPushButton(text);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(tip);
        connect(b, &QPushButton::clicked, this, slot);
        actions->addWidget(b);
        return b;
    };
    button(tr("Adauga"), "addRow", &WorkbenchWindow::addRow);
    button(tr("Duplica"), "duplicateRow", &WorkbenchWindow::duplicateRow);
    button(tr("Sterge"), "removeRows", &WorkbenchWindow::removeRows);
    button(tr("Sus"), "moveUp", &WorkbenchWindow::moveUp);
    button(tr("Jos"), "moveDown", &WorkbenchWindow::moveDown);
    button(tr("Lipeste"), "pasteRows", &WorkbenchWindow::pasteRows,
           tr("Randuri dintr-un tabel: nume, f (MHz), R, X separate prin Tab"));
    button(tr("Importa..."), "importFile", &WorkbenchWindow::importFile,
           tr("CSV de la un analizor de antena sau fisier Touchstone .s1p"));
    copy_ = button(tr("Copiaza TSV"), "copyTable", &WorkbenchWindow::copyTable);
    export_ = button(tr("Exporta CSV..."), "exportCsv", &WorkbenchWindow::exportCsv);
    actions->addStretch();
    apply_ = button(tr("Aplica"), "apply", &WorkbenchWindow::applySelected,
                    tr("Frecventa randului si impedanta la acordor in fereastra principala, "
                       "apoi calculul acolo"));

    // Settings: the power and the optional ratings.
    auto* settings = new QHBoxLayout;
    settings->addWidget(new QLabel(tr("Putere:")));
    // The power cannot go below 0.1 W, and its top is the design's power limit.
    power_ = spin(0.1, kPowerWRange.high, 100, 1, tr(" W"));
    power_->setObjectName(QStringLiteral("power"));
    settings->addWidget(power_);
    settings->addSpacing(8);
    settings->addWidget(new QLabel(tr("SWR tinta:")));
    swrTarget_ = spin(kMinSwrTarget, kMaxSwrTarget, kDefaultSwrTarget, 2, QString());
    swrTarget_->setSingleStep(0.1);
    swrTarget_->setObjectName(QStringLiteral("swrTarget"));
    swrTarget_->setToolTip(
        tr("Un rand e adaptat cand cel mai mic SWR din domeniile "
           "condensatoarelor ajunge la aceasta valoare"));
    settings->addWidget(swrTarget_);
    settings->addSpacing(8);
    // Each rating is a check box with its value box. An unchecked rating keeps its value on show,
    // but Settings::ratings leaves it out.
    rateC1_ = new QCheckBox(tr("Uvarf C1 max:"));
    c1Volts_ = spin(1, 1e6, 2000, 0, tr(" V"));
    rateC2_ = new QCheckBox(tr("Uvarf C2=C3 max:"));
    c2Volts_ = spin(1, 1e6, 2000, 0, tr(" V"));
    rateCoils_ = new QCheckBox(tr("I bobine max:"));
    coilAmps_ = spin(0.01, 1e4, 10, 2, tr(" A"));
    rateC1_->setObjectName(QStringLiteral("rateC1"));
    c1Volts_->setObjectName(QStringLiteral("c1Volts"));
    rateC2_->setObjectName(QStringLiteral("rateC2"));
    c2Volts_->setObjectName(QStringLiteral("c2Volts"));
    rateCoils_->setObjectName(QStringLiteral("rateCoils"));
    coilAmps_->setObjectName(QStringLiteral("coilAmps"));
    for (QWidget* w : std::initializer_list<QWidget*>{rateC1_, c1Volts_, rateC2_, c2Volts_,
                                                      rateCoils_, coilAmps_})
        settings->addWidget(w);
    settings->addStretch();
    lineConstants_ = new QCheckBox(tr("Constantele liniilor"));
    lineConstants_->setObjectName(QStringLiteral("lineConstants"));
    lineConstants_->setToolTip(tr("Arata Z0, factorul de viteza, k1 si k2 ale fiecarei linii"));
    settings->addWidget(lineConstants_);
    // Every setting widget reports to settingsChanged. That slot compares against the last
    // settings shown and ignores the changes showSettings makes itself.
    connect(power_, &QDoubleSpinBox::valueChanged, this, &WorkbenchWindow::settingsChanged);
    connect(swrTarget_, &QDoubleSpinBox::valueChanged, this, &WorkbenchWindow::settingsChanged);
    for (QDoubleSpinBox* s : {c1Volts_, c2Volts_, coilAmps_})
        connect(s, &QDoubleSpinBox::valueChanged, this, &WorkbenchWindow::settingsChanged);
    for (QCheckBox* c : {rateC1_, rateC2_, rateCoils_})
        connect(c, &QCheckBox::toggled, this, &WorkbenchWindow::settingsChanged);

    // The table.
    table_ = new LoadTableView;
    table_->setObjectName(QStringLiteral("loadTable"));
    table_->setModel(model_);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // A change of the current row updates the chart, the actions and the map's frequency; a change
    // of the selection alone only updates the actions.
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &WorkbenchWindow::selectionChanged);
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &WorkbenchWindow::updateActions);
    // A cell edit is not written into the model. editLoad pushes an undo step whose redo sets the
    // session's load, and the session's loadChanged signal then sets the model's row.
    model_->setEditHandler([this](int row, const LoadSpec& load) { editLoad(row, load); });

    // The coils' currents and watts show on demand, from the header's menu.
    coilColumns_ = new QAction(tr("Curentii si puterile bobinelor"), this);
    coilColumns_->setObjectName(QStringLiteral("coilColumns"));
    coilColumns_->setCheckable(true);
    // The coil columns show unless the user turned them off before; the choice persists in
    // QSettings.
    coilColumns_->setChecked(QSettings().value(kCoilColumnsKey, true).toBool());
    connect(coilColumns_, &QAction::toggled, this, [this](bool show) {
        QSettings().setValue(kCoilColumnsKey, show);
        showCoilColumns(show);
    });
    table_->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(table_->horizontalHeader(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) {
                QMenu menu;
                menu.addAction(coilColumns_);
                menu.exec(table_->horizontalHeader()->mapToGlobal(at));
            });

    // The line's constants take room; they show on demand, and by themselves
    // when a custom line is chosen.
    auto showLineConstants = [this](bool show) {
        // Hides or shows the contiguous block of columns from LineZ0 to LineK2.
        for (int c = LoadTableModel::LineZ0; c <= LoadTableModel::LineK2; ++c)
            table_->setColumnHidden(c, !show);
    };
    // The line constants start hidden, whatever the check box's default.
    showLineConstants(false);
    connect(lineConstants_, &QCheckBox::toggled, this, showLineConstants);
    connect(model_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                // Only edits of the load columns are checked. A row with a line whose cable name
                // is empty (a custom line) turns the constants on. Nothing here turns them off
                // again.
                if (from.column() >= LoadTableModel::kFirstFigure) return;  // figures only
                for (int r = from.row(); r <= to.row(); ++r) {
                    const auto& line = model_->row(r).load.line;
                    if (line && line->cable.empty()) lineConstants_->setChecked(true);
                }
            });

    // Above the table: the link's turns that match the most rows.
    link_ = new LinkSuggestionBar;
    link_->setObjectName(QStringLiteral("linkBar"));
    // A finished suggestion is written into the table's link turns column by
    // linkSuggestionArrived.
    connect(link_, &LinkSuggestionBar::suggestionReady, this,
            &WorkbenchWindow::linkSuggestionArrived);
    connect(link_, &LinkSuggestionBar::applyLinkTurns, this, &WorkbenchWindow::applyLinkTurns);

    // Below it, in tabs: the SWR around the selected row's match, and the
    // coverage map at a frequency (the selected row's unless another is typed).
    chart_ = new SwrChart;
    chart_->setObjectName(QStringLiteral("swrChart"));
    coverageTab_ = new QWidget;
    coverageTab_->setObjectName(QStringLiteral("coverageTab"));
    // The map's frequency box; followSelectedFrequency overwrites it when another row is selected.
    mapFrequency_ = spin(0.001, 1e5, 14.25, 3, tr(" MHz"));
    mapFrequency_->setObjectName(QStringLiteral("mapFrequency"));
    mapFrequency_->setToolTip(
        tr("Harta urmeaza frecventa randului selectat; o alta frecventa tastata ramane pana "
           "la alegerea altui rand"));
    auto* mapHelp = new QLabel(
        tr("Implicit frecventa randului selectat.\n\n"
           "Zona colorata: impedantele la acordor pe care le adapteaza o setare a lui C1 si "
           "C2 = C3 din domeniile lor; culoarea arata randamentul.\n\n"
           "Sarcinile tabelului la aceasta frecventa sunt marcate, dupa linia lor.\n\n"
           "Mouse-ul peste diagrama arata R, X si, in zona, setarea si randamentul."));
    mapHelp->setWordWrap(true);
    auto* side = new QVBoxLayout;
    side->addWidget(new QLabel(tr("Frecventa hartii:")));
    side->addWidget(mapFrequency_);
    side->addSpacing(8);
    side->addWidget(mapHelp);
    side->addStretch();
    auto* sidePanel = new QWidget;
    sidePanel->setLayout(side);
    sidePanel->setMaximumWidth(280);
    coverage_ = new CoveragePane;
    coverage_->setObjectName(QStringLiteral("coverage"));
    auto* coverageLayout = new QHBoxLayout(coverageTab_);
    coverageLayout->addWidget(coverage_, 1);
    coverageLayout->addWidget(sidePanel);
    // A frequency typed into the box is kept exactly and redraws the map at once.
    connect(mapFrequency_, &QDoubleSpinBox::valueChanged, this, [this](double mhz) {
        mapFrequencyMhz_ = mhz;
        feedCoverage();
    });
    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("panes"));
    tabs_->addTab(chart_, tr("SWR pe frecventa"));
    tabs_->addTab(coverageTab_, tr("Harta de acoperire"));
    // The design search: the winding and the taps that match the most antennas.
    search_ = new DesignSearchPane;
    search_->setObjectName(QStringLiteral("designSearch"));
    // The search pane asks for its document only when it needs one, so the entries are read at
    // that moment.
    search_->setDocumentSource([this](QString& why) { return searchDocument(why); });
    connect(search_, &DesignSearchPane::spaceEdited, this,
            [this](const SearchSpace& shown, const SearchSpace& after) {
                // Unset means the default space. Undo puts the session back to unset, and the
                // default then follows the design again.
                const std::optional<SearchSpace> before = session_.searchSpace();
                // A run of changes of one coil's from or to (its arrows held)
                // is undone at once.
                int merge = -1;
                for (std::size_t k = 0; k < 5; ++k) {
                    const CoilRange& a = shown.coils[k];
                    const CoilRange& b = after.coils[k];
                    if (a == b) continue;
                    // Only the first coil that differs decides the merge. When its step and tap
                    // flag are unchanged, a change of its from gets 10 + 2k and a change of its to
                    // gets 11 + 2k, so for L3 (k = 2) these are 14 and 15. Any other change gets
                    // -1, which never merges. These ids stay clear of the 1 to 3 that
                    // settingsChanged uses.
                    if (a.step == b.step && a.tapped == b.tapped)
                        merge = a.to == b.to       ? 10 + 2 * static_cast<int>(k)
                                : a.from == b.from ? 11 + 2 * static_cast<int>(k)
                                                   : -1;
                    break;
                }
                pushStep(
                    tr("Spatiul cautarii"), [this, after] { session_.setSearchSpace(after); },
                    [this, before] { session_.setSearchSpace(before); }, merge);
            });
    connect(search_, &DesignSearchPane::applyDesign, this, &WorkbenchWindow::applySearchDesign);
    tabs_->addTab(search_, tr("Proiectare"));
    // Each finished recalculation refreshes the design search's current point.
    connect(this, &WorkbenchWindow::recalculated, this, &WorkbenchWindow::updateCurrentPoint);
    // The map is computed while its tab shows, and brought up to date when it
    // comes to show.
    connect(tabs_, &QTabWidget::currentChanged, this, [this] { feedCoverage(); });

    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(table_);
    // The panes scroll where the table is given more room than they leave,
    // so that the splitter goes wherever it is dragged.
    auto* panes = new QScrollArea;
    // The tabs sit inside a scroll area, so they scroll when the splitter gives them less room
    // than they need.
    panes->setObjectName(QStringLiteral("panesArea"));
    panes->setWidget(tabs_);
    panes->setWidgetResizable(true);
    panes->setFrameShape(QFrame::NoFrame);
    splitter->addWidget(panes);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    // Neither pane can be dragged shut.
    splitter->setChildrenCollapsible(false);
    // The table's nine default rows in view, the rest to the chart or the map.
    splitter->setSizes({fontMetrics().height() * 16, fontMetrics().height() * 30});

    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("status"));
    progress_ = new QProgressBar;
    progress_->setMaximumWidth(200);
    progress_->setVisible(false);
    auto* statusLine = new QHBoxLayout;
    statusLine->addWidget(status_, 1);
    statusLine->addWidget(progress_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(actions);
    layout->addLayout(settings);
    layout->addWidget(link_);
    layout->addWidget(splitter, 1);
    layout->addLayout(statusLine);

    auto* paste = new QShortcut(QKeySequence::Paste, table_);
    // This paste works while focus is in the table or in any of its children.
    paste->setContext(Qt::WidgetWithChildrenShortcut);
    connect(paste, &QShortcut::activated, this, &WorkbenchWindow::pasteRows);
    auto* remove = new QShortcut(QKeySequence::Delete, table_);
    // Only when the table itself has focus, so Delete inside an open cell editor deletes text
    // instead of rows.
    remove->setContext(Qt::WidgetShortcut);
    connect(remove, &QShortcut::activated, this, &WorkbenchWindow::removeRows);

    // Typing into the main window's entries recalculates once the typing
    // pauses, not at every key; an edit of the table recalculates at once.
    entriesQuiet_ = new QTimer(this);
    entriesQuiet_->setSingleShot(true);
    // The quiet interval after which typing in the main window's entries triggers a recalculation.
    entriesQuiet_->setInterval(kEntriesQuietMs);
    connect(entriesQuiet_, &QTimer::timeout, this, &WorkbenchWindow::recalculate);
    // Every edit of the table schedules a recalculation. Several edits in one pass of the event
    // loop still run only one.
    connect(model_, &LoadTableModel::loadsEdited, this, [this] {
        scheduleRecalculation();
        updateActions();
    });
    connect(model_, &LoadTableModel::editRefused, this, &WorkbenchWindow::showStatus);
    // The name column widens to fit rows as they are inserted and names as they are edited.
    connect(model_, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { fitNames(first, last); });
    connect(model_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                if (from.column() == LoadTableModel::Name) fitNames(from.row(), to.row());
            });

    // The session's undo stack: the table, the power, the ratings, the
    // search space and what "Aplica" and "Aplica n4" wrote into the main
    // window. An editor's own text has its own undo while it is open.
    QAction* undo = undoStack().createUndoAction(this, tr("Anuleaza"));
    undo->setObjectName(QStringLiteral("undo"));
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QAction* redo = undoStack().createRedoAction(this, tr("Reface"));
    redo->setObjectName(QStringLiteral("redo"));
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    for (QAction* a : {undo, redo}) {
        // The undo and redo shortcuts work anywhere in this window, not only in the table.
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }

    // Room for the table's nine default rows and the map, within the screen.
    fitToScreen(*this, QSize(1100, 840));
    // The boxes' values are the baseline for settingsChanged. showDocument below replaces them
    // with the session's values.
    settings_ = shownSettings();
    showCoilColumns(coilColumns_->isChecked());

    // What the session holds, and from now on every change it signals.
    connect(&session_, &DesignSession::designChanged, entriesQuiet_, qOverload<>(&QTimer::start));
    connect(&session_, &DesignSession::documentReplaced, this, &WorkbenchWindow::showDocument);
    connect(&session_, &DesignSession::loadChanged, this, [this](int row) {
        // The session's row replaces the model's row. The model decides what happens to that row's
        // figures.
        model_->setLoad(row, session_.loads()[static_cast<std::size_t>(row)]);
    });
    connect(&session_, &DesignSession::loadsInserted, this, &WorkbenchWindow::showInsertedLoads);
    connect(&session_, &DesignSession::loadsRemoved, this,
            [this](const std::vector<int>& rows) { model_->removeRows(rows); });
    connect(&session_, &DesignSession::loadsRestored, this, &WorkbenchWindow::showRestoredLoads);
    connect(&session_, &DesignSession::loadMoved, this,
            [this](int from, int to) { model_->moveRow(from, to); });
    connect(&session_, &DesignSession::powerChanged, this, &WorkbenchWindow::showSessionSettings);
    connect(&session_, &DesignSession::ratingsChanged, this, &WorkbenchWindow::showSessionSettings);
    connect(&session_, &DesignSession::searchSpaceChanged, this,
            [this] { search_->showSpace(searchSpace()); });
    // The session's rows and settings are shown first, and only then is the window registered as a
    // view.
    showDocument();
    session_.addView(*this);
}

WorkbenchWindow::~WorkbenchWindow() {
    // The engine goes first, without waiting for a row under way: none is
    // handed to a window being taken apart.
    engine_.reset();
}

// Works on a copy of the entry texts. A FloatError becomes the text in `why`; any other exception
// passes to the caller.
std::optional<TunerDesign> WorkbenchWindow::readDesign(QString& why) const {
    EntryTexts texts = session_.entryTexts();
    try {
        return normaliseEntries(texts);
    } catch (const FloatError& e) {
        why = QString::fromLatin1(e.what());
        return std::nullopt;
    }
}

void WorkbenchWindow::showDocument() {
    // An empty session gets default loads. They are taken from the main window's design, or from
    // the default design when the entries cannot be read.
    if (session_.loads().empty()) {
        QString why;
        const TunerDesign design = readDesign(why).value_or(defaultDesign());
        session_.showDefaultLoads(defaultLoads(design));
    }
    // The whole model is replaced. The first row is then selected so the chart and the map have a
    // row to follow, and the columns are sized once.
    model_->setLoads(session_.loads());
    showSessionSettings();
    search_->showSpace(searchSpace());
    if (model_->rowCount() > 0) table_->selectRow(0);
    sizeColumns();
}

void WorkbenchWindow::showInsertedLoads(int at, int count) {
    // duplicating_ is true only inside duplicateRow's redo. The copy then takes its source's
    // figures through the model instead of arriving stale.
    if (duplicating_ && count == 1 && at > 0) {
        model_->duplicateRow(at - 1);  // the same load: its figures hold for the copy
        return;
    }
    const auto& loads = session_.loads();
    // The inserted loads are copied from the session's range [at, at + count).
    model_->insertLoads(at, std::vector<LoadSpec>(loads.begin() + at, loads.begin() + at + count));
}

void WorkbenchWindow::showRestoredLoads(const std::vector<int>& rows) {
    std::vector<LoadTableModel::Row> restored;
    // restoring_ points at the rows removeRows took away, with their figures, but only while its
    // undo runs. When the count does not match, the rows come back with their loads alone.
    if (restoring_ != nullptr && restoring_->size() == rows.size()) {
        restored = *restoring_;
    } else {
        for (const int r : rows) {
            LoadTableModel::Row row;
            row.load = session_.loads()[static_cast<std::size_t>(r)];
            restored.push_back(std::move(row));
        }
    }
    model_->restoreRows(rows, restored);
}

void WorkbenchWindow::showSessionSettings() {
    // Starts from the values on show, so the value of an unchecked rating stays in its box; the
    // session's power, target and ratings override them.
    Settings settings = settings_;
    settings.powerW = session_.powerW();
    settings.swrTarget = session_.swrTarget();
    const Ratings& ratings = session_.ratings();
    settings.rateC1 = ratings.c1PeakV.has_value();
    settings.rateC2 = ratings.c2PeakV.has_value();
    settings.rateCoils = ratings.coilRmsA.has_value();
    settings.c1Volts = ratings.c1PeakV.value_or(settings.c1Volts);
    settings.c2Volts = ratings.c2PeakV.value_or(settings.c2Volts);
    settings.coilAmps = ratings.coilRmsA.value_or(settings.coilAmps);
    showSettings(settings);
}

SearchSpace WorkbenchWindow::searchSpace() const {
    // The session's own space, or the default space for the design the entries give.
    if (session_.searchSpace()) return *session_.searchSpace();
    QString why;
    return defaultSearchSpace(readDesign(why).value_or(defaultDesign()));
}

std::optional<DesignDocument> WorkbenchWindow::searchDocument(QString& why) const {
    const std::optional<TunerDesign> design = readDesign(why);
    if (!design) {
        why = tr("intrarile ferestrei principale nu se pot citi: %1").arg(why);
        return std::nullopt;
    }
    DesignDocument document = session_.document();
    // The session's document with the design read from the entries now, and the search space as
    // shown.
    document.design = *design;
    document.search = searchSpace();
    return document;
}

void WorkbenchWindow::updateCurrentPoint() {
    // Over the rows the table matches: the worst efficiency, the highest peak
    // voltage, and each part's highest figure against its rating.
    double worst = kNoFigure, highest = kNoFigure;
    bool any = false;
    const Ratings limits = ratings();
    // C1, C2 (with C3), L1 .. L5: the highest figure over the matched rows.
    std::array<double, 7> most{};
    // Slot 0 is C1, slot 1 is C2 together with C3, and slots 2 to 6 are L1 to L5.
    most.fill(kNoFigure);
    // Keeps v when it is finite and not at or below the current value. The negated comparison also
    // replaces a starting value that compares false with every number.
    const auto keep = [](double& at, double v) {
        if (std::isfinite(v) && !(v <= at)) at = v;
    };
    for (int r = 0; r < model_->rowCount(); ++r) {
        // Stale and unmatched rows are left out, so the point describes only figures of the
        // present entries.
        if (model_->row(r).stale) continue;
        const std::optional<RowFigures> f = model_->figures(r);
        if (!f || !f->matched) continue;
        for (const double v : f->peakVolts) keep(highest, v);
        keep(most[0], f->peakVolts[0]);
        keep(most[1], f->peakVolts[1]);
        // C3's voltage goes into C2's slot because one rating covers both.
        keep(most[1], f->peakVolts[2]);
        for (std::size_t k = 0; k < 5; ++k) keep(most[2 + k], f->coilAmps[k]);
        if (std::isfinite(f->efficiencyPct) && !(f->efficiencyPct >= worst))
            worst = f->efficiencyPct;
        any = true;
    }
    QStringList over;
    // Adds one part to the list of ratings exceeded, only when that part has a rating and a finite
    // figure above it. C1 at 2400.6 V against a 2000 V rating reads "C1 2401 V > 2000 V".
    const auto check = [&](const QString& part, double value, const std::optional<double>& rating,
                           const char* unit, int decimals) {
        if (!rating || !std::isfinite(value) || !(value > *rating)) return;
        over << tr("%1 %2 %3 > %4 %3")
                    .arg(part, QString::number(value, 'f', decimals), QString::fromLatin1(unit),
                         QString::fromStdString(numberText(*rating)));
    };
    check(QStringLiteral("C1"), most[0], limits.c1PeakV, "V", 0);
    check(QStringLiteral("C2"), most[1], limits.c2PeakV, "V", 0);
    for (std::size_t k = 0; k < 5; ++k)
        check(QStringLiteral("L%1").arg(k + 1), most[2 + k], limits.coilRmsA, "A", 2);
    // Without a matched row with finite figures, the search pane's current point is cleared.
    if (any && std::isfinite(worst) && std::isfinite(highest))
        search_->setCurrentPoint(
            DesignFrontChart::Point{highest, worst, over.join(QStringLiteral(", "))});
    else
        search_->setCurrentPoint(std::nullopt);
}

QString WorkbenchWindow::guideTopic() const {
    // The guide's topic follows the focus: inside the tabs it is the current tab's topic, and
    // anywhere else it is the window's general one.
    const QWidget* focus = focusWidget();
    QString topic = QStringLiteral("Band analysis: every load at once");
    if (focus != nullptr && tabs_->isAncestorOf(focus)) {
        const QWidget* tab = tabs_->currentWidget();
        if (tab == coverageTab_)
            topic = QStringLiteral("The coverage map and the link suggestion");
        else if (tab == search_)
            topic = QStringLiteral("Designing the tuner: the \"Proiectare\" tab");
        else
            topic = QStringLiteral("SWR around the match");
    }
    return topic;
}

void WorkbenchWindow::showDesignSearch() {
    tabs_->setCurrentWidget(search_);
}

void WorkbenchWindow::applySearchDesign(const SearchDesign& design) {
    const std::optional<DesignDocument>& searched = search_->searchedDocument();
    // The rows must be those the design was sought for (their taps aside).
    auto withoutTaps = [](std::vector<LoadSpec> loads) {
        for (LoadSpec& l : loads) l.turns.reset();
        return loads;
    };
    const std::vector<LoadSpec> before = session_.loads();
    // The design fits only the rows it was sought for. Those rows must match the table's in count
    // and in every load, apart from their switch positions.
    if (!searched || design.rows.size() != before.size() ||
        withoutTaps(searched->loads) != withoutTaps(before)) {
        message(tr("Aplica"),
                tr("Randurile tabelului s-au schimbat de la cautare; porniti din nou cautarea"));
        return;
    }
    DesignDocument document = *searched;
    document.loads = before;
    // The loads as the design sets them, with their taps.
    const std::vector<LoadSpec> after = documentFor(document, design).loads;
    // The winding's turns and lengths (the capacitors too, where the design
    // chose others); tied entries follow their ties at the run.
    std::vector<EntryChange> changes;
    for (const EntrySpec& e : kEntries) {
        // A tied entry follows its tie when the main window runs, so only the untied ones are
        // written.
        if (e.tiedTo != 0) continue;
        const bool coil = e.field == DesignField::Turns || e.field == DesignField::Length;
        const bool capacitor = e.field == DesignField::C1Min || e.field == DesignField::C1Max ||
                               e.field == DesignField::C2Min || e.field == DesignField::C2Max;
        // The coils' turns and lengths are always written. The capacitors' ranges are written only
        // when the design chose capacitors (a choice of 0 or more).
        if (coil || (capacitor && design.capacitorChoice >= 0))
            changes.push_back({e.edit, entryText(designValue(design.winding, e))});
    }
    // The entries and the rows change in one undo step.
    applyEntriesAndLoads(tr("Aplica proiectul"), changes, before, after);
    std::array<double, 5> turns{};
    for (std::size_t k = 0; k < 5; ++k) turns[k] = design.winding.coils[k].turns;
    showStatus(tr("Aplicat in fereastra principala: bobinajul %1").arg(switchTurnsText(turns)));
}

const std::vector<LoadSpec>& WorkbenchWindow::loads() const {
    return session_.loads();
}

double WorkbenchWindow::swrTarget() const {
    return session_.swrTarget();
}

double WorkbenchWindow::powerW() const {
    return session_.powerW();
}

Ratings WorkbenchWindow::ratings() const {
    return session_.ratings();
}

Ratings WorkbenchWindow::Settings::ratings() const {
    Ratings r;
    // An unchecked rating leaves its optional empty, however its value box reads.
    if (rateC1) r.c1PeakV = c1Volts;
    if (rateC2) r.c2PeakV = c2Volts;
    if (rateCoils) r.coilRmsA = coilAmps;
    return r;
}

QTableView& WorkbenchWindow::table() {
    return *table_;
}

void WorkbenchWindow::showCoilColumns(bool show) {
    // Only the columns kLoadColumns marks as coil columns are shown or hidden.
    for (const LoadColumn& c : kLoadColumns)
        if (c.coil) table_->setColumnHidden(c.column, !show);
}

// The name column fits the names however the rows arrived (typed, pasted,
// imported, opened): rows added or edited widen it as far as their names
// need, up to a third of the table; a longer name is read in its tool tip.
void WorkbenchWindow::fitNames(int first, int last) {
    // An empty range does nothing; sizeColumns passes 0 and -1 when the table is empty.
    if (first > last) return;
    const QFontMetrics metrics = table_->fontMetrics();
    // Both focus frame margins plus 12 px around the text.
    const int padding = 2 * table_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 12;
    int widest = 0;
    for (int r = first; r <= last; ++r)
        widest = std::max(
            widest, metrics.horizontalAdvance(QString::fromStdString(model_->row(r).load.name)));
    // The cap is the larger of 24 average characters and a third of the viewport.
    const int most = std::max(24 * metrics.averageCharWidth(), table_->viewport()->width() / 3);
    const int width = std::min(widest + padding, most);
    // The column only widens, so a width the user dragged wider stays. Names needing 150 px under
    // a 300 px cap widen a 120 px column to 150.
    if (width > table_->columnWidth(LoadTableModel::Name))
        table_->setColumnWidth(LoadTableModel::Name, width);
}

// The columns' widths, once: each as wide as its header, its first rows'
// texts, and for a figure, a figure of six digits. Measuring every row's
// cells again whenever figures arrive would make the table's cost grow with
// the square of its rows.
void WorkbenchWindow::sizeColumns() {
    const QFontMetrics metrics = table_->fontMetrics();
    const int padding = 2 * table_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 12;
    // At most the first 50 rows are measured.
    const int sample = std::min(model_->rowCount(), 50);
    for (int c = 0; c < LoadTableModel::ColumnCount; ++c) {
        int width = table_->horizontalHeader()->sectionSizeHint(c);
        if (c >= LoadTableModel::kFirstFigure)
            width =
                std::max(width, metrics.horizontalAdvance(QStringLiteral("-9999.99")) + padding);
        for (int r = 0; r < sample; ++r)
            width = std::max(
                width, metrics.horizontalAdvance(model_->index(r, c).data().toString()) + padding);
        // A long name or message is read in its tool tip or by widening the column.
        table_->setColumnWidth(c, std::min(width, 24 * metrics.averageCharWidth()));
    }
    // The name column may then widen past the 24-character cap to fit every row's name, up to
    // fitNames' own limit.
    fitNames(0, model_->rowCount() - 1);
}

bool WorkbenchWindow::upToDate() const {
    // Up to date means no recalculation queued, no entry typing waiting on its timer and no row
    // waiting for figures.
    return !scheduled_ && !entriesQuiet_->isActive() && !model_->anyStale();
}

void WorkbenchWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    scheduleRecalculation();  // the panes follow what changed while it was closed
}

bool WorkbenchWindow::linkTurnsUpToDate() const {
    // The link turns also need the suggestion bar idle and no row whose link turns are stale.
    return !scheduled_ && !entriesQuiet_->isActive() && !link_->busy() &&
           !model_->anyLinkTurnsStale();
}

void WorkbenchWindow::showCoverage() {
    tabs_->setCurrentWidget(coverageTab_);
}

QString WorkbenchWindow::statusText() const {
    return status_->text();
}

void WorkbenchWindow::showStatus(const QString& text) {
    status_->setText(text);
}

void WorkbenchWindow::message(const QString& title, const QString& text) {
    // The text always goes to the status line, and also to the report box when one is set.
    showStatus(text);
    if (report_) report_(title, text);
}

void WorkbenchWindow::scheduleRecalculation() {
    // scheduled_ stays true until recalculate runs, so any number of calls in one pass queue one
    // call.
    if (scheduled_) return;
    scheduled_ = true;
    // Every change of one pass of the event loop in one recalculation.
    QMetaObject::invokeMethod(this, &WorkbenchWindow::recalculate, Qt::QueuedConnection);
}

void WorkbenchWindow::recalculate() {
    // Cleared first, so a change made during this run schedules another.
    scheduled_ = false;
    entriesQuiet_->stop();  // the entries are read now
    QString why;
    const std::optional<TunerDesign> design = readDesign(why);
    if (!design) {
        // Unreadable entries cancel the engine's work and raise generation_. takeArrived then
        // drops late results of the old run, every row is marked stale, and the panes that depend
        // on the design are disabled.
        engine_->cancel();
        ++generation_;
        design_.reset();
        model_->setWinding(std::nullopt);
        model_->markAllStale();
        model_->markLinkTurnsStale();
        progress_->setVisible(false);
        showStatus(tr("Intrarile ferestrei principale nu se pot citi: %1").arg(why));
        // Neither the suggestion nor the map is of the present entries.
        link_->setEnabled(false);
        coverageTab_->setEnabled(false);
        updateActions();
        return;
    }
    // Only a different design marks every row stale. With the same design, only the rows edited
    // since then are sent to the engine.
    if (design != design_) {
        design_ = design;
        model_->setWinding(design_);
        model_->markAllStale();
        // The default space follows the design (L5 at its turns).
        if (!session_.searchSpace()) search_->showSpace(searchSpace());
    }
    link_->setEnabled(true);
    coverageTab_->setEnabled(true);
    // The link suggestion and the map follow the entries even when no row needs figures.
    feedPanes();
    std::vector<RowJob> jobs = model_->staleJobs();
    // Nothing to compute: the status, the chart and the recalculated signal come at once.
    if (jobs.empty()) {
        progress_->setVisible(false);
        showStatus(tr("Actualizat: %1 randuri").arg(model_->rowCount()));
        updateActions();
        updateChart();
        emit recalculated();
        return;
    }
    const int total = static_cast<int>(jobs.size());
    // Handed to the window's thread. The engine hands nothing over once it has
    // ended (see the destructor), and Qt drops calls queued for a window that
    // is gone.
    // What arrives while the window is busy waits, and is taken all at once:
    // one change of the view for many rows.
    generation_ = engine_->submit(
        *design_, std::move(jobs),
        [this](std::uint64_t g, std::uint64_t id, const RowAnalysis& a) {
            // Runs on the engine's thread. The result is buffered under the lock, and takeArrived
            // is queued only when no call is already waiting, so a burst of results costs one call
            // on the window's thread.
            const std::lock_guard lock(arrivedMutex_);
            arrived_.push_back({g, id, a});
            if (!std::exchange(takeQueued_, true))
                QMetaObject::invokeMethod(this, &WorkbenchWindow::takeArrived,
                                          Qt::QueuedConnection);
        },
        [this](std::uint64_t g, int done, int all) {
            const std::lock_guard lock(arrivedMutex_);
            // Only the latest progress is kept, and it is shown by the same queued call.
            progressArrived_ = Progress{g, done, all};
            if (!std::exchange(takeQueued_, true))
                QMetaObject::invokeMethod(this, &WorkbenchWindow::takeArrived,
                                          Qt::QueuedConnection);
        });
    // The progress bar shows only when more than one row is computed.
    progress_->setRange(0, total);
    progress_->setValue(0);
    progress_->setVisible(total > 1);
    showStatus(tr("Recalculare: 0 din %1").arg(total));
    updateActions();
}

void WorkbenchWindow::takeArrived() {
    std::vector<Arrived> arrived;
    std::optional<Progress> progress;
    {
        const std::lock_guard lock(arrivedMutex_);
        // With few enough waiting, all of them are taken and takeQueued_ is cleared under the
        // lock, so the next arrival queues a new call.
        if (arrived_.size() <= kMaxResultsPerPass) {
            arrived.swap(arrived_);
            takeQueued_ = false;
        } else {
            // A bounded batch: the rest on the next pass, after what else waits.
            const auto rest = arrived_.end() - static_cast<std::ptrdiff_t>(kMaxResultsPerPass);
            // With more waiting, the last kMaxResultsPerPass are taken and another pass is queued
            // while takeQueued_ stays true. With a limit of 100 and 250 waiting, this pass takes
            // 100 and later passes take the rest.
            arrived.assign(std::make_move_iterator(rest), std::make_move_iterator(arrived_.end()));
            arrived_.erase(rest, arrived_.end());
            QMetaObject::invokeMethod(this, &WorkbenchWindow::takeArrived, Qt::QueuedConnection);
        }
        // The progress is taken on every pass, batched or not.
        progress = std::exchange(progressArrived_, std::nullopt);
    }
    // largestBatch_ records the largest batch taken in one pass.
    largestBatch_ = std::max(largestBatch_, static_cast<int>(arrived.size()));
    // Only the newest recalculation's: a newer one holds the other rows.
    std::vector<std::pair<std::uint64_t, RowAnalysis>> results;
    results.reserve(arrived.size());
    const int current = currentRow();
    const std::uint64_t currentId = current >= 0 ? model_->row(current).id : 0;
    bool currentArrived = false;
    for (Arrived& a : arrived) {
        // A result from an older generation belongs to a run that was replaced; the newer run
        // computes those rows again.
        if (a.generation != generation_) continue;
        currentArrived = currentArrived || a.id == currentId;
        results.emplace_back(a.id, std::move(a.analysis));
    }
    if (!results.empty()) model_->setAnalyses(results);
    // The chart is redrawn only when the current row's own result arrived.
    if (currentArrived) updateChart();
    if (!model_->anyStale()) {
        // A pass that brought nothing of the current run does not announce completion a second
        // time.
        if (!results.empty()) {
            progress_->setVisible(false);
            showStatus(tr("Actualizat: %1 randuri").arg(model_->rowCount()));
            updateActions();
            emit recalculated();
        }
        return;
    }
    // Progress from a replaced run is ignored.
    if (progress && progress->generation == generation_) {
        progress_->setRange(0, progress->total);
        progress_->setValue(progress->done);
        showStatus(tr("Recalculare: %1 din %2").arg(progress->done).arg(progress->total));
    }
}

void WorkbenchWindow::settingsChanged() {
    // showSettings sets this flag while it fills the boxes, so its own changes make no undo step.
    if (showingSettings_) return;
    const Settings before = settings_;
    const Settings after = shownSettings();
    // No change against the baseline, for example a value rounded back to what it was.
    if (after == before) return;
    settings_ = after;
    // What the widget changed, into the session's power, SWR target and
    // ratings; a rating's value while it is off changes none of them.
    struct Values {
        double powerW;
        double swrTarget;
        Ratings ratings;
        bool operator==(const Values&) const = default;
    };
    const Values was{session_.powerW(), session_.swrTarget(), session_.ratings()};
    Values now = was;
    if (after.powerW != before.powerW) now.powerW = after.powerW;
    if (after.swrTarget != before.swrTarget) now.swrTarget = after.swrTarget;
    // Settings::ratings leaves out unchecked ratings. A value changed in an unchecked box
    // therefore leaves the ratings equal, and `now` stays `was`; only the baseline moves.
    if (!(after.ratings() == before.ratings())) now.ratings = after.ratings();
    if (now == was) return;
    // A run of changes of one box (its arrows held) is undone at once.
    Settings powerOnly = before;
    powerOnly.powerW = after.powerW;
    Settings targetOnly = before;
    targetOnly.swrTarget = after.swrTarget;
    Settings valuesOnly = before;
    valuesOnly.c1Volts = after.c1Volts;
    valuesOnly.c2Volts = after.c2Volts;
    valuesOnly.coilAmps = after.coilAmps;
    // A change of power alone gets merge id 1, of the rating values alone (the check boxes
    // unchanged) 2, and of the SWR target alone 3. Within 1.5 s, a run of such steps merges into
    // one.
    const int merge = after == powerOnly    ? 1
                      : after == valuesOnly ? 2
                      : after == targetOnly ? 3
                                            : -1;
    // Pushing the step runs its redo, which sets all three session values; the session's signals
    // then show them through showSessionSettings.
    auto apply = [this](const Values& v) {
        session_.setPower(v.powerW);
        session_.setSwrTarget(v.swrTarget);
        session_.setRatings(v.ratings);
    };
    pushStep(
        now.powerW != was.powerW         ? tr("Puterea")
        : now.swrTarget != was.swrTarget ? tr("SWR-ul tinta")
                                         : tr("Valorile nominale"),
        [apply, now] { apply(now); }, [apply, was] { apply(was); }, merge);
}

WorkbenchWindow::Settings WorkbenchWindow::shownSettings() const {
    Settings s;
    s.powerW = power_->value();
    s.swrTarget = swrTarget_->value();
    s.rateC1 = rateC1_->isChecked();
    s.rateC2 = rateC2_->isChecked();
    s.rateCoils = rateCoils_->isChecked();
    s.c1Volts = c1Volts_->value();
    s.c2Volts = c2Volts_->value();
    s.coilAmps = coilAmps_->value();
    return s;
}

void WorkbenchWindow::showSettings(const Settings& settings) {
    {
        // The rollback restores showingSettings_ at the end of this block, after every box is set.
        const QScopedValueRollback quiet(showingSettings_, true);
        power_->setValue(settings.powerW);
        swrTarget_->setValue(settings.swrTarget);
        rateC1_->setChecked(settings.rateC1);
        rateC2_->setChecked(settings.rateC2);
        rateCoils_->setChecked(settings.rateCoils);
        c1Volts_->setValue(settings.c1Volts);
        c2Volts_->setValue(settings.c2Volts);
        coilAmps_->setValue(settings.coilAmps);
    }
    c1Volts_->setEnabled(settings.rateC1);
    c2Volts_->setEnabled(settings.rateC2);
    coilAmps_->setEnabled(settings.rateCoils);
    // What the boxes hold (they round to their decimals); the figures are
    // the session's.
    settings_ = shownSettings();
    // The figures use the session's exact values, not the boxes' rounded ones. A power of 100.04 W
    // shows as 100.0 W with one decimal, but the model gets 100.04.
    const double swr = session_.swrTarget();
    model_->setPower(session_.powerW());
    model_->setSwrTarget(swr);
    // The SWR target is passed to the link bar and the map only when it differs from either one's
    // present target.
    if (swr != link_->swrTarget() || swr != coverage_->swrTarget()) {
        link_->setSwrTarget(swr);
        coverage_->setSwrTarget(swr);
    }
    model_->setRatings(session_.ratings());
    // A new power, target or rating changes the figures the current point is made of.
    updateCurrentPoint();
}

int WorkbenchWindow::currentRow() const {
    const QModelIndex i = table_->currentIndex();
    return i.isValid() ? i.row() : -1;
}

std::vector<int> WorkbenchWindow::selectedRows() const {
    std::vector<int> rows;
    // selectedRows lists only rows whose every cell is selected. When there are none, the current
    // row stands in.
    for (const QModelIndex& i : table_->selectionModel()->selectedRows()) rows.push_back(i.row());
    if (rows.empty() && currentRow() >= 0) rows.push_back(currentRow());
    return rows;
}

void WorkbenchWindow::selectionChanged() {
    updateChart();
    updateActions();
    followSelectedFrequency(true);
}

// With `always` false, feedPanes moves the map only when the current row's frequency changed. A
// frequency typed into the box therefore stays until another row is selected, which calls this
// with `always` true.
void WorkbenchWindow::followSelectedFrequency(bool always) {
    const int r = currentRow();
    if (r < 0) return;
    const double f = model_->row(r).load.frequencyMhz;
    if (!always && f == followedMhz_) return;
    followedMhz_ = f;
    mapFrequencyMhz_ = f;
    // The box shows it rounded; the map takes the row's own value, so that
    // the row's load is marked on it.
    const QSignalBlocker quiet(mapFrequency_);
    // The blocker stops the box's signal, which would otherwise feed the map its rounded value.
    mapFrequency_->setValue(f);
    feedCoverage();
}

void WorkbenchWindow::feedPanes() {
    // A closed window seeks nothing; it catches up when it shows again.
    if (!design_ || !isVisible()) return;
    // The link suggestion: every row whose impedance at the tuner is known.
    std::vector<LinkLoad> loads;
    std::vector<std::uint64_t> ids;
    std::vector<std::uint64_t> without;
    for (int r = 0; r < model_->rowCount(); ++r) {
        const LoadTableModel::Row& row = model_->row(r);
        // Only rows with a known impedance at the tuner take part. linkIds_ keeps their ids in the
        // same order, so the suggestion's rows can be matched back to the table.
        if (const auto z = impedanceSeenByTuner(row.load)) {
            loads.push_back(
                {row.load.frequencyMhz, z->real(), z->imag(), antennaOf(row.load), row.load.turns});
            ids.push_back(row.id);
        } else {
            without.push_back(row.id);
        }
    }
    linkIds_ = std::move(ids);
    link_->setInputs(*design_, std::move(loads));
    // While the bar computes, the link turns are marked stale until suggestionReady arrives. An
    // idle bar's suggestion is written again, because the rows' ids may have changed.
    if (link_->busy()) {
        model_->markLinkTurnsStale();
    } else {
        linkSuggestionArrived();  // the same loads: the ids may be new
    }
    // Rows without an impedance get an empty link turns cell.
    for (const std::uint64_t id : without) model_->setLinkTurns(id, {});

    followSelectedFrequency(false);
    feedCoverage();
}

void WorkbenchWindow::feedCoverage() {
    // The map is fed only when a design is known, the window is visible and the map's tab is
    // current; showing the tab calls this again.
    if (!design_ || !isVisible() || tabs_->currentWidget() != coverageTab_) return;
    std::vector<CoverageLoadPoint> points;
    for (int r = 0; r < model_->rowCount(); ++r) {
        const LoadSpec& l = model_->row(r).load;
        if (const auto z = impedanceSeenByTuner(l))
            points.push_back(
                {QString::fromStdString(l.name), l.frequencyMhz, z->real(), z->imag()});
    }
    coverage_->setLoadPoints(std::move(points));
    coverage_->setInputs(*design_, mapFrequencyMhz_);
}

void WorkbenchWindow::linkSuggestionArrived() {
    const LinkSuggestion& s = link_->suggestion();
    // A suggestion is written only when it is finished and has one row for each id sent. A stale
    // or half-finished one is ignored.
    if (link_->busy() || s.status != CoverageStatus::Done || s.rows.size() != linkIds_.size())
        return;
    std::vector<std::pair<std::uint64_t, std::string>> turns;
    turns.reserve(linkIds_.size());
    for (std::size_t k = 0; k < linkIds_.size(); ++k)
        turns.emplace_back(linkIds_[k], linkTurnsText(s.rows[k]));
    model_->setLinkTurns(turns);
}

void WorkbenchWindow::applyLinkTurns(int n4) {
    const EntrySpec* turns = entryNamed("turnsL4");
    // No entry named "turnsL4", or a count of zero or less, does nothing.
    if (turns == nullptr || n4 <= 0) return;
    // A row whose switch position holds more link turns than the new link
    // keeps its place: its link is brought down to n4 in the same step.
    const std::vector<LoadSpec> before = session_.loads();
    std::vector<LoadSpec> after = before;
    int clamped = 0;
    // Index 3 of a switch position holds L4's turns. With n4 = 3, a row at 5 turns on L4 is
    // brought down to 3 and counted.
    for (LoadSpec& l : after)
        if (l.turns && (*l.turns)[3] > n4) {
            (*l.turns)[3] = n4;
            ++clamped;
        }
    // No row over the new count: only the main window's entry changes.
    if (clamped == 0) {
        applyEntries(tr("Aplica n4"), {{turns->edit, QString::number(n4)}});
        showStatus(tr("Aplicat in fereastra principala: n4 = %1").arg(n4));
        return;
    }
    const std::vector<EntryChange> changes = {{turns->edit, QString::number(n4)}};
    applyEntriesAndLoads(tr("Aplica n4"), changes, before, after);
    showStatus(tr("Aplicat in fereastra principala: n4 = %1; %2 randuri comutate pe legatura au "
                  "acum n4 = %1")
                   .arg(n4)
                   .arg(clamped));
}

void WorkbenchWindow::updateActions() {
    const bool rows = model_->rowCount() > 0;
    const bool current = currentRow() >= 0;
    // Copy and export need every row's figures for the present design, so what leaves the window
    // matches the entries.
    const bool ready = rows && !model_->anyStale() && design_.has_value();
    copy_->setEnabled(ready);
    export_->setEnabled(ready);
    apply_->setEnabled(current);
    // These four buttons act on the current row, so they are off without one.
    for (const char* name : {"duplicateRow", "removeRows", "moveUp", "moveDown"})
        if (auto* b = findChild<QPushButton*>(QString::fromLatin1(name))) b->setEnabled(current);
}

void WorkbenchWindow::updateChart() {
    const int r = currentRow();
    if (r < 0) {
        chart_->clear(tr("Alegeti un rand"));
        return;
    }
    const LoadTableModel::Row& row = model_->row(r);
    // A stale row keeps the previous curve. takeArrived calls this again when the row's result
    // arrives.
    if (row.stale) return;  // its curve follows with its figures
    if (!design_ || !row.analysis || !row.analysis->ok() || !row.analysis->match) {
        chart_->clear(tr("Randul nu are cifre"));
        return;
    }
    // The curve is worked out around the row at the matched C1 and C2.
    const SwrCurve curve =
        swrOverFrequency(*design_, row.load, row.analysis->match->c1, row.analysis->match->c2);
    chart_->setCurve(curve, QString::fromStdString(row.load.name), row.load.line.has_value());
}

namespace {

// One change of the band analysis on the undo stack: `redo` makes it, when
// it is pushed too, and `undo` takes it back. Changes of one box that follow
// each other within a moment (its arrows held) merge into one.
class Step : public QUndoCommand {
  public:
    // at_ is the time of the latest change merged into this step; the 1.5 s window is measured
    // from it.
    Step(const QString& text, std::function<void()> redo, std::function<void()> undo, int mergeId)
        : QUndoCommand(text),
          redo_(std::move(redo)),
          undo_(std::move(undo)),
          mergeId_(mergeId),
          at_(std::chrono::steady_clock::now()) {}

    void redo() override { redo_(); }
    void undo() override { undo_(); }
    // QUndoStack never merges a command whose id is -1, so a step pushed with -1 always stands
    // alone.
    int id() const override { return mergeId_; }
    bool mergeWith(const QUndoCommand* other) override {
        // QUndoStack offers only a command with the same id. Ids of 0 and above are used only by
        // Step, which makes the cast hold.
        const auto* next = static_cast<const Step*>(other);
        if (next->at_ - at_ > std::chrono::milliseconds(1500)) return false;
        // The merged step keeps its own undo (the state before the run) and takes the newer redo
        // (the state after it). Moving at_ forward lets a held arrow keep merging.
        redo_ = next->redo_;
        at_ = next->at_;
        return true;
    }

  private:
    std::function<void()> redo_;
    std::function<void()> undo_;
    int mergeId_;
    std::chrono::steady_clock::time_point at_;
};

}  // namespace

void WorkbenchWindow::pushStep(const QString& text, std::function<void()> redo,
                               std::function<void()> undo, int mergeId) {
    // QUndoStack::push runs the new step's redo at once, so every change takes effect through its
    // step.
    undoStack().push(new Step(text, std::move(redo), std::move(undo), mergeId));
}

void WorkbenchWindow::selectRowIfAny(int row) {
    if (model_->rowCount() == 0) return;
    // The row is clamped into the table, so -1 selects the first row and a row past the end
    // selects the last. An empty table selects nothing.
    table_->selectRow(std::clamp(row, 0, model_->rowCount() - 1));
}

void WorkbenchWindow::editLoad(int row, const LoadSpec& load) {
    // The load before the edit is copied now, before the push runs the redo.
    const LoadSpec before = session_.loads()[static_cast<std::size_t>(row)];
    pushStep(
        tr("Editare"), [this, row, load] { session_.setLoad(row, load); },
        [this, row, before] {
            session_.setLoad(row, before);
            selectRowIfAny(row);
        });
}

void WorkbenchWindow::insertRows(const QString& text, int at, std::vector<LoadSpec> loads) {
    if (loads.empty()) return;
    const int count = static_cast<int>(loads.size());
    pushStep(
        text,
        [this, at, loads = std::move(loads)] {
            session_.insertLoads(at, loads);
            selectRowIfAny(at);
        },
        [this, at, count] {
            std::vector<int> rows(static_cast<std::size_t>(count));
            std::iota(rows.begin(), rows.end(), at);
            session_.removeLoads(rows);
            selectRowIfAny(at - 1);
        });
}

void WorkbenchWindow::applyEntriesAndLoads(const QString& text,
                                           const std::vector<EntryChange>& changes,
                                           const std::vector<LoadSpec>& before,
                                           const std::vector<LoadSpec>& after) {
    DesignSession::EntriesShown entriesBefore = session_.entriesBefore(changes);
    // Only the rows that differ are set, so that the others keep their figures.
    auto showLoads = [this](const std::vector<LoadSpec>& loads) {
        // Only rows that differ are set, up to the shorter of the two lists. Redo sets the loads
        // before the entries, and undo restores them in the same order.
        const int rows = static_cast<int>(session_.loads().size());
        for (int r = 0; r < rows && r < static_cast<int>(loads.size()); ++r)
            if (!(session_.loads()[static_cast<std::size_t>(r)] ==
                  loads[static_cast<std::size_t>(r)]))
                session_.setLoad(r, loads[static_cast<std::size_t>(r)]);
    };
    pushStep(
        text,
        [this, changes, after, showLoads] {
            showLoads(after);
            session_.applyEntries(changes);
        },
        [this, entriesBefore, before, showLoads] {
            showLoads(before);
            session_.restoreEntries(entriesBefore);
        });
}

void WorkbenchWindow::applyEntries(const QString& text, std::vector<EntryChange> changes) {
    // The entries' texts and the row on show are captured before the change, for the undo.
    DesignSession::EntriesShown before = session_.entriesBefore(changes);
    // The main window's entries take the texts and run (a row on show ends);
    // undone, they take their former texts, the row on show before too, and
    // run again.
    pushStep(
        text, [this, changes = std::move(changes)] { session_.applyEntries(changes); },
        [this, before = std::move(before)] { session_.restoreEntries(before); });
}

void WorkbenchWindow::addRow() {
    const int r = currentRow();
    LoadSpec l;
    // A new row copies the current row's load under a new name. Without a current row, it takes
    // the design's frequency and antenna R and X.
    if (r >= 0) {
        l = model_->row(r).load;
        l.name.clear();
    } else {
        QString why;
        const TunerDesign d = readDesign(why).value_or(defaultDesign());
        l.frequencyMhz = d.frequencyMhz;
        l.antennaR = d.antennaR;
        l.antennaX = d.antennaX;
    }
    // The name numbers the row after the present count, so with four rows it is named as the
    // fifth.
    l.name = tr("Sarcina %1").arg(model_->rowCount() + 1).toStdString();
    if (!roomFor(1, tr("Adauga"))) return;
    // The row goes after the current one, or at the end.
    insertRows(tr("Adauga"), r >= 0 ? r + 1 : model_->rowCount(), {l});
}

void WorkbenchWindow::duplicateRow() {
    const int r = currentRow();
    if (r < 0 || !roomFor(1, tr("Duplica"))) return;
    pushStep(
        tr("Duplica"),
        [this, r] {
            // The load is copied when the step runs, so a redo after other changes copies whatever
            // row r then holds.
            const LoadSpec copy = session_.loads()[static_cast<std::size_t>(r)];
            duplicating_ = true;
            session_.insertLoads(r + 1, {copy});
            duplicating_ = false;
            selectRowIfAny(r + 1);
        },
        [this, r] {
            session_.removeLoads({r + 1});
            selectRowIfAny(r);
        });
}

void WorkbenchWindow::removeRows() {
    std::vector<int> rows = selectedRows();
    if (rows.empty()) return;
    // Sorted and without duplicates. The rows taken away are copied with their figures for the
    // undo.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::vector<LoadTableModel::Row> removed = model_->rowsAt(rows);
    pushStep(
        tr("Sterge"),
        [this, rows] {
            session_.removeLoads(rows);
            selectRowIfAny(rows.front());
            updateChart();
        },
        [this, rows, removed = std::move(removed)] {
            std::vector<LoadSpec> loads;
            for (const LoadTableModel::Row& row : removed) loads.push_back(row.load);
            // Valid only during restoreLoads. The session's loadsRestored signal reaches
            // showRestoredLoads within this call, because both live on this thread.
            restoring_ = &removed;  // the figures they showed, greyed until new ones arrive
            session_.restoreLoads(rows, loads);
            restoring_ = nullptr;
            selectRowIfAny(rows.front());
        });
}

void WorkbenchWindow::moveUp() {
    const int r = currentRow();
    // The first row cannot move up.
    if (r <= 0) return;
    pushStep(
        tr("Sus"),
        [this, r] {
            session_.moveLoad(r, r - 1);
            selectRowIfAny(r - 1);
        },
        [this, r] {
            session_.moveLoad(r - 1, r);
            selectRowIfAny(r);
        });
}

void WorkbenchWindow::moveDown() {
    const int r = currentRow();
    // The last row cannot move down.
    if (r < 0 || r + 1 >= model_->rowCount()) return;
    pushStep(
        tr("Jos"),
        [this, r] {
            session_.moveLoad(r, r + 1);
            selectRowIfAny(r + 1);
        },
        [this, r] {
            session_.moveLoad(r + 1, r);
            selectRowIfAny(r);
        });
}

bool WorkbenchWindow::roomFor(int added, const QString& title) {
    const int now = model_->rowCount();
    // Adding is allowed while the total stays at or below kMaxLoads. Otherwise the message gives
    // the counts, and the table is left unchanged.
    if (now + added <= static_cast<int>(kMaxLoads)) return true;
    message(title, tr("Tabelul are %1 randuri: cu inca %2 ar avea %3, peste cele %4 pe care le "
                      "poate avea un proiect (randul %5 nu mai incape). Tabelul ramane cum era.")
                       .arg(now)
                       .arg(added)
                       .arg(now + added)
                       .arg(kMaxLoads)
                       .arg(kMaxLoads + 1));
    return false;
}

// One value, as a single cell's copy gives it: no tab, one line.
std::optional<QString> WorkbenchWindow::singleCell(const QString& text) {
    QString value = text;
    while (value.endsWith(QLatin1Char('\n')) || value.endsWith(QLatin1Char('\r'))) value.chop(1);
    if (value.contains(QLatin1Char('\t')) || value.contains(QLatin1Char('\n')) ||
        value.contains(QLatin1Char('\r')))
        return std::nullopt;
    return value;
}

bool WorkbenchWindow::fillCells(const QString& value) {
    const QModelIndex current = table_->currentIndex();
    const int column = current.isValid() ? current.column() : -1;
    // Only the load columns before the figures can be filled. False sends the paste on to be read
    // as rows.
    if (column < 0 || column >= LoadTableModel::kFirstFigure) return false;
    std::vector<int> rows = selectedRows();
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty()) return false;
    // Every cell takes the value, or none does.
    std::vector<std::pair<int, LoadSpec>> after, before;
    for (const int r : rows) {
        QString why;
        // One refused value cancels the whole fill: the reason is shown and true is returned, so
        // the text is not also pasted as rows.
        const std::optional<LoadSpec> l = model_->editedLoad(r, column, value, why);
        if (!l) {
            if (!why.endsWith(QLatin1Char('.'))) why += QLatin1Char('.');
            message(tr("Lipire"), tr("%1 Niciun rand nu s-a schimbat.").arg(why));
            return true;
        }
        const LoadSpec& was = session_.loads()[static_cast<std::size_t>(r)];
        // Rows already holding the value make no change, but they still count in the status as
        // filled.
        if (*l == was) continue;
        after.emplace_back(r, *l);
        before.emplace_back(r, was);
    }
    const int filled = static_cast<int>(rows.size());
    if (!after.empty()) {
        pushStep(
            tr("Completare"),
            [this, after] {
                for (const auto& [r, l] : after) session_.setLoad(r, l);
            },
            [this, before] {
                for (const auto& [r, l] : before) session_.setLoad(r, l);
            });
    }
    showStatus(tr("Completate: %1 celule").arg(filled));
    return true;
}

void WorkbenchWindow::pasteRows() {
    const QString text = QApplication::clipboard()->text();
    // A single value pasted onto cells fills them, as in a spreadsheet.
    if (const std::optional<QString> value = singleCell(text))
        if (fillCells(*value)) return;
    // The pasted text must read as whole rows; on any read error nothing is inserted.
    const ReadResult read = readPastedRows(text.toStdString());
    if (!read.ok()) {
        message(tr("Lipire"), tr("Textul lipit: %1").arg(readErrorShown(read.error)));
        return;
    }
    const int count = static_cast<int>(read.rows.size());
    if (!roomFor(count, tr("Lipire"))) return;
    std::vector<LoadSpec> rows = read.rows;
    // A switch position holds only within the winding.
    std::optional<TunerDesign> winding;
    bool windingRead = false;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        if (!rows[k].turns) continue;
        // The winding is read once, and only when some pasted row has a switch position.
        if (!std::exchange(windingRead, true)) {
            QString why;
            winding = readDesign(why);
        }
        for (std::size_t c = 0; c < 5; ++c) {
            // Each coil's switched turns must fit within the winding's. When the entries cannot be
            // read, any switch position refuses the whole paste.
            if (winding && (*rows[k].turns)[c] <= winding->coils[c].turns) continue;
            message(tr("Lipire"),
                    winding
                        ? tr("Textul lipit: randul %1 de date: L%2: %3 spire comutate, peste "
                             "cele %4 ale bobinajului")
                              .arg(k + 1)
                              .arg(c + 1)
                              .arg(QString::fromStdString(plainNumberText((*rows[k].turns)[c])),
                                   QString::fromStdString(plainNumberText(winding->coils[c].turns)))
                        : tr("Textul lipit are pozitii ale comutatorului, dar intrarile "
                             "ferestrei principale nu se pot citi: bobinajul nu este cunoscut"));
            return;
        }
        // The copy gives a row on the whole winding the winding's own turns:
        // it comes back on the whole winding, as it was copied.
        bool whole = true;
        // Past the check above, the winding is known. A position equal to the whole winding, for
        // example 10 8 6 4 2 on a winding of 10 8 6 4 2, is pasted as no switch position.
        for (std::size_t c = 0; c < 5; ++c)
            whole = whole && (*rows[k].turns)[c] == winding->coils[c].turns;
        if (whole) rows[k].turns.reset();
    }
    // Pasted rows go after the current row, or at the end.
    const int at = currentRow() >= 0 ? currentRow() + 1 : model_->rowCount();
    insertRows(tr("Lipire"), at, std::move(rows));
    QString status = tr("Lipite: %1 randuri").arg(count);
    if (!read.ignored.empty()) {
        QStringList names;
        for (const IgnoredColumn& c : read.ignored)
            names << (c.header.empty()
                          ? tr("coloana %1").arg(c.column)
                          : QStringLiteral("\"%1\"").arg(QString::fromStdString(c.header)));
        // Columns the reader could not place are named in the status: by header when they have
        // one, by number otherwise.
        status += tr("; coloane necunoscute, necitite: %1").arg(names.join(QStringLiteral(", ")));
    }
    showStatus(status);
}

void WorkbenchWindow::importFile() {
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Importa sarcini"), QString(),
        tr("Analizor sau Touchstone (*.csv *.txt *.s1p);;Toate fisierele (*)"));
    // A cancelled dialog gives an empty path, and nothing is imported.
    if (!path.isEmpty()) importFrom(path);
}

bool WorkbenchWindow::importFrom(const QString& path) {
    // The file name alone, for the messages.
    const QString name = QFileInfo(path).fileName();
    // The core's reader: what is not a regular file (a pipe, a device) is
    // refused unopened, so the window never waits on one.
    const ReadResult read = readLoadFile(QFile::encodeName(path).toStdString());
    if (!read.ok()) {
        message(tr("Import"), tr("%1: %2").arg(name, readErrorShown(read.error)));
        return false;
    }
    // Imported rows always go at the end of the table.
    if (!roomFor(static_cast<int>(read.rows.size()), tr("Import"))) return false;
    insertRows(tr("Import"), model_->rowCount(), read.rows);
    showStatus(tr("Importate din %1: %2 randuri").arg(name).arg(read.rows.size()));
    return true;
}

void WorkbenchWindow::copyTable() {
    // Guarded by the button's state, so the table is copied only when its figures are up to date.
    if (!copy_->isEnabled()) return;
    QApplication::clipboard()->setText(QString::fromStdString(model_->tableText('\t')));
    showStatus(tr("Tabelul a fost copiat"));
}

void WorkbenchWindow::exportCsv() {
    QFileDialog dialog(this, tr("Exporta CSV"), QString(), tr("CSV (*.csv)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));  // the dialog asks before replacing it
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    exportCsvTo(dialog.selectedFiles().constFirst());
}

bool WorkbenchWindow::exportCsvTo(const QString& given) {
    // Guarded like the button, so a direct call also needs every row's figures.
    if (!export_->isEnabled()) return false;
    // A name without an extension is a CSV file's.
    QString path = given;
    // "bands" becomes "bands.csv", while "bands.txt" is kept as typed.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".csv");
    const std::string text = model_->tableText(',');
    // saveWholeFile returns a reason on failure, and nothing on success.
    if (const std::optional<QString> why =
            saveWholeFile(path, QByteArrayView(text.data(), static_cast<qsizetype>(text.size())))) {
        message(tr("Export"),
                tr("%1: nu se poate scrie (%2)").arg(QFileInfo(path).fileName(), *why));
        return false;
    }
    showStatus(tr("Exportat in %1").arg(QFileInfo(path).fileName()));
    return true;
}

void WorkbenchWindow::applySelected() {
    const int r = currentRow();
    if (r < 0) return;
    const LoadSpec& l = model_->row(r).load;
    QString why;
    const std::optional<DesignSession::RowShow> show =
        DesignSession::rowShow(session_.entryTexts(), l, r, why);
    if (!show) {
        message(tr("Aplica"), why);
        return;
    }
    // The main window shows the row's circuit: its frequency and antenna at
    // the tuner, and the turns in circuit at its switch position in place of
    // the winding, which the design keeps. Undone, the entries and the row
    // on show before come back.
    std::vector<EntryChange> written = show->changes;
    // The row's circuit entries are captured too, so the undo restores every entry that showRow
    // writes.
    written.insert(written.end(), show->row.circuit.begin(), show->row.circuit.end());
    DesignSession::EntriesShown before = session_.entriesBefore(written);
    const QString name = QString::fromStdString(l.name);
    pushStep(
        tr("Aplica"), [this, show = *show] { session_.showRow(show.changes, show.row); },
        [this, before = std::move(before)] { session_.restoreEntries(before); });
    showStatus(tr("Aplicat in fereastra principala: %1").arg(name));
}

}  // namespace tuner
