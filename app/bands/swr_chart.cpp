/*
 * Draws one row's SWR curve over frequency in a widget and keeps its geometry cached between
 * repaints. setCurve and clear store the curve and call project, which picks the shown range (the
 * middle sample's frequency plus or minus the span chosen in the combo box, kept within the
 * computed points), asks niceTicks for round frequency ticks and turns the points in range into
 * pixel coordinates. paintEvent only draws that cached polygon with the grid, labels, the 1.5 and
 * 2 lines, the bandwidth texts and a read-out. The span box, the mouse wheel and a resize all end
 * in project, so the cache always matches the present range and size. Mouse moves store hoverX_,
 * which pointAt maps back to the nearest computed sample.
 */
#include "app/bands/swr_chart.h"

#include <QComboBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace tuner {

namespace {

constexpr double kSwrTop = 4.0;  // the axis ends here; a higher SWR runs along the top
// Pixel margins of the plot: the left one leaves room for the SWR labels drawn to the left of the
// plot, the right one keeps the plot and the span box off the widget's edge.
constexpr int kLeft = 46, kRight = 12;
// Must be one of kSpansPct, because the constructor selects it with findData. A value missing from
// the list would leave the box with no matching item.
constexpr double kDefaultSpanPct = 10.0;

// Fixed-point text with exactly `decimals` digits after the point, so number(14.25, 3) gives
// "14.250".
QString number(double v, int decimals) {
    return QString::number(v, 'f', decimals);
}

// One whole clause per case, so that each reads as one sentence in every
// language.
QString bandText(const Bandwidth& b, const QString& threshold) {
    // QString::arg fills every occurrence of the lowest marker, so the single argument here fills
    // both %1.
    if (!b.exists)
        return SwrChart::tr("Banda cu SWR <= %1: niciuna (SWR peste %1 la frecventa randului)")
            .arg(threshold);
    // The width is shown to 0.1 kHz and the ends to 0.0001 MHz, which is the same 100 Hz
    // resolution.
    const QString kHz = number(b.kHz(), 1), lo = number(b.lowMhz, 4), hi = number(b.highMhz, 4);
    // An open end means the band reaches an end of the computed curve, so the width shown is only
    // a lower bound.
    if (b.openLow || b.openHigh)
        return SwrChart::tr(
                   "Banda cu SWR <= %1: peste %2 kHz (%3 .. %4 MHz, mai larga decat "
                   "curba calculata)")
            .arg(threshold, kHz, lo, hi);
    return SwrChart::tr("Banda cu SWR <= %1: %2 kHz (%3 .. %4 MHz)").arg(threshold, kHz, lo, hi);
}

}  // namespace

