#pragma once
// The SWR of the selected row around its frequency at its matched setting,
// drawn with axes, a grid at round frequencies, the 1.5:1 and 2:1 lines and a
// read-out of the point under the mouse. The span shown (the row's frequency
// +-1, 2, 5 or 10 %) is chosen in a box at the top right or with the wheel;
// it zooms into the computed curve.

#include <QPolygonF>
#include <QString>
#include <QWidget>

#include <array>
#include <vector>

#include "loads/bandwidth.h"

class QComboBox;

namespace tuner {

// Ticks at round numbers for an axis from `lo` to `hi`: multiples of a step
// of 1, 2 or 5 x 10^n, the smallest such step that gives at most `maxTicks`
// ticks, and the decimals that show the step. None where the range is empty
// or not finite.
struct AxisTicks {
    double step = 0.0;
    std::vector<double> values;
    int decimals = 0;
};
AxisTicks niceTicks(double lo, double hi, int maxTicks);

class SwrChart : public QWidget {
    Q_OBJECT

  public:
    // The spans offered, in percent of the row's frequency either side.
    static constexpr std::array<double, 4> kSpansPct{1.0, 2.0, 5.0, 10.0};

    explicit SwrChart(QWidget* parent = nullptr);

    // A curve to show, with the row's name; `throughLine` says the antenna
    // sits behind a feed line.
    void setCurve(const SwrCurve& curve, const QString& rowName, bool throughLine);
    // Nothing to show, and why.
    void clear(const QString& why);

    const SwrCurve& curve() const { return curve_; }
    // The span either side of the row's frequency, in percent: one of
    // kSpansPct. It stays when another row is chosen.
    void setSpanPercent(double percent);
    double spanPercent() const;
    // The frequencies at the ends of the axis as drawn (the span, within the
    // computed curve), and its ticks.
    double lowMhz() const { return lowMhz_; }
    double highMhz() const { return highMhz_; }
    const AxisTicks& frequencyTicks() const { return ticks_; }
    QComboBox* spanBox() const { return span_; }

    // The bandwidth texts shown under the chart, one line for SWR 1.5 and one
    // for SWR 2.
    QString bandwidthText() const;
    // What the hover read-out shows for the pointer at x (widget pixels), or "".
    QString readoutAt(int x) const;
    // Where a frequency lies on the widget.
    double xOf(double frequencyMhz) const;

    QSize sizeHint() const override { return {520, 260}; }
    QSize minimumSizeHint() const override { return {320, 180}; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    QRectF plotArea() const;
    double yOf(double swr) const;
    int pointAt(int x) const;
    // The axis for the present curve, span and width, and the curve in pixels.
    void project();

    SwrCurve curve_;
    QString title_;
    QString emptyText_;
    bool throughLine_ = false;
    QComboBox* span_;
    int top_ = 32;  // the plot's top: the title and the span box above it
    double lowMhz_ = 0.0, highMhz_ = 0.0;
    AxisTicks ticks_;
    QPolygonF projected_;  // the curve in pixels, made on a change, not while painting
    int hoverX_ = -1;
    int wheelDelta_ = 0;  // eighths of a degree not yet turned into a step
};

}  // namespace tuner
