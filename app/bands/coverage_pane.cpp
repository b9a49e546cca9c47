/*
 * Shows, on a Smith chart, the loads one tuner design can match at one frequency, and computes
 * that map in a background job. The setters store their input and call recompute. recompute does
 * one of three things: it clears the map when the frequency is unusable, it marks the map as owed
 * in pending_ while the pane is hidden, or it starts the job with the progress bar laid over the
 * chart's legend. showResult takes the finished result, updates the heading and emits mapReady.
 * showEvent and hideEvent start and stop the owed work so that nothing is computed while the pane
 * is out of sight.
 */
#include "app/bands/coverage_pane.h"

#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "app/bands/smith_chart.h"
#include "app/support/qt_translator.h"
#include "common/fp.h"
#include "wording/wording.h"

namespace tuner {

namespace {

// Loads within half a kilohertz count as at the pane's frequency.
bool sameFrequency(double a, double b) {
    // Example: 14.2003 against 14.2 differs by 0.0003, which is within 0.0005 plus about 1.4e-8,
    // so that load is marked. The relative term grows with b.
    return std::fabs(a - b) <= 5e-4 + 1e-9 * std::fabs(b);
}

}  // namespace

// frequencyMhz_ is read from design_, which works because design_ is declared before it. pending_
// starts true and nothing is computed here.
CoveragePane::CoveragePane(QWidget* parent)
    : QWidget(parent),
      design_(defaultDesign()),
      frequencyMhz_(design_.frequencyMhz),
      heading_(new QLabel(this)),
      chart_(new SmithChart(this)),
      job_(this) {
    auto* layout = new QVBoxLayout(this);
    heading_->setWordWrap(true);
    heading_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Two lines whatever it says, so that the chart keeps its place.
    heading_->setMinimumHeight(2 * heading_->fontMetrics().lineSpacing() + 2);
    layout->addWidget(heading_);
    layout->addWidget(chart_, 1);
    // Over the chart, not in the layout: it comes and goes without moving it.
    progress_ = new QProgressBar(chart_);
    progress_->setObjectName(QStringLiteral("coverageProgress"));
    progress_->setRange(0, 100);
    progress_->setTextVisible(true);
    progress_->setVisible(false);
    // The filter only reacts to the chart's resizes, so that the progress bar follows the legend.
    chart_->installEventFilter(this);
    // The first map is owed until the pane shows.
}

CoveragePane::~CoveragePane() {
    // Stops the computation first, because its result and progress callbacks capture this pane.
    job_.cancel();
}

void CoveragePane::setDesign(const TunerDesign& design) {
    if (design == design_) return;
    design_ = design;
    recompute();
}

void CoveragePane::setFrequency(double frequencyMhz) {
    // Exact comparison: a NaN never equals itself, so it always reaches recompute, which handles
    // it as an invalid frequency.
    if (frequencyMhz == frequencyMhz_) return;
    frequencyMhz_ = frequencyMhz;
    recompute();
}

void CoveragePane::setInputs(const TunerDesign& design, double frequencyMhz) {
    if (design == design_ && frequencyMhz == frequencyMhz_) return;
    design_ = design;
    frequencyMhz_ = frequencyMhz;
    recompute();
}

void CoveragePane::setSwrTarget(double swr) {
    if (swr == swrTarget_) return;
    swrTarget_ = swr;
    recompute();
}

void CoveragePane::setLoadPoints(std::vector<CoverageLoadPoint> points) {
    // The load list does not change the map, so nothing is recomputed; only the marks are redrawn.
    loads_ = std::move(points);
    showLoadPoints();
}

void CoveragePane::showLoadPoints() {
    std::vector<SmithLoadPoint> marked;
    for (const CoverageLoadPoint& l : loads_)
        if (sameFrequency(l.frequencyMhz, frequencyMhz_)) marked.push_back({l.name, {l.r, l.x}});
    chart_->setLoadPoints(std::move(marked));
}

void CoveragePane::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // On the next pass: inputs given in the same pass (as a tab comes to
    // show) start one computation, not two.
    if (pending_) QMetaObject::invokeMethod(this, &CoveragePane::startIfOwed, Qt::QueuedConnection);
}

void CoveragePane::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A minimised window goes on; a hidden tab waits till it shows again.
    if (event->spontaneous() || !job_.running()) return;
    job_.cancel();
    progress_->setVisible(false);
    pending_ = true;
}

