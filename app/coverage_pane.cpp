/*
 * Draws, on a Smith chart, the region of loads a tuner design matches at one frequency, and marks
 * the given loads that lie at that frequency. The setters store the design or frequency and call
 * recompute only when a value really changed. recompute hands copies of both to job_ for the
 * background computation. Progress and the result come back through callbacks, and showResult
 * turns the result into the chart and heading. mapReady is emitted on every outcome, including an
 * invalid frequency or a failed computation.
 */
#include "app/coverage_pane.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <cmath>

#include "app/smith_chart.h"
#include "coverage/coverage_csv.h"

namespace tuner {

namespace {

// Loads within half a kilohertz count as at the pane's frequency.
bool sameFrequency(double a, double b) {
    // Tolerance is 0.5 kHz plus a tiny relative part; e.g. 14.2004 against 14.2 differs by 0.0004
    // ≤ 0.0005000142, so it counts as the same frequency.
    return std::fabs(a - b) <= 5e-4 + 1e-9 * std::fabs(b);
}

}  // namespace

CoveragePane::CoveragePane(QWidget* parent)
    : QWidget(parent),
      design_(defaultDesign()),
      frequencyMhz_(design_.frequencyMhz),
      heading_(new QLabel(this)),
      progress_(new QProgressBar(this)),
      chart_(new SmithChart(this)),
      job_(this) {
    auto* layout = new QVBoxLayout(this);
    heading_->setWordWrap(true);
    progress_->setRange(0, 100);
    progress_->setTextVisible(true);
    layout->addWidget(heading_);
    layout->addWidget(progress_);
    layout->addWidget(chart_, 1);
    // The pane starts with the default design's map rather than an empty chart.
    recompute();
}

CoveragePane::~CoveragePane() {
    // The job's callbacks capture this, so the job is stopped before the pane goes away.
    job_.cancel();
}

void CoveragePane::setDesign(const TunerDesign& design) {
    if (design == design_) return;
    design_ = design;
    recompute();
}

void CoveragePane::setFrequency(double frequencyMhz) {
    if (frequencyMhz == frequencyMhz_) return;
    frequencyMhz_ = frequencyMhz;
    recompute();
}

// Changing both values here costs one recompute instead of two.
void CoveragePane::setInputs(const TunerDesign& design, double frequencyMhz) {
    if (design == design_ && frequencyMhz == frequencyMhz_) return;
    design_ = design;
    frequencyMhz_ = frequencyMhz;
    recompute();
}

void CoveragePane::setLoadPoints(std::vector<CoverageLoadPoint> points) {
    loads_ = std::move(points);
    showLoadPoints();
}

void CoveragePane::showLoadPoints() {
    std::vector<SmithLoadPoint> marked;
    for (const CoverageLoadPoint& l : loads_)
        if (sameFrequency(l.frequencyMhz, frequencyMhz_)) marked.push_back({l.name, {l.r, l.x}});
    chart_->setLoadPoints(std::move(marked));
}

void CoveragePane::recompute() {
    showLoadPoints();
    const QString f = QString::number(frequencyMhz_, 'g', 7);
    // Zero, negative, infinite or NaN frequencies never start a job; mapReady still fires so
    // anyone waiting learns the pane has settled.
    if (!std::isfinite(frequencyMhz_) || !(frequencyMhz_ > 0.0)) {
        job_.cancel();
        map_.reset();
        chart_->setMap(nullptr);
        progress_->setVisible(false);
        heading_->setText(
            tr("Frecventa %1 MHz nu este valida: harta cere o frecventa peste 0.").arg(f));
        emit mapReady();
        return;
    }
    heading_->setText(tr("Se calculeaza harta la %1 MHz...").arg(f));
    progress_->setValue(0);
    progress_->setVisible(true);
    // Copies are captured, so later changes to the members do not reach a running computation.
    const TunerDesign design = design_;
    const double frequency = frequencyMhz_;
    job_.start(
        [design, frequency](std::stop_token stop, std::function<void(double)> report) {
            return computeCoverage(design, frequency, stop, report);
        },
        [this](CoverageResult r) { showResult(std::move(r)); },
        [this](double fraction) { progress_->setValue(static_cast<int>(fraction * 100.0)); });
}

void CoveragePane::showResult(CoverageResult result) {
    job_.finished();
    progress_->setVisible(false);
    const QString f = QString::number(frequencyMhz_, 'g', 7);
    if (result.status != CoverageStatus::Done) {
        map_.reset();
        chart_->setMap(nullptr);
        const std::string why =
            result.failure ? coverageFailureText(*result.failure, frequencyMhz_) : std::string();
        heading_->setText(
            tr("Harta nu poate fi calculata la %1 MHz: %2").arg(f, QString::fromStdString(why)));
        emit mapReady();
        return;
    }
    map_ = std::make_shared<const CoverageMap>(std::move(result.map));
    chart_->setMap(map_);
    heading_->setText(
        tr("Sarcini adaptabile la %1 MHz (SWR sub 1.01 in domeniile condensatoarelor): "
           "%2 din %3 puncte ale diagramei")
            .arg(f)
            .arg(map_->matchedCount)
            .arg(map_->points.size()));
    emit mapReady();
}

}  // namespace tuner
