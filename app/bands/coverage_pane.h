#pragma once
// The coverage pane: the Smith chart of the loads a design matches at one
// frequency, recomputed on the worker pool whenever the design or the
// frequency changes, with its progress; a newer change stops the older
// computation. It computes only while it shows: inputs that change while it
// is hidden (and the first ones) are mapped when it shows again, and a
// computation under way when it hides is stopped and taken up again then.
// While a new map is sought the old one stays, greyed, with the progress over
// its legend; the chart keeps its place.
//
// Its inputs are plain values: the tuner, the frequency and the loads (each
// with its own frequency; those at the pane's frequency are marked).

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

#include "app/support/background_job.h"
#include "coverage/coverage.h"
#include "model/design.h"

class QLabel;
class QProgressBar;

namespace tuner {

class SmithChart;

struct CoverageLoadPoint {
    QString name;
    double frequencyMhz = 0.0;
    double r = 0.0, x = 0.0;  // ohm, at the tuner
};

class CoveragePane : public QWidget {
    Q_OBJECT

  public:
    explicit CoveragePane(QWidget* parent = nullptr);
    ~CoveragePane() override;

    void setDesign(const TunerDesign& design);
    void setFrequency(double frequencyMhz);
    // Both at once: one new computation where either differs.
    void setInputs(const TunerDesign& design, double frequencyMhz);
    void setLoadPoints(std::vector<CoverageLoadPoint> points);
    // The SWR a load must reach to be on the map; a change maps anew.
    void setSwrTarget(double swr);
    double swrTarget() const { return swrTarget_; }

    const TunerDesign& design() const { return design_; }
    double frequency() const { return frequencyMhz_; }
    // The newest complete map, or null (none yet, or the design failed).
    std::shared_ptr<const CoverageMap> map() const { return map_; }
    // A map is being computed.
    bool busy() const { return job_.running(); }
    // The inputs changed since the map shown was made: it is greyed while a
    // new one is computed, or owed until the pane shows.
    bool outOfDate() const { return pending_ || job_.running(); }
    SmithChart* chart() const { return chart_; }
    QProgressBar* progress() const { return progress_; }

  signals:
    // A new map is shown (or the design cannot give one: map() is null).
    void mapReady();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void recompute();
    void startIfOwed();
    void showResult(CoverageResult result);
    void showLoadPoints();
    void placeProgress();

    TunerDesign design_;
    double frequencyMhz_ = 0.0;
    double swrTarget_ = kDefaultSwrTarget;
    std::vector<CoverageLoadPoint> loads_;
    std::shared_ptr<const CoverageMap> map_;
    bool pending_ = true;  // a map of the present inputs is owed

    QLabel* heading_;
    QProgressBar* progress_;
    SmithChart* chart_;
    BackgroundJob<CoverageResult> job_;
};

}  // namespace tuner
