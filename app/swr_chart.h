#pragma once
// The SWR of the selected row over 0.9 f .. 1.1 f at its matched setting,
// drawn with axes, a grid, the 1.5:1 and 2:1 lines and a read-out of the
// point under the mouse.

#include <QPolygonF>
#include <QString>
#include <QWidget>

#include "loads/bandwidth.h"

namespace tuner {

class SwrChart : public QWidget {
    Q_OBJECT

  public:
    explicit SwrChart(QWidget* parent = nullptr);

    // A curve to show, with the row's name; `throughLine` says the antenna
    // sits behind a feed line.
    void setCurve(const SwrCurve& curve, const QString& rowName, bool throughLine);
    // Nothing to show, and why.
    void clear(const QString& why);

    const SwrCurve& curve() const { return curve_; }
    // The bandwidth texts shown under the chart.
    QString bandwidthText() const;
    // What the hover read-out shows for the pointer at x (widget pixels), or "".
    QString readoutAt(int x) const;

    QSize sizeHint() const override { return {520, 260}; }
    QSize minimumSizeHint() const override { return {320, 180}; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QRectF plotArea() const;
    double xOf(double frequencyMhz) const;
    double yOf(double swr) const;
    int pointAt(int x) const;
    void project();

    SwrCurve curve_;
    QString title_;
    QString emptyText_;
    bool throughLine_ = false;
    QPolygonF projected_;  // the curve in pixels, made on a change, not while painting
    int hoverX_ = -1;
};

}  // namespace tuner