// Walks the steps 1, 2 and 5 times 10^e upwards from just below the range's share per tick, and
// returns the first one whose multiples inside [lo, hi] number at most maxTicks. For lo 13.5, hi
// 15 and maxTicks 5, the share 0.3 gives a start at e = -2. The steps 0.01 up to 0.2 all give too
// many ticks (0.2 gives 68..75, eight of them). The step 0.5 gives 27..30, four ticks, so the
// result is 13.5, 14, 14.5, 15 with one decimal.
AxisTicks niceTicks(double lo, double hi, int maxTicks) {
    AxisTicks t;
    // An empty AxisTicks (step 0, no values) for ends that are not finite, reversed or equal, for
    // a width that overflows to infinity, or for maxTicks below 1.
    if (!std::isfinite(lo) || !std::isfinite(hi) || !(hi > lo) || !std::isfinite(hi - lo) ||
        maxTicks < 1)
        return t;
    // From a step somewhat below the range's share per tick upwards: the
    // first of 1, 2, 5 x 10^e that gives few enough ticks.
    const double share = std::floor(std::log10((hi - lo) / maxTicks));
    // A range so small that the share underflows to zero makes log10 give minus infinity. The walk
    // then starts at -330, below the smallest subnormal double. 308 is the largest decimal
    // exponent a finite double reaches.
    for (int e = std::isfinite(share) ? static_cast<int>(share) - 1 : -330; e <= 308; ++e) {
        for (const int m : {1, 2, 5}) {
            // k * m * 10^e, formed so that 7.05 is the double nearest 7.05.
            const double scale = std::pow(10.0, std::abs(e));
            // k * m is a whole number held exactly, and 10^|e| is exact for moderate e. A negative
            // exponent therefore divides by the exact power once, instead of multiplying by an
            // inexact 10^e.
            const auto value = [&](double k) { return e < 0 ? k * m / scale : k * m * scale; };
            const double step = value(1.0);
            // At the extreme exponents the step underflows to zero or overflows to infinity, and
            // it cannot be used.
            if (!(step > 0.0) || !std::isfinite(step)) continue;
            // The 1e-9 slack lets an end that is a multiple of the step, but whose quotient lands
            // just off a whole number through rounding, still count as a tick.
            const double first = std::ceil(lo / step - 1e-9);
            const double last = std::floor(hi / step + 1e-9);
            // A step too fine to count in doubles, or too many ticks: a larger one.
            if (!(std::fabs(first) < 0x1p52) || !(std::fabs(last) < 0x1p52)) continue;
            // The number of multiples of the step from `first` to `last`, both included.
            if (last - first + 1.0 > maxTicks) continue;
            t.step = step;
            // The decimals the step needs, for example two for 0.05 (e = -2) and none for a step
            // of 1 or more.
            t.decimals = std::max(0, -e);
            // k counts exactly as a double because both bounds are below 2^52 in magnitude, so the
            // loop ends.
            for (double k = first; k <= last; k += 1.0) t.values.push_back(value(k));
            return t;
        }
    }
    // Reached only when no step in the walk fits; the ticks stay empty.
    return t;
}

SwrChart::SwrChart(QWidget* parent) : QWidget(parent), span_(new QComboBox(this)) {
    // Move events also arrive with no button held, and that is what drives the hover read-out.
    setMouseTracking(true);
    // paintEvent fills the whole rect with the base colour itself, so Qt need not clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    emptyText_ = tr("Alegeti un rand cu cifre");
    span_->setObjectName(QStringLiteral("swrSpan"));
    // Each item carries its percent as data, which spanPercent reads and setSpanPercent looks up.
    for (const double pct : kSpansPct) span_->addItem(tr("±%1 %").arg(pct), pct);
    span_->setCurrentIndex(span_->findData(kDefaultSpanPct));
    span_->setToolTip(
        tr("Domeniul aratat in jurul frecventei randului; rotita mouse-ului peste grafic il "
           "schimba si ea"));
    span_->setFocusPolicy(Qt::NoFocus);
    // The cached polygon holds pixels for the old range, so a new span is projected before the
    // repaint.
    connect(span_, &QComboBox::currentIndexChanged, this, [this] {
        project();
        update();
    });
    // The plot starts below the span box's height plus a margin. The title and the SWR axis name
    // are drawn in that strip, 6 px above top_.
    top_ = span_->sizeHint().height() + 10;
}

void SwrChart::setCurve(const SwrCurve& curve, const QString& rowName, bool throughLine) {
    curve_ = curve;
    title_ = rowName;
    throughLine_ = throughLine;
    // The empty text shows only when there is nothing to plot. A curve that is ok clears the text,
    // so a stale reason never shows under a new curve.
    emptyText_ = curve.ok ? QString() : tr("Curba nu se poate calcula pentru acest rand");
    // project must run before update, because paintEvent draws only the cached projection.
    project();
    update();
}

void SwrChart::clear(const QString& why) {
    // The default curve has no points, so project leaves the range at zero and paintEvent shows
    // `why`.
    curve_ = SwrCurve{};
    title_.clear();
    emptyText_ = why;
    project();
    update();
}

void SwrChart::setSpanPercent(double percent) {
    // A percent that is not offered is ignored. Picking another index emits currentIndexChanged,
    // which projects and repaints; picking the same index does nothing.
    const int k = span_->findData(percent);
    if (k >= 0) span_->setCurrentIndex(k);
}

double SwrChart::spanPercent() const {
    // With no current item the data converts to 0. project then collapses to the centre and falls
    // back to the whole curve.
    return span_->currentData().toDouble();
}

