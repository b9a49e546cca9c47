#pragma once
// A Smith chart for a 50 ohm reference: the resistance and reactance circles
// with their values, the region a coverage map calls matchable, shaded by the
// efficiency there with a legend, marked load points, and a read-out of the
// impedance under the mouse (with the setting and efficiency inside the
// region).
//
// The circle fills the smaller side of the widget, less a margin for the
// values at its rim; the read-out and the legend go beside it where the
// widget is wider than tall, under and over it otherwise. Every label (the
// scale's and the loads') is laid out by placeLabels, so that none prints
// over another: a load's name goes where it fits around its point, shortened
// or left out where nothing fits.

#include <QImage>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <complex>
#include <memory>
#include <optional>
#include <vector>

#include "coverage/coverage.h"

namespace tuner {

struct SmithLoadPoint {
    QString name;
    std::complex<double> impedance;  // ohm
};

// Lays out labels one after another: each takes the first of its rectangles
// (its choices, best first) that lies inside `bounds` and overlaps neither an
// obstacle nor a label placed before it. A label none of whose rectangles
// fits gets none. The rectangles given back never overlap each other.
std::vector<std::optional<QRectF>> placeLabels(const std::vector<std::vector<QRectF>>& choices,
                                               const std::vector<QRectF>& obstacles,
                                               const QRectF& bounds);

// The rectangles a label of `size` may take beside a marker of `radius` at
// `point`, best first: to the right above, right below, left above, left
// below, above, below, right, left; then the same places at narrower widths
// (the text shortened) down to `minWidth`.
std::vector<QRectF> labelChoicesAround(QPointF point, QSizeF size, double radius, double minWidth);

class SmithChart : public QWidget {
    Q_OBJECT

  public:
    explicit SmithChart(QWidget* parent = nullptr);

    // The map to shade; null shows the chart alone.
    void setMap(std::shared_ptr<const CoverageMap> map);
    const CoverageMap* map() const { return map_.get(); }
    // A map that no longer describes the inputs: drawn greyed until the new
    // one arrives.
    void setOutOfDate(bool outOfDate);
    bool outOfDate() const { return outOfDate_; }
    void setLoadPoints(std::vector<SmithLoadPoint> points);
    const std::vector<SmithLoadPoint>& loadPoints() const { return loads_; }

    // The read-out for the impedance at the reflection coefficient gamma:
    // "R = 45.2 ohm  X = -12.3 ohm", and inside the region the setting and
    // the efficiency on lines of their own. Empty beyond the circle.
    QString readOut(std::complex<double> gamma) const;
    // Where gamma lies on the widget, and back.
    QPointF toWidget(std::complex<double> gamma) const;
    std::complex<double> toGamma(QPointF at) const;
    // The square the circle fills, and where the legend goes.
    QRectF chartRect() const { return layout_.chart; }
    QRectF legendRect() const { return layout_.legend; }

    // The labels as last laid out: the scale's values and the loads' names,
    // each with the rectangle it was given (a load's name may be shortened;
    // a label that found no room is not listed).
    struct PlacedLabel {
        QString text;
        QRectF rect;
        bool load = false;
    };
    const std::vector<PlacedLabel>& labels() const { return labels_; }

    QSize sizeHint() const override { return {640, 480}; }
    QSize minimumSizeHint() const override { return {300, 300}; }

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
    void changeEvent(QEvent* event) override;

  private:
    // Where the circle, the read-out and the legend go.
    struct Layout {
        QRectF chart;
        QRectF readOut;
        QRectF legend;
        bool beside = false;  // read-out and legend in a column right of the circle
    };
    Layout layoutFor(QSizeF size) const;
    QFont scaleFont() const;
    void relayout();
    void layOutLabels();
    void renderRegion();
    void drawGrid(QPainter& p) const;
    void drawLabels(QPainter& p) const;
    void drawLegend(QPainter& p) const;
    void drawLoads(QPainter& p) const;
    void drawReadOut(QPainter& p) const;

    std::shared_ptr<const CoverageMap> map_;
    bool outOfDate_ = false;
    std::vector<SmithLoadPoint> loads_;
    Layout layout_;
    std::vector<PlacedLabel> labels_;
    QImage region_;  // the shaded region, rendered when the map or the size changes
    QImage greyed_;  // the same in greys, for a map that is out of date
    QString readOut_;
};

}  // namespace tuner
