/*
 * Lets the user set a turn range, a step and a tapped flag for each of five coils, runs a design
 * search in the background, and shows its results. The edits are kept in space_ and reported
 * through spaceEdited. start gets a document from source_, checks it, and runs searchDesigns on
 * the worker. Interim fronts come back through the posted frontArrived, and the final result comes
 * through resultArrived. found_ keeps the designs in search order, shownOrder_ maps each shown row
 * to its index in found_, and designs_ is that reordered copy, which the designs table, the row
 * table and the chart all index the same way. Apply emits the selected design only after a search
 * has finished or been stopped.
 */
#include "app/bands/design_search_pane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <stop_token>
#include <utility>

#include "app/bands/load_table_model.h"
#include "app/bands/swr_chart.h"
#include "app/support/qt_translator.h"
#include "wording/wording.h"

namespace tuner {

namespace {

QString fixed(double v, int decimals) {
    // Non-finite figures give an empty cell instead of "nan" or "inf".
    if (!std::isfinite(v)) return {};
    return QString::number(v, 'f', decimals);  // QString::number ignores the locale
}

double highestPeak(const RowFigures& f) {
    double v = kNoFigure;
    for (const double p : f.peakVolts)
        if (std::isfinite(p) && !(p <= v)) v = p;
    return v;
}

QTableWidget* newTable(const QStringList& headers) {
    // The table is created without a parent; the splitter it is added to takes it.
    auto* t = new QTableWidget(0, static_cast<int>(headers.size()));
    t->setHorizontalHeaderLabels(headers);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With single selection, selectedDesign can read the top row of the first range.
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->setVisible(false);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    t->setMinimumSize(120, 60);
    return t;
}

void setCell(QTableWidget* t, int row, int column, const QString& text, bool number = true) {
    auto* item = new QTableWidgetItem(text);
    // Numbers are right-aligned so their digits line up; text is left-aligned.
    item->setTextAlignment(number ? (Qt::AlignRight | Qt::AlignVCenter)
                                  : (Qt::AlignLeft | Qt::AlignVCenter));
    t->setItem(row, column, item);
}

}  // namespace

// ---------------------------------------------------------------------------
// The chart.

DesignFrontChart::DesignFrontChart(QWidget* parent) : QWidget(parent) {
    // Only presses are handled, so there is no need to track moves.
    setMouseTracking(false);
}

void DesignFrontChart::setPoints(std::vector<Point> points) {
    points_ = std::move(points);
    // Old indices no longer refer to the new points, so the selection is cleared.
    selected_ = -1;
    update();
}

void DesignFrontChart::setSelected(int index) {
    // An index outside the points clears the selection instead of marking nothing valid.
    selected_ = index >= 0 && index < static_cast<int>(points_.size()) ? index : -1;
    update();
}

void DesignFrontChart::setCurrent(std::optional<Point> current) {
    current_ = current;
    update();
}

QRectF DesignFrontChart::plotArea() const {
    const int h = fontMetrics().height();
    // The margins are measured in font heights: the left margin holds the efficiency labels, and
    // the bottom holds the voltage labels and the axis title. With h = 16 on a 400 by 300 widget,
    // the area runs from (104, 24) to (384, 252).
    return QRectF(QPointF(6.5 * h, 1.5 * h), QPointF(width() - 1.0 * h, height() - 3.0 * h));
}

QPointF DesignFrontChart::place(const Point& p) const {
    const QRectF a = plotArea();
    // Uses the ranges stored by the last paint, so hit-testing in mousePressEvent matches what was
    // drawn.
    const double x = a.left() + (p.peakV - vLo_) / (vHi_ - vLo_) * a.width();
    const double y = a.bottom() - (p.efficiencyPct - eLo_) / (eHi_ - eLo_) * a.height();
    return {x, y};
}

void DesignFrontChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().base());
    const QRectF area = plotArea();
    // Too small to draw: the stored ranges are left as they were.
    if (area.width() < 20 || area.height() < 20) return;

    std::vector<Point> all = points_;
    // The current design is included, so the axes also cover its diamond.
    if (current_) all.push_back(*current_);
    double vLo = 0, vHi = 0, eLo = 0, eHi = 0;
    bool any = false;
    for (const Point& p : all) {
        if (!std::isfinite(p.peakV) || !std::isfinite(p.efficiencyPct)) continue;
        if (!any) {
            vLo = vHi = p.peakV;
            eLo = eHi = p.efficiencyPct;
            any = true;
        }
        vLo = std::min(vLo, p.peakV);
        vHi = std::max(vHi, p.peakV);
        eLo = std::min(eLo, p.efficiencyPct);
        eHi = std::max(eHi, p.efficiencyPct);
    }
    if (!any) {
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(rect(), Qt::AlignCenter, tr("Niciun proiect de aratat"));
        return;
    }
    // Some room around the points, and a range where they all coincide.
    const double vPad = std::max((vHi - vLo) * 0.08, std::max(1.0, vHi * 0.05));
    const double ePad = std::max((eHi - eLo) * 0.08, 0.5);
    vLo_ = std::max(0.0, vLo - vPad);
    vHi_ = vHi + vPad;
    eLo_ = std::max(0.0, eLo - ePad);
    eHi_ = std::min(100.0, eHi + ePad);
    // Guards place() against a zero or negative span. An efficiency of 101 gives eLo_ = 100.5 and
    // eHi_ = 100, so eHi_ becomes 101.5.
    if (!(eHi_ > eLo_)) eHi_ = eLo_ + 1.0;

    const QColor text = palette().color(QPalette::Text);
    const QColor grid(220, 220, 220);
    const AxisTicks vTicks = niceTicks(vLo_, vHi_, 6);
    const AxisTicks eTicks = niceTicks(eLo_, eHi_, 6);
    const QFontMetrics fm = fontMetrics();
    for (const double v : vTicks.values) {
        // Only x is wanted here; eLo_ just fills the second coordinate.
        const double x = place({v, eLo_}).x();
        painter.setPen(grid);
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        painter.setPen(text);
        const QString label = QString::number(v, 'f', vTicks.decimals);
        painter.drawText(
            QPointF(x - fm.horizontalAdvance(label) / 2.0, area.bottom() + fm.height()), label);
    }
    for (const double e : eTicks.values) {
        const double y = place({vLo_, e}).y();
        painter.setPen(grid);
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        painter.setPen(text);
        const QString label = QString::number(e, 'f', eTicks.decimals);
        painter.drawText(
            QPointF(area.left() - fm.horizontalAdvance(label) - 4, y + fm.ascent() / 2.0), label);
    }
    painter.setPen(text);
    painter.drawRect(area);
    painter.drawText(
        QRectF(area.left(), area.bottom() + fm.height() * 1.2, area.width(), fm.height() * 1.5),
        Qt::AlignHCenter | Qt::AlignTop, tr("Tensiunea de varf cea mai mare (V)"));
    painter.drawText(QPointF(4, fm.height()), tr("Randamentul cel mai slab (%)"));

    // The circles are indexed like points_, and so like the table rows, which is how selected_
    // picks the red one.
    for (int k = 0; k < static_cast<int>(points_.size()); ++k) {
        const Point& p = points_[static_cast<std::size_t>(k)];
        if (!std::isfinite(p.peakV) || !std::isfinite(p.efficiencyPct)) continue;
        const QPointF at = place(p);
        const bool chosen = k == selected_;
        painter.setPen(QPen(chosen ? QColor(200, 0, 0) : QColor(0, 70, 160), chosen ? 2.5 : 1.0));
        painter.setBrush(chosen ? QColor(255, 120, 120) : QColor(90, 140, 220));
        const double r = chosen ? 6.0 : 4.0;
        painter.drawEllipse(at, r, r);
    }
    // The diamond is never hit-tested, so clicking it selects nothing.
    if (current_ && std::isfinite(current_->peakV) && std::isfinite(current_->efficiencyPct)) {
        const QPointF at = place(*current_);
        QPainterPath diamond;
        diamond.moveTo(at + QPointF(0, -7));
        diamond.lineTo(at + QPointF(7, 0));
        diamond.lineTo(at + QPointF(0, 7));
        diamond.lineTo(at + QPointF(-7, 0));
        diamond.closeSubpath();
        // Over its ratings: red, and said, since the designs the search
        // offers all keep them.
        const bool over = !current_->overRatings.isEmpty();
        painter.setPen(QPen(over ? QColor(190, 0, 0) : QColor(0, 120, 0), 1.5));
        painter.setBrush(over ? QColor(255, 150, 120) : QColor(120, 210, 120));
        painter.drawPath(diamond);
        painter.setPen(over ? QColor(190, 0, 0) : text);
        const QString label =
            over ? tr("proiectul curent, peste limite: %1").arg(current_->overRatings)
                 : tr("proiectul curent");
        // The label is pulled left so it ends at the area's right edge, but never starts before
        // the area's left edge.
        const double x = std::min(at.x() + 9, area.right() - fm.horizontalAdvance(label));
        painter.drawText(QPointF(std::max(area.left(), x), at.y() - 8), label);
    }
}

