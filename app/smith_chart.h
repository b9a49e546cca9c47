#pragma once
// A Smith chart for a 50 ohm reference: the resistance and reactance circles
// with their values, the region a coverage map calls matchable, shaded by the
// efficiency there with a legend, marked load points, and a read-out of the
// impedance under the mouse (with the setting and efficiency inside the
// region).

#include <QImage>
#include <QString>
#include <QWidget>

#include <complex>
#include <memory>
#include <vector>

#include "coverage/coverage.h"

namespace tuner {

struct SmithLoadPoint {
    QString name;
    std::complex<double> impedance;  // ohm
};

class SmithChart : public QWidget {
    Q_OBJECT

  public:
    explicit SmithChart(QWidget* parent = nullptr);

    // The map to shade; null shows the chart alone.
    void setMap(std::shared_ptr<const CoverageMap> map);
    const CoverageMap* map() const { return map_.get(); }
    void setLoadPoints(std::vector<SmithLoadPoint> points);
    const std::vector<SmithLoadPoint>& loadPoints() const { return loads_; }

    // The read-out for the impedance at the reflection coefficient gamma:
    // "R = 45.2 ohm  X = -12.3 ohm", and inside the region the setting and
    // the efficiency. Empty beyond the circle.
    QString readOut(std::complex<double> gamma) const;
    // Where gamma lies on the widget, and back.
    QPointF toWidget(std::complex<double> gamma) const;
    std::complex<double> toGamma(QPointF at) const;

    QSize sizeHint() const override { return {560, 620}; }
    QSize minimumSizeHint() const override { return {300, 340}; }

    // The colour of an efficiency in percent: one per band of the legend
    // (below 50, 50 to 70, 70 to 80, 80 to 90, 90 to 95, 95 and above), the
    // same at every frequency so that maps compare at a glance.
    static QColor shade(double efficiencyPct);

  signals:
    void hovered(const QString& readOut);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QRectF chartRect() const;
    void renderRegion();
    void drawGrid(QPainter& p) const;
    void drawLegend(QPainter& p) const;
    void drawLoads(QPainter& p) const;

    std::shared_ptr<const CoverageMap> map_;
    std::vector<SmithLoadPoint> loads_;
    QImage region_;  // the shaded region, rendered when the map or the size changes
    QString readOut_;
};

}  // namespace tuner