QString SwrChart::bandwidthText() const {
    // Empty when nothing is plotted. paintEvent still splits the empty text into one empty line.
    if (!curve_.ok || curve_.points.empty()) return {};
    return bandText(curve_.at1_5, QStringLiteral("1.5")) + QLatin1Char('\n') +
           bandText(curve_.at2, QStringLiteral("2"));
}

QRectF SwrChart::plotArea() const {
    // Under the plot: the ticks' values, the axis's name and the two bands.
    const int bottom = 4 * fontMetrics().lineSpacing() + 12;
    // At least 10 px each way, so pointAt never divides by a zero width.
    return QRectF(kLeft, top_, std::max(10, width() - kLeft - kRight),
                  std::max(10, height() - top_ - bottom));
}

double SwrChart::xOf(double f) const {
    const QRectF a = plotArea();
    // A linear map from frequency to pixels; callers first make sure highMhz_ > lowMhz_. With
    // 13..15 MHz over 400 px, 14 MHz lands 200 px right of the plot's left edge.
    return a.left() + (f - lowMhz_) / (highMhz_ - lowMhz_) * a.width();
}

double SwrChart::yOf(double swr) const {
    const QRectF a = plotArea();
    // SWR 1 sits at the bottom and kSwrTop at the top. A value of 2.5 lands at half height, and an
    // infinite SWR is drawn along the top.
    const double s = std::isfinite(swr) ? std::clamp(swr, 1.0, kSwrTop) : kSwrTop;
    return a.bottom() - (s - 1.0) / (kSwrTop - 1.0) * a.height();
}

void SwrChart::project() {
    projected_.clear();
    ticks_ = AxisTicks{};
    // Resetting first means every early return leaves an empty range, which paintEvent and pointAt
    // both treat as nothing to show.
    lowMhz_ = highMhz_ = 0.0;
    const std::vector<SwrPoint>& pts = curve_.points;
    if (pts.size() < 2) return;
    // The row's frequency +- the span, within what was computed.
    const double centre = pts[pts.size() / 2].frequencyMhz;
    // For example, 14.2 MHz at 10 % gives 1.42 MHz either side, 12.78 to 15.62 MHz, before the
    // clip to the computed ends.
    const double span = centre * spanPercent() / 100.0;
    lowMhz_ = std::max(centre - span, pts.front().frequencyMhz);
    highMhz_ = std::min(centre + span, pts.back().frequencyMhz);
    // A span so narrow that the clipped range is empty (a zero span, for example) shows the whole
    // computed curve instead.
    if (!(highMhz_ > lowMhz_)) {
        lowMhz_ = pts.front().frequencyMhz;
        highMhz_ = pts.back().frequencyMhz;
    }
    // Only possible when all samples share one frequency: the range stays empty and the projection
    // stays cleared.
    if (!(highMhz_ > lowMhz_)) return;
    // Room for a label of the axis's width every so often.
    const QFontMetricsF fm(font());
    // The widest label is estimated from the high end with three decimals plus a 28 px gap. A 400
    // px plot with 60 px labels allows six ticks, and never fewer than two.
    const double label = fm.horizontalAdvance(number(highMhz_, 3)) + 28.0;
    ticks_ =
        niceTicks(lowMhz_, highMhz_, std::max(2, static_cast<int>(plotArea().width() / label)));
    // The points within the axis and one beyond each end, for the clip to cut.
    const auto first =
        std::lower_bound(pts.begin(), pts.end(), lowMhz_,
                         [](const SwrPoint& p, double f) { return p.frequencyMhz < f; });
    const auto last =
        std::upper_bound(pts.begin(), pts.end(), highMhz_,
                         [](double f, const SwrPoint& p) { return f < p.frequencyMhz; });
    // One sample beyond each end, where there is one, so the line reaches the plot's edges; the
    // clip in paintEvent cuts off the overhang.
    const auto from = first == pts.begin() ? first : first - 1;
    const auto to = last == pts.end() ? last : last + 1;
    for (auto p = from; p != to; ++p) projected_ << QPointF(xOf(p->frequencyMhz), yOf(p->swr));
}

