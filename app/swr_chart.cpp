/*
 * Plots SWR against frequency for one row's curve. The x axis spans the first to the last point's
 * frequency, and the y axis runs from SWR 1 to 4. setCurve stores the curve and projects its
 * points to widget coordinates, and resizeEvent projects them again. paintEvent draws the grid,
 * the 1.5 and 2 lines, the polyline and, under the pointer, the nearest sample's read-out. A curve
 * with fewer than two points shows only a centred message.
 */
#include "app/swr_chart.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace tuner {

namespace {

constexpr double kSwrTop = 4.0;  // the axis ends here; a higher SWR runs along the top
// The margins leave room for the SWR labels on the left, the title above, and below for the
// frequency labels, the axis name and the bandwidth line.
constexpr int kLeft = 46, kRight = 12, kTop = 26, kBottom = 62;

QString number(double v, int decimals) {
    return QString::number(v, 'f', decimals);
}

QString bandText(const Bandwidth& b) {
    if (!b.exists) return SwrChart::tr("nu");
    // A band flagged open at either end gets "> " in front of its width.
    const bool open = b.openLow || b.openHigh;
    return (open ? QStringLiteral("> ") : QString()) + number(b.kHz(), 1) +
           SwrChart::tr(" kHz (%1 .. %2 MHz)").arg(number(b.lowMhz, 4), number(b.highMhz, 4));
}

}  // namespace

SwrChart::SwrChart(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    emptyText_ = tr("Alegeti un rand cu cifre");
}

void SwrChart::setCurve(const SwrCurve& curve, const QString& rowName, bool throughLine) {
    curve_ = curve;
    title_ = rowName;
    throughLine_ = throughLine;
    // This message shows only while the curve has fewer than two points; an ok curve clears it.
    emptyText_ = curve.ok ? QString() : tr("Curba nu se poate calcula pentru acest rand");
    project();
    update();
}

void SwrChart::clear(const QString& why) {
    curve_ = SwrCurve{};
    title_.clear();
    emptyText_ = why;
    projected_.clear();
    update();
}

QString SwrChart::bandwidthText() const {
    if (!curve_.ok || curve_.points.empty()) return {};
    return tr("Banda SWR <= 1.5: %1;  SWR <= 2: %2")
        .arg(bandText(curve_.at1_5), bandText(curve_.at2));
}

QRectF SwrChart::plotArea() const {
    // max(10, …) keeps the plot area from collapsing to zero or a negative size on a tiny widget.
    return QRectF(kLeft, kTop, std::max(10, width() - kLeft - kRight),
                  std::max(10, height() - kTop - kBottom));
}

double SwrChart::xOf(double f) const {
    const QRectF a = plotArea();
    const double lo = curve_.points.front().frequencyMhz, hi = curve_.points.back().frequencyMhz;
    // Needs at least two points with different end frequencies. For example, 7.0 to 7.2 MHz across
    // 300 px puts 7.1 MHz at left + 150.
    return a.left() + (f - lo) / (hi - lo) * a.width();
}

double SwrChart::yOf(double swr) const {
    const QRectF a = plotArea();
    // An infinite SWR or one above 4 is pinned to the top edge, and one below 1 to the bottom. For
    // example, SWR 2.5 on a 300 px plot lies 150 px above the bottom.
    const double s = std::isfinite(swr) ? std::clamp(swr, 1.0, kSwrTop) : kSwrTop;
    return a.bottom() - (s - 1.0) / (kSwrTop - 1.0) * a.height();
}

void SwrChart::project() {
    projected_.resize(static_cast<int>(curve_.points.size()));
    // With fewer than two points, xOf could divide by zero, so nothing is projected; paintEvent
    // draws no curve then.
    if (curve_.points.size() < 2) return;
    for (std::size_t k = 0; k < curve_.points.size(); ++k)
        projected_[static_cast<int>(k)] =
            QPointF(xOf(curve_.points[k].frequencyMhz), yOf(curve_.points[k].swr));
}

void SwrChart::resizeEvent(QResizeEvent*) {
    project();
}

int SwrChart::pointAt(int x) const {
    if (curve_.points.size() < 2) return -1;
    const QRectF a = plotArea();
    if (x < a.left() || x > a.right()) return -1;
    const double t = (x - a.left()) / a.width();
    // Rounds to the nearest sample index. For example, with 101 points and x at 37% of the width,
    // the index is 37.
    return static_cast<int>(std::lround(t * static_cast<double>(curve_.points.size() - 1)));
}

QString SwrChart::readoutAt(int x) const {
    const int k = pointAt(x);
    if (k < 0) return {};
    const SwrPoint& p = curve_.points[static_cast<std::size_t>(k)];
    // An infinite SWR is shown as "inf".
    const QString swr = std::isfinite(p.swr) ? number(p.swr, 3) : QStringLiteral("inf");
    return tr("f = %1 MHz   SWR = %2").arg(number(p.frequencyMhz, 4), swr);
}