void CoveragePane::startIfOwed() {
    // Both conditions are checked again. A recompute that ran in the same pass has already cleared
    // pending_, and the pane may have been hidden since.
    if (pending_ && isVisible()) recompute();
}

bool CoveragePane::eventFilter(QObject* watched, QEvent* event) {
    if (watched == chart_ && event->type() == QEvent::Resize) placeProgress();
    return QWidget::eventFilter(watched, event);
}

void CoveragePane::placeProgress() {
    // Over the legend, which describes the map being replaced: the circle
    // and the loads marked on it stay in view.
    const QRectF legend = chart_->legendRect();
    // For example, a legend 400 wide gives a bar 340 wide, and one 40 wide gives a bar 60 wide.
    const int width = static_cast<int>(std::clamp(legend.width(), 60.0, 340.0));
    progress_->setGeometry(static_cast<int>(legend.left()), static_cast<int>(legend.top()), width,
                           progress_->sizeHint().height());
}

void CoveragePane::recompute() {
    showLoadPoints();
    const QString f = QString::number(frequencyMhz_, 'g', 7);
    // isfinite rejects NaN and infinities, and !(f > 0) rejects zero and negative values.
    if (!std::isfinite(frequencyMhz_) || !(frequencyMhz_ > 0.0)) {
        job_.cancel();
        pending_ = false;
        map_.reset();
        chart_->setMap(nullptr);
        chart_->setOutOfDate(false);
        progress_->setVisible(false);
        heading_->setEnabled(true);
        heading_->setText(
            tr("Frecventa %1 MHz nu este valida: harta cere o frecventa peste 0.").arg(f));
        // Listeners are told even here, so they can see that map() is now null.
        emit mapReady();
        return;
    }
    // The map shown no longer describes the inputs.
    chart_->setOutOfDate(true);
    // The heading is greyed only while an older map, with its older heading, stays in view.
    heading_->setEnabled(map_ == nullptr);
    if (!isVisible()) {
        job_.cancel();
        progress_->setVisible(false);
        pending_ = true;
        return;
    }
    pending_ = false;
    // When an old map is shown, its heading text is kept and only greyed.
    if (map_ == nullptr) heading_->setText(tr("Se calculeaza harta la %1 MHz...").arg(f));
    progress_->setFormat(tr("Harta la %1 MHz: %p %").arg(f));
    progress_->setValue(0);
    placeProgress();
    progress_->setVisible(true);
    progress_->raise();
    // The worker gets copies, so later calls to the setters cannot change the inputs it is working
    // on.
    const TunerDesign design = design_;
    const double frequency = frequencyMhz_;
    CoverageOptions options;
    options.swrTarget = swrTarget_;
    job_.start(
        [design, frequency, options](std::stop_token stop, std::function<void(double)> report) {
            return computeCoverage(design, frequency, stop, report, options);
        },
        [this](CoverageResult r) { showResult(std::move(r)); },
        [this](double fraction) { progress_->setValue(static_cast<int>(fraction * 100.0)); });
}

void CoveragePane::showResult(CoverageResult result) {
    // Marks the job as over before the pane's state changes, so busy() and outOfDate() read false
    // from here on.
    job_.finished();
    progress_->setVisible(false);
    chart_->setOutOfDate(false);
    heading_->setEnabled(true);
    const QString f = QString::number(frequencyMhz_, 'g', 7);
    // A failed or unfinished computation drops the old map as well, so map() and the chart agree.
    if (result.status != CoverageStatus::Done) {
        map_.reset();
        chart_->setMap(nullptr);
        if (result.failure)
            heading_->setText(
                tr("Harta nu poate fi calculata la %1 MHz: proiectul nu se poate analiza (%2): "
                   "%3")
                    .arg(f, qtText(stepName(QtTranslator(), result.failure->step)),
                         qtText(floatErrorName(QtTranslator(), result.failure->error))));
        else
            heading_->setText(tr("Harta nu poate fi calculata la %1 MHz.").arg(f));
        emit mapReady();
        return;
    }
    // The map is shared const between the pane and the chart.
    map_ = std::make_shared<const CoverageMap>(std::move(result.map));
    chart_->setMap(map_);
    heading_->setText(
        tr("Sarcini adaptabile la %1 MHz (SWR cel mult %4 in domeniile condensatoarelor): "
           "%2 din %3 puncte ale diagramei")
            .arg(f)
            .arg(map_->matchedCount)
            .arg(map_->points.size())
            .arg(QString::number(map_->swrTarget, 'g', 4)));
    emit mapReady();
}

}  // namespace tuner