void SwrChart::resizeEvent(QResizeEvent*) {
    span_->adjustSize();
    // The span box sits at the top right, 4 px from the top and kRight from the right edge.
    span_->move(width() - kRight - span_->width(), 4);
    // The plot's width changes the pixel positions and the number of ticks, so both are worked out
    // again.
    project();
}

void SwrChart::wheelEvent(QWheelEvent* event) {
    // Ignored when nothing is plotted, so the wheel event goes to the parent, for example a scroll
    // area around the chart.
    if (curve_.points.size() < 2) {
        event->ignore();
        return;
    }
    event->accept();
    // One notch of the wheel, one span: forwards narrows it, backwards widens it.
    wheelDelta_ += event->angleDelta().y();
    // angleDelta comes in eighths of a degree, and 120 of them are one notch. The remainder is
    // kept in wheelDelta_, so small high-resolution steps add up across events.
    int k = span_->currentIndex();
    while (wheelDelta_ >= 120) {
        wheelDelta_ -= 120;
        // The spans are listed in ascending order, so forwards moves to a lower index, the
        // narrower span; both directions stop at the ends of the list.
        k = std::max(0, k - 1);
    }
    while (wheelDelta_ <= -120) {
        wheelDelta_ += 120;
        k = std::min(span_->count() - 1, k + 1);
    }
    // An unchanged index emits no signal, so turning the wheel past either end does not repaint.
    span_->setCurrentIndex(k);
}

// Maps the pixel back to a frequency and returns the index of the nearest sample, or -1 outside
// the plot or when nothing is plotted. The hover value -1 is always left of the plot. With samples
// at 14.0 and 14.1 MHz and f = 14.04, the lower one is 0.04 away against 0.06, so it wins; an
// exact tie goes to the upper one.
int SwrChart::pointAt(int x) const {
    const std::vector<SwrPoint>& pts = curve_.points;
    if (pts.size() < 2 || !(highMhz_ > lowMhz_)) return -1;
    const QRectF a = plotArea();
    if (x < a.left() || x > a.right()) return -1;
    // The computed point nearest the frequency under the pointer.
    const double f = lowMhz_ + (x - a.left()) / a.width() * (highMhz_ - lowMhz_);
    const auto above = std::lower_bound(
        pts.begin(), pts.end(), f, [](const SwrPoint& p, double v) { return p.frequencyMhz < v; });
    // Past the last sample, the last sample is the candidate.
    auto best = above == pts.end() ? above - 1 : above;
    if (above != pts.begin() && f - (above - 1)->frequencyMhz < best->frequencyMhz - f)
        best = above - 1;
    return static_cast<int>(best - pts.begin());
}

QString SwrChart::readoutAt(int x) const {
    const int k = pointAt(x);
    if (k < 0) return {};
    const SwrPoint& p = curve_.points[static_cast<std::size_t>(k)];
    // An infinite SWR, a total mismatch, reads as "inf" instead of a number.
    const QString swr = std::isfinite(p.swr) ? number(p.swr, 3) : QStringLiteral("inf");
    return tr("f = %1 MHz   SWR = %2").arg(number(p.frequencyMhz, 4), swr);
}

void SwrChart::mouseMoveEvent(QMouseEvent* event) {
    // Only the position is stored here; paintEvent finds the nearest sample.
    hoverX_ = static_cast<int>(event->position().x());
    update();
}

void SwrChart::leaveEvent(QEvent*) {
    // -1 lies left of the plot, so pointAt rejects it and no read-out is drawn.
    hoverX_ = -1;
    update();
}

void SwrChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    p.setPen(palette().text().color());
    const QFontMetrics fm = fontMetrics();
    // Fewer than two samples or an empty range shows the reason text centred in the widget.
    if (curve_.points.size() < 2 || !(highMhz_ > lowMhz_)) {
        p.drawText(rect(), Qt::AlignCenter, emptyText_);
        return;
    }
    const QRectF a = plotArea();
    // Antialiasing stays off for the grid so that its one-pixel lines stay sharp; it is switched
    // on only for the curve.
    p.setRenderHint(QPainter::Antialiasing, false);

    // Grid: at round frequencies, SWR 1 to 4 by 0.5.
    QPen grid(QColor(220, 220, 220));
    for (const double f : ticks_.values) {
        const double x = xOf(f);
        p.setPen(grid);
        p.drawLine(QPointF(x, a.top()), QPointF(x, a.bottom()));
        p.setPen(palette().text().color());
        const QString label = number(f, ticks_.decimals);
        const double w = fm.horizontalAdvance(label);
        // A label near either end is pushed inward so it stays within the widget.
        const double left = std::clamp(x - w / 2.0, 0.0, width() - w - 1.0);
        p.drawText(QPointF(left, a.bottom() + fm.ascent() + 3), label);
    }
    // Seven grid lines, from 1.0 to 4.0 in steps of 0.5; the 1e-9 keeps the top line in.
    for (double s = 1.0; s <= kSwrTop + 1e-9; s += 0.5) {
        const double y = yOf(s);
        p.setPen(grid);
        p.drawLine(QPointF(a.left(), y), QPointF(a.right(), y));
        p.setPen(palette().text().color());
        const QString label = number(s, 1);
        // The SWR labels are right-aligned 5 px left of the plot and roughly centred on their
        // lines.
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
    p.drawText(QPointF(4, top_ - 6), tr("SWR"));

    // The curve.
    p.setRenderHint(QPainter::Antialiasing, true);
    // The clip reaches 1 px beyond the plot, so the 2 px pen is not cut in half at the edges,
    // while the samples beyond each end are cut off.
    p.setClipRect(a.adjusted(-1, -1, 1, 1));
    p.setPen(QPen(QColor(20, 60, 200), 2));
    p.drawPolyline(projected_);
    p.setClipping(false);

    // Title and notes; the title stops short of the span box.
    p.setPen(palette().text().color());
    const QString held =
        throughLine_ ? tr("C1, C2 la adaptare; impedanta antenei tinuta constanta, prin linie")
                     : tr("C1, C2 la adaptare; impedanta antenei tinuta constanta");
    const QString title = title_.isEmpty() ? held : title_ + QStringLiteral(": ") + held;
    // The title ends 8 px short of the span box, and its width never goes below zero.
    const int titleWidth = std::max(0, span_->x() - kLeft - 8);
    p.drawText(QPointF(kLeft, top_ - 6), fm.elidedText(title, Qt::ElideRight, titleWidth));
    const QStringList bands = bandwidthText().split(QLatin1Char('\n'));
    // The band lines are aligned to the bottom: the last one sits 6 px above the bottom, and each
    // earlier one a line higher.
    for (qsizetype k = 0; k < bands.size(); ++k)
        p.drawText(QPointF(kLeft, height() - 6 - (bands.size() - 1 - k) * fm.lineSpacing()),
                   fm.elidedText(bands[k], Qt::ElideRight, width() - kLeft - kRight));

    // The read-out under the pointer.
    const int k = pointAt(hoverX_);
    if (k >= 0) {
        const SwrPoint& point = curve_.points[static_cast<std::size_t>(k)];
        const QPointF at(xOf(point.frequencyMhz), yOf(point.swr));
        p.setPen(QPen(QColor(120, 120, 120), 1, Qt::DotLine));
        p.drawLine(QPointF(at.x(), a.top()), QPointF(at.x(), a.bottom()));
        const QString text = readoutAt(hoverX_);
        // The box starts 6 px right of the point, but shifts left so that its right edge stays 2
        // px inside the plot.
        const QRectF box(std::min(at.x() + 6, a.right() - fm.horizontalAdvance(text) - 8),
                         a.top() + 4, fm.horizontalAdvance(text) + 6, fm.height() + 2);
        p.fillRect(box, QColor(255, 255, 225));
        p.setPen(palette().text().color());
        p.drawRect(box);
        p.drawText(box, Qt::AlignCenter, text);
        // The brush is set only here, so the rectangles drawn earlier stay unfilled and only the
        // marker dot is filled.
        p.setBrush(QColor(20, 60, 200));
        p.drawEllipse(at, 3, 3);
    }
}

}  // namespace tuner