void SwrChart::mouseMoveEvent(QMouseEvent* event) {
    // Only the position is kept; pointAt resolves it to a sample when painting.
    hoverX_ = static_cast<int>(event->position().x());
    update();
}

void SwrChart::leaveEvent(QEvent*) {
    // -1 lies left of the plot area, so pointAt returns -1 and no read-out is drawn.
    hoverX_ = -1;
    update();
}

void SwrChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The whole rect must be filled because WA_OpaquePaintEvent tells Qt the widget covers its
    // background itself.
    p.fillRect(rect(), palette().base());
    p.setPen(palette().text().color());
    const QFontMetrics fm = fontMetrics();
    if (curve_.points.size() < 2) {
        p.drawText(rect(), Qt::AlignCenter, emptyText_);
        return;
    }
    const QRectF a = plotArea();
    // Without antialiasing, the one-pixel grid lines stay sharp.
    p.setRenderHint(QPainter::Antialiasing, false);

    // Grid: ten steps of frequency, SWR 1 to 4 by 0.5.
    const double lo = curve_.points.front().frequencyMhz, hi = curve_.points.back().frequencyMhz;
    QPen grid(QColor(220, 220, 220));
    for (int k = 0; k <= 10; ++k) {
        const double x = a.left() + a.width() * k / 10.0;
        p.setPen(grid);
        p.drawLine(QPointF(x, a.top()), QPointF(x, a.bottom()));
        if (k % 2 == 0) {
            p.setPen(palette().text().color());
            const QString label = number(lo + (hi - lo) * k / 10.0, 3);
            const double w = fm.horizontalAdvance(label);
            // Labels go on every other line, clamped so the first and last stay inside the widget.
            const double left = std::clamp(x - w / 2.0, 0.0, width() - w - 1.0);
            p.drawText(QPointF(left, a.bottom() + fm.ascent() + 3), label);
        }
    }
    // The 1e-9 margin makes sure the last step, at 4.0, is drawn despite rounding.
    for (double s = 1.0; s <= kSwrTop + 1e-9; s += 0.5) {
        const double y = yOf(s);
        p.setPen(grid);
        p.drawLine(QPointF(a.left(), y), QPointF(a.right(), y));
        p.setPen(palette().text().color());
        const QString label = number(s, 1);
        p.drawText(QPointF(a.left() - fm.horizontalAdvance(label) - 5, y + fm.ascent() / 2.0 - 1),
                   label);
    }
    // The 1.5:1 and 2:1 lines.
    for (const auto& [s, color] :
         {std::pair{1.5, QColor(0, 140, 0)}, std::pair{2.0, QColor(200, 120, 0)}}) {
        QPen dashed(color);
        dashed.setStyle(Qt::DashLine);
        p.setPen(dashed);
        p.drawLine(QPointF(a.left(), yOf(s)), QPointF(a.right(), yOf(s)));
    }
    // Axes.
    p.setPen(palette().text().color());
    p.drawRect(a);
    p.drawText(QPointF(a.center().x() - fm.horizontalAdvance(tr("f (MHz)")) / 2.0,
                       a.bottom() + 2 * fm.height() + 2),
               tr("f (MHz)"));
    p.drawText(QPointF(4, kTop - 8), tr("SWR"));

    // The curve.
    p.setRenderHint(QPainter::Antialiasing, true);
    // The clip is one pixel wider than the area, so the 2 px curve where it is pinned to the top
    // edge is not cut in half.
    p.setClipRect(a.adjusted(-1, -1, 1, 1));
    p.setPen(QPen(QColor(20, 60, 200), 2));
    p.drawPolyline(projected_);
    p.setClipping(false);

    // Title and notes.
    p.setPen(palette().text().color());
    const QString held =
        throughLine_ ? tr("C1, C2 la adaptare; impedanta antenei tinuta constanta, prin linie")
                     : tr("C1, C2 la adaptare; impedanta antenei tinuta constanta");
    p.drawText(QPointF(kLeft, kTop - 8),
               title_.isEmpty() ? held : title_ + QStringLiteral(": ") + held);
    p.drawText(QPointF(kLeft, height() - 6), bandwidthText());

    // The read-out under the pointer.
    const int k = pointAt(hoverX_);
    if (k >= 0) {
        const QPointF at = projected_[k];
        p.setPen(QPen(QColor(120, 120, 120), 1, Qt::DotLine));
        p.drawLine(QPointF(at.x(), a.top()), QPointF(at.x(), a.bottom()));
        const QString text = readoutAt(hoverX_);
        // The box sits right of the pointer unless that would cross the plot's right edge; then it
        // is moved left.
        const QRectF box(std::min(at.x() + 6, a.right() - fm.horizontalAdvance(text) - 8),
                         a.top() + 4, fm.horizontalAdvance(text) + 6, fm.height() + 2);
        p.fillRect(box, QColor(255, 255, 225));
        p.setPen(palette().text().color());
        p.drawRect(box);
        p.drawText(box, Qt::AlignCenter, text);
        p.setBrush(QColor(20, 60, 200));
        p.drawEllipse(at, 3, 3);
    }
}

}  // namespace tuner