void DesignFrontChart::mousePressEvent(QMouseEvent* event) {
    int best = -1;
    // Only points closer than 10 pixels count, and the nearest one wins. A non-finite point gives
    // a NaN distance, which never compares less, so it is skipped.
    double bestDistance = 10.0;
    for (int k = 0; k < static_cast<int>(points_.size()); ++k) {
        const QPointF d = place(points_[static_cast<std::size_t>(k)]) - event->position();
        const double distance = std::hypot(d.x(), d.y());
        if (distance < bestDistance) {
            bestDistance = distance;
            best = k;
        }
    }
    if (best >= 0) emit pointClicked(best);
}

// ---------------------------------------------------------------------------
// The pane.

DesignSearchPane::DesignSearchPane(QWidget* parent)
    : QWidget(parent), job_(this, TaskPriority::Background) {
    // Row 0 holds the headers, and rows 1 to 5 hold the coils.
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Bobina")), 0, 0);
    grid->addWidget(new QLabel(tr("De la")), 0, 1);
    grid->addWidget(new QLabel(tr("Pana la")), 0, 2);
    grid->addWidget(new QLabel(tr("Pas")), 0, 3);
    auto* tappedHeader = new QLabel(tr("Comutat"));
    tappedHeader->setToolTip(
        tr("Comutatorul de benzi ia prize pe aceasta bobina, pe fiecare rand"));
    grid->addWidget(tappedHeader, 0, 4);
    for (int k = 0; k < 5; ++k) {
        CoilBoxes& c = coils_[static_cast<std::size_t>(k)];
        auto spin = [](const QString& name) {
            auto* s = new QDoubleSpinBox;
            s->setObjectName(name);
            s->setDecimals(1);
            s->setRange(0.0, 999.0);
            s->setSingleStep(0.5);
            // With keyboard tracking off, valueChanged fires when an edit is committed, not on
            // each keystroke, so readBoxes sees whole numbers.
            s->setKeyboardTracking(false);
            return s;
        };
        c.from = spin(QStringLiteral("searchFrom%1").arg(k + 1));
        c.to = spin(QStringLiteral("searchTo%1").arg(k + 1));
        c.step = new QComboBox;
        c.step->setObjectName(QStringLiteral("searchStep%1").arg(k + 1));
        // The item data is the step as a double; showSpace finds the item by that value.
        c.step->addItem(QStringLiteral("1"), 1.0);
        c.step->addItem(QStringLiteral("0.5"), 0.5);
        c.tapped = new QCheckBox;
        c.tapped->setObjectName(QStringLiteral("searchTapped%1").arg(k + 1));
        grid->addWidget(new QLabel(QStringLiteral("L%1").arg(k + 1)), k + 1, 0);
        grid->addWidget(c.from, k + 1, 1);
        grid->addWidget(c.to, k + 1, 2);
        grid->addWidget(c.step, k + 1, 3);
        grid->addWidget(c.tapped, k + 1, 4, Qt::AlignCenter);
        // Every box leads to readBoxes, which emits only when the space actually differs.
        connect(c.from, &QDoubleSpinBox::valueChanged, this, &DesignSearchPane::readBoxes);
        connect(c.to, &QDoubleSpinBox::valueChanged, this, &DesignSearchPane::readBoxes);
        connect(c.step, &QComboBox::currentIndexChanged, this, &DesignSearchPane::readBoxes);
        connect(c.tapped, &QCheckBox::toggled, this, &DesignSearchPane::readBoxes);
    }

    start_ = new QPushButton(tr("Start"));
    start_->setObjectName(QStringLiteral("searchStart"));
    start_->setToolTip(tr("Cauta bobinajul si prizele care adapteaza cele mai multe antene"));
    stop_ = new QPushButton(tr("Stop"));
    stop_->setObjectName(QStringLiteral("searchStop"));
    apply_ = new QPushButton(tr("Aplica"));
    apply_->setObjectName(QStringLiteral("searchApply"));
    apply_->setToolTip(
        tr("Bobinajul proiectului ales in fereastra principala si prizele lui in randuri"));
    connect(start_, &QPushButton::clicked, this, &DesignSearchPane::start);
    connect(stop_, &QPushButton::clicked, this, &DesignSearchPane::stop);
    connect(apply_, &QPushButton::clicked, this, [this] {
        const int k = selectedDesign();
        // The same conditions as in updateButtons are checked again, since the button's state can
        // lag behind the search.
        if (k >= 0 && (finished_ || stopped_))
            emit applyDesign(designs_[static_cast<std::size_t>(k)]);
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(start_);
    buttons->addWidget(stop_);
    buttons->addWidget(apply_);

    order_ = new QComboBox;
    order_->setObjectName(QStringLiteral("searchOrder"));
    order_->addItem(tr("randamentul minim"));
    order_->addItem(tr("tensiunea maxima"));
    order_->addItem(tr("pozitiile comutatorului"));
    order_->setToolTip(
        tr("Ordinea proiectelor aratate; linia de comanda pastreaza ordinea "
           "dupa randamentul minim"));
    connect(order_, &QComboBox::currentIndexChanged, this, [this] {
        // orderDesigns returns the new row of the design that was selected. showDesigns rebuilds
        // the table, and selectDesign restores the selection.
        const int selected = orderDesigns();
        showDesigns(designs_);
        selectDesign(selected);
    });
    auto* orderRow = new QHBoxLayout;
    orderRow->addWidget(new QLabel(tr("Ordinea:")));
    orderRow->addWidget(order_, 1);

    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("searchProgress"));
    // Per mille, so that finer progress is visible; a finished search sets the bar to 1000.
    progress_->setRange(0, 1000);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    message_ = new QLabel;
    message_->setObjectName(QStringLiteral("searchMessage"));
    message_->setWordWrap(true);
    message_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // The ratings bound the search: say so where its designs are read.
    auto* ratingsNote = new QLabel(
        tr("Limitele puse in analiza pe benzi (tensiunea de varf a lui C1 si C2, curentul "
           "bobinelor) sunt limite ale cautarii: nu se propune niciun proiect care le depaseste. "
           "Proiectul curent peste limite e aratat cu rosu, cu partea si valoarea."));
    ratingsNote->setObjectName(QStringLiteral("searchRatingsNote"));
    ratingsNote->setWordWrap(true);
    auto* left = new QVBoxLayout;
    left->addLayout(grid);
    left->addLayout(buttons);
    left->addLayout(orderRow);
    left->addWidget(progress_);
    left->addWidget(ratingsNote);
    left->addWidget(message_, 1);
    auto* leftPanel = new QWidget;
    leftPanel->setLayout(left);
    leftPanel->setMaximumWidth(360);

    designTable_ =
        newTable({tr("Loc"), tr("Spire n1..n5"), tr("Antene adaptate"), tr("Randament minim (%)"),
                  tr("Uvarf max (V)"), tr("Pozitii comutator")});
    designTable_->setObjectName(QStringLiteral("searchDesigns"));
    rowTable_ = newTable({tr("Nume"), tr("Spire comutate"), tr("Adaptat"), tr("SWR"),
                          tr("Randament (%)"), tr("Uvarf max (V)")});
    rowTable_->setObjectName(QStringLiteral("searchRows"));
    connect(designTable_, &QTableWidget::itemSelectionChanged, this, [this] {
        // The chart, the row table and the buttons all follow the table's selection.
        chart_->setSelected(selectedDesign());
        showRows();
        updateButtons();
    });
    chart_ = new DesignFrontChart;
    chart_->setObjectName(QStringLiteral("searchChart"));
    // Selecting the row fires itemSelectionChanged, which updates the chart and the rows.
    connect(chart_, &DesignFrontChart::pointClicked, this, &DesignSearchPane::selectDesign);

    auto* tables = new QSplitter(Qt::Vertical);
    tables->addWidget(designTable_);
    tables->addWidget(rowTable_);
    tables->setChildrenCollapsible(false);
    auto* right = new QSplitter(Qt::Horizontal);
    right->addWidget(tables);
    right->addWidget(chart_);
    right->setStretchFactor(0, 3);
    right->setStretchFactor(1, 2);
    right->setChildrenCollapsible(false);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(leftPanel);
    layout->addWidget(right, 1);

    // Fills the boxes from the initial space_ without emitting spaceEdited.
    showSpace(space_);
    setMessage(tr("Alegeti domeniile spirelor si apasati Start"), false);
    updateButtons();
}

DesignSearchPane::~DesignSearchPane() {
    cancelRunning();
}

QString DesignSearchPane::messageShown(const SearchMessage& m) {
    return qtText(searchMessageText(QtTranslator(), m));
}

void DesignSearchPane::showSpace(const SearchSpace& space) {
    space_ = space;
    {
        // showingSpace_ stays true for this block only, so the setValue and setChecked signals
        // below do not reach readBoxes.
        const QScopedValueRollback quiet(showingSpace_, true);
        for (std::size_t k = 0; k < 5; ++k) {
            const CoilRange& r = space.coils[k];
            CoilBoxes& c = coils_[k];
            c.from->setValue(r.from);
            c.to->setValue(r.to);
            const int step = c.step->findData(r.step);
            if (step >= 0) {
                c.step->setCurrentIndex(step);
            } else {
                // A step no box offers (a file's): shown as it is, refused at Start.
                c.step->addItem(fixed(r.step, 3), r.step);
                c.step->setCurrentIndex(c.step->count() - 1);
            }
            c.tapped->setChecked(r.tapped);
        }
    }
}

void DesignSearchPane::readBoxes() {
    if (showingSpace_) return;
    SearchSpace after = space_;
    for (std::size_t k = 0; k < 5; ++k) {
        CoilRange& r = after.coils[k];
        const CoilBoxes& c = coils_[k];
        // The boxes round to their decimal: an untouched box keeps its exact value.
        if (c.from->value() != fixed(r.from, 1).toDouble()) r.from = c.from->value();
        if (c.to->value() != fixed(r.to, 1).toDouble()) r.to = c.to->value();
        r.step = c.step->currentData().toDouble();
        r.tapped = c.tapped->isChecked();
    }
    // No change means no signal, and this also covers signals fired while a box holds its own
    // value.
    if (after == space_) return;
    const SearchSpace before = space_;
    space_ = after;
    // space_ is updated before the signal, so listeners that read the pane see the new space.
    emit spaceEdited(before, after);
}

void DesignSearchPane::setCurrentPoint(std::optional<DesignFrontChart::Point> point) {
    chart_->setCurrent(point);
}

void DesignSearchPane::setMessage(const QString& text, bool error) {
    message_->setText(text);
    // Informational text clears the red style left by an earlier error.
    message_->setStyleSheet(error ? QStringLiteral("color: #aa0000") : QString());
}

QString DesignSearchPane::messageText() const {
    return message_->text();
}

void DesignSearchPane::updateButtons() {
    stop_->setEnabled(running());
    apply_->setEnabled((finished_ || stopped_) && selectedDesign() >= 0);
}

void DesignSearchPane::cancelRunning() {
    job_.cancel();
}

void DesignSearchPane::start() {
    // Drops any earlier search and its results before anything else, so leftovers can never show
    // up in the new search.
    cancelRunning();
    designs_.clear();
    found_.clear();
    finished_ = false;
    stopped_ = false;
    frontsSeen_ = 0;
    showDesigns({});
    progress_->setValue(0);
    QString why;
    std::optional<DesignDocument> document = source_ ? source_(why) : std::nullopt;
    // Without a source_, or with a source_ that refuses, the search ends at once, and searchEnded
    // is still emitted.
    if (!document) {
        setMessage(tr("Nu se poate cauta: %1").arg(why), true);
        updateButtons();
        emit searchEnded();
        return;
    }
    // The document checked and searched carries the pane's space, not the one it was loaded with.
    document->search = space_;
    const SearchSpace space = space_;
    if (const std::optional<SearchMessage> refused = checkSearch(*document, space)) {
        setMessage(messageShown(*refused), true);
        updateButtons();
        emit searchEnded();
        return;
    }
    // Kept only for the load names shown in the row table.
    document_ = document;
    setMessage(tr("Se cauta..."), false);

    // On the worker pool, with copies of its inputs; what it hands over
    // arrives only while it is the newest search and the pane is there.
    job_.start(
        [this, document = *document, space](std::stop_token stop,
                                            BackgroundJob<SearchResult>::Report report,
                                            BackgroundJob<SearchResult>::Post post) {
            SearchOptions options;
            options.progress = std::move(report);
            // `this` is used on the window's thread only, by the posted call.
            options.onFront = [this, post](const std::vector<SearchDesign>& front) {
                post([this, front] { frontArrived(front); });
            };
            return searchDesigns(document, space, stop, options);
        },
        [this](SearchResult result) { resultArrived(std::move(result)); },
        [this](double f) { progress_->setValue(static_cast<int>(std::lround(f * 1000))); });
    updateButtons();
}

void DesignSearchPane::stop() {
    if (!running()) return;
    cancelRunning();
    // The best designs found so far stay, marked as a stopped search's: the
    // search's own figures, not checked row by row.
    finished_ = false;
    // A stop before any front arrived leaves nothing to offer, so Apply stays disabled.
    stopped_ = !designs_.empty();
    showDesigns(designs_);
    if (stopped_) {
        // The first row of the current order is selected, which also fills the row table.
        selectDesign(0);
        setMessage(tr("Cautarea a fost oprita: %1 proiecte gasite pana la oprire, cu cifrele "
                      "cautarii, neverificate rand cu rand")
                       .arg(designs_.size()),
                   false);
    } else {
        progress_->setValue(0);
        setMessage(tr("Cautarea a fost oprita"), false);
    }
    updateButtons();
    emit searchEnded();
}

void DesignSearchPane::frontArrived(std::vector<SearchDesign> front) {
    ++frontsSeen_;
    // frontsSeen_ counts the fronts of this search; start resets it to zero.
    found_ = std::move(front);
    // Clearing shownOrder_ first means orderDesigns follows no selected design, since the new
    // front's indices do not match the old ones.
    shownOrder_.clear();
    orderDesigns();
    showDesigns(designs_);
    setMessage(tr("Se cauta... cele mai bune proiecte gasite pana acum: %1").arg(designs_.size()),
               false);
}

void DesignSearchPane::resultArrived(SearchResult result) {
    // Marks the job as over, so running() is false before the buttons are updated below.
    job_.finished();
    designs_.clear();
    found_.clear();
    switch (result.status) {
        case SearchStatus::Invalid:
            setMessage(result.message ? messageShown(*result.message) : tr("Nu se poate cauta"),
                       true);
            break;
        case SearchStatus::Cancelled:
            setMessage(tr("Cautarea a fost oprita"), false);
            break;
        case SearchStatus::Done:
            found_ = std::move(result.designs);
            // finished_ enables Apply. designs_ is rebuilt just below in the chosen order.
            designs_ = found_;
            finished_ = true;
            progress_->setValue(1000);
            if (designs_.empty())
                setMessage(tr("Niciun bobinaj din domenii nu adapteaza vreo antena"), false);
            else if (result.frontExact())
                setMessage(tr("Gata: %1 proiecte, %2 din %3 antene adaptate")
                               .arg(designs_.size())
                               .arg(designs_.front().antennasMatched)
                               .arg(result.antennas),
                           false);
            else
                setMessage(tr("Gata: %1 proiecte, %2 din %3 antene adaptate. Frontul nu este "
                              "exact: %4 infasurari ale bobinelor cu priza au peste %5 pozitii "
                              "utile; pentru ele s-au incercat doar cea mai buna eficienta, cea "
                              "mai mica tensiune si cele mai putine pozitii")
                               .arg(designs_.size())
                               .arg(designs_.front().antennasMatched)
                               .arg(result.antennas)
                               .arg(result.inexactWindings)
                               .arg(kExactPositions),
                           false);
            break;
    }
    shownOrder_.clear();
    orderDesigns();
    showDesigns(designs_);
    // The first row of the shown order is selected, which fills the row table.
    if (!designs_.empty()) selectDesign(0);
    updateButtons();
    emit searchEnded();
}

void DesignSearchPane::showDesigns(const std::vector<SearchDesign>& designs) {
    // Blocks itemSelectionChanged while rows are rebuilt; showRows and updateButtons are called
    // directly at the end instead.
    const QSignalBlocker quiet(designTable_);
    designTable_->clearContents();
    designTable_->setRowCount(static_cast<int>(designs.size()));
    std::vector<DesignFrontChart::Point> points;
    for (int k = 0; k < static_cast<int>(designs.size()); ++k) {
        const SearchDesign& d = designs[static_cast<std::size_t>(k)];
        std::array<double, 5> turns{};
        for (std::size_t c = 0; c < 5; ++c) turns[c] = d.winding.coils[c].turns;
        // Rows of a stopped search get a marker and a tooltip, because their figures are the
        // search's own.
        setCell(designTable_, k, 0,
                stopped_ ? tr("%1 (oprit)").arg(k + 1) : QString::number(k + 1));
        if (stopped_)
            designTable_->item(k, 0)->setToolTip(
                tr("Gasit inainte de oprirea cautarii; cifrele cautarii, neverificate"));
        setCell(designTable_, k, 1, switchTurnsText(turns), false);
        setCell(designTable_, k, 2, tr("%1 din %2").arg(d.antennasMatched).arg(d.antennas));
        setCell(designTable_, k, 3, fixed(d.worstEfficiencyPct, 2));
        setCell(designTable_, k, 4, fixed(d.maxPeakV, 0));
        setCell(designTable_, k, 5, QString::number(d.switchPositions));
        // The points are pushed in row order, so a point's index is its row, as pointClicked
        // expects.
        points.push_back({d.maxPeakV, d.worstEfficiencyPct});
    }
    chart_->setPoints(std::move(points));
    showRows();
    updateButtons();
}

int DesignSearchPane::orderDesigns() {
    const int chosen = order_->currentIndex();
    const int selected = selectedDesign();
    // keep is the index in found_ of the selected row, read through the old shownOrder_.
    // found_.size() means no row is to be followed.
    const std::size_t keep =
        selected >= 0 && static_cast<std::size_t>(selected) < shownOrder_.size()
            ? shownOrder_[static_cast<std::size_t>(selected)]
            : found_.size();
    shownOrder_.resize(found_.size());
    for (std::size_t k = 0; k < shownOrder_.size(); ++k) shownOrder_[k] = k;
    // Each order by one aim, then the others; the search's order last. The
    // search's own order is by worst efficiency.
    auto key = [this, chosen](std::size_t k) {
        const SearchDesign& d = found_[k];
        // Efficiency is negated so that a smaller key means a better design, as it does for
        // voltage and positions.
        const double e = -d.worstEfficiencyPct, v = d.maxPeakV;
        const double p = d.switchPositions;
        // Index 1 orders by voltage, then efficiency, then positions; any other index above 0
        // orders by positions first. Example with order 1: A at 900 V and 90 % against B at 900 V
        // and 92 % tie on voltage, so B comes first.
        return chosen == 1 ? std::array<double, 3>{v, e, p} : std::array<double, 3>{p, e, v};
    };
    // Index 0 skips the sort, so the identity order, which is the search's own, stays. stable_sort
    // keeps the search's order among full ties.
    if (chosen > 0)
        std::stable_sort(shownOrder_.begin(), shownOrder_.end(),
                         [&key](std::size_t a, std::size_t b) { return key(a) < key(b); });
    designs_.clear();
    int newSelected = -1;
    for (std::size_t k : shownOrder_) {
        // Finds where the followed design lands; it stays -1 when none was followed.
        if (k == keep) newSelected = static_cast<int>(designs_.size());
        designs_.push_back(found_[k]);
    }
    return newSelected;
}

int DesignSearchPane::selectedDesign() const {
    const QList<QTableWidgetSelectionRange> ranges = designTable_->selectedRanges();
    if (ranges.isEmpty()) return -1;
    const int row = ranges.front().topRow();
    // The table can hold more rows than designs_ while it is being rebuilt, so such rows count as
    // no selection.
    return row < static_cast<int>(designs_.size()) ? row : -1;
}

void DesignSearchPane::selectDesign(int index) {
    // Out-of-range indices are ignored, so a click on a stale point does nothing.
    if (index < 0 || index >= designTable_->rowCount()) return;
    designTable_->selectRow(index);
}

void DesignSearchPane::showRows() {
    rowTable_->clearContents();
    const int k = selectedDesign();
    if (k < 0) {
        rowTable_->setRowCount(0);
        return;
    }
    const SearchDesign& d = designs_[static_cast<std::size_t>(k)];
    rowTable_->setRowCount(static_cast<int>(d.rows.size()));
    for (int r = 0; r < static_cast<int>(d.rows.size()); ++r) {
        const SearchRow& row = d.rows[static_cast<std::size_t>(r)];
        // Rows are matched to the document's loads by index. A missing document_ or a shorter load
        // list gives an empty name.
        const QString name =
            document_ && static_cast<std::size_t>(r) < document_->loads.size()
                ? QString::fromStdString(document_->loads[static_cast<std::size_t>(r)].name)
                : QString();
        setCell(rowTable_, r, 0, name, false);
        // Only tapped rows have their own turns; the other rows use the whole winding.
        setCell(rowTable_, r, 1, row.tapped ? switchTurnsText(row.turns) : tr("bobinajul"), false);
        setCell(rowTable_, r, 2, row.matched ? tr("da") : tr("nu"), false);
        setCell(rowTable_, r, 3, fixed(row.figures.swr, 3));
        setCell(rowTable_, r, 4, fixed(row.figures.efficiencyPct, 2));
        // The highest finite peak among the row's voltages, or an empty cell when there is none.
        setCell(rowTable_, r, 5, fixed(highestPeak(row.figures), 0));
    }
}

}  // namespace tuner
