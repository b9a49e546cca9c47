/*
 * The Smith chart widget shades each matched point of a coverage map by the tuner's efficiency
 * into a cached image. It then paints the resistance and reactance circles over that image,
 * followed by the loads' markers, a legend of the efficiency bands and a read-out of the point
 * under the mouse. setMap() and resizeEvent() re-render the cached image, because the image is
 * sized to the chart square; setLoadPoints() only repaints. toWidget() and toGamma() map between
 * the unit disc of reflection coefficients and widget pixels through chartRect(), so drawing and
 * the mouse read-out share one geometry.
 */
#include "app/smith_chart.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "coverage/two_port.h"
#include "match/match.h"

namespace tuner {

namespace {

// These sizes in pixels cover the space around the chart, the legend below it and the read-out
// line above it, and chartRect() subtracts all of them from the height.
constexpr int kMargin = 28;
constexpr int kLegendHeight = 46;
constexpr int kReadOutHeight = 20;

// The circles drawn, in ohm: resistance and reactance.
constexpr double kResistances[] = {10, 25, 50, 100, 250};
constexpr double kReactances[] = {10, 25, 50, 100, 250};

// The bands of the shading, best first: red for a tuner that heats, green
// for one that passes nearly everything on.
struct EfficiencyBand {
    double from;  // %
    QColor colour;
    const char* label;
};
// shade() returns the first band whose bound the efficiency reaches, so the bounds must fall from
// first to last; for example, 87 fails 95 and 90 and stops at 80, giving "80-90", while the last
// bound catches every finite value.
const EfficiencyBand kBands[] = {
    {95, QColor(20, 120, 50), ">= 95"},  {90, QColor(70, 170, 70), "90-95"},
    {80, QColor(170, 205, 60), "80-90"}, {70, QColor(240, 200, 40), "70-80"},
    {50, QColor(240, 130, 40), "50-70"}, {-1e300, QColor(200, 40, 40), "< 50"},
};

QString ohms(double value, int decimals = 1) {
    return QString::number(value, 'f', decimals);
}

}  // namespace

SmithChart::SmithChart(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

void SmithChart::setMap(std::shared_ptr<const CoverageMap> map) {
    map_ = std::move(map);
    renderRegion();
    update();
}

void SmithChart::setLoadPoints(std::vector<SmithLoadPoint> points) {
    loads_ = std::move(points);
    update();
}

QRectF SmithChart::chartRect() const {
    const double w = width() - 2.0 * kMargin;
    const double h = height() - 2.0 * kMargin - kLegendHeight - kReadOutHeight;
    // For a 400 x 500 widget, w = 344 and h = 500 - 56 - 46 - 20 = 378, so side = 344 at left 28
    // and top 48; the floor of 10 keeps a tiny widget from getting an empty or negative chart.
    const double side = std::max(10.0, std::min(w, h));
    return {(width() - side) / 2.0, kMargin + kReadOutHeight, side, side};
}

// The imaginary part grows upward, so it is subtracted from the centre's y; toGamma() below is the
// exact inverse.
QPointF SmithChart::toWidget(std::complex<double> gamma) const {
    const QRectF r = chartRect();
    return {r.center().x() + gamma.real() * r.width() / 2.0,
            r.center().y() - gamma.imag() * r.height() / 2.0};
}

std::complex<double> SmithChart::toGamma(QPointF at) const {
    const QRectF r = chartRect();
    return {(at.x() - r.center().x()) / (r.width() / 2.0),
            -(at.y() - r.center().y()) / (r.height() / 2.0)};
}

// A NaN efficiency fails every comparison and falls through to the last band's colour.
QColor SmithChart::shade(double efficiencyPct) {
    for (const EfficiencyBand& b : kBands)
        if (efficiencyPct >= b.from) return b.colour;
    return kBands[std::size(kBands) - 1].colour;
}

void SmithChart::renderRegion() {
    const QRectF r = chartRect();
    const qreal ratio = devicePixelRatioF();
    const QSize size(static_cast<int>(std::ceil(r.width() * ratio)),
                     static_cast<int>(std::ceil(r.height() * ratio)));
    // The image covers only the chart square, in device pixels at the screen's ratio, and it stays
    // transparent when there is no map or nothing matched.
    region_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
    region_.setDevicePixelRatio(ratio);
    region_.fill(Qt::transparent);
    if (!map_ || map_->matchedCount == 0) return;
    QPainter p(&region_);
    p.setRenderHint(QPainter::Antialiasing, false);
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, r.width(), r.height()));
    p.setClipPath(circle);
    // With a side of 344 the radius is 172 px, so a cell is 3.44 px; the extra 0.5 px in each fill
    // overlaps neighbouring cells so no seams show with antialiasing off.
    const double cell = 0.02 * r.width() / 2.0;  // one grid step in pixels
    for (const CoveragePoint& pt : map_->points) {
        if (!pt.matched) continue;
        // This is the same mapping as toWidget(), but relative to the image's corner, because
        // paintEvent() draws the image at chartRect().topLeft().
        const double x = (pt.gamma.real() + 1.0) * r.width() / 2.0;
        const double y = (1.0 - pt.gamma.imag()) * r.height() / 2.0;
        p.fillRect(QRectF(x - cell / 2.0, y - cell / 2.0, cell + 0.5, cell + 0.5),
                   shade(pt.efficiencyPct));
    }
}

void SmithChart::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The cached image depends on chartRect(), so it must be rebuilt to the new size.
    renderRegion();
}

void SmithChart::drawGrid(QPainter& p) const {
    const QRectF r = chartRect();
    const double radius = r.width() / 2.0;
    QPainterPath circle;
    circle.addEllipse(r);
    p.save();
    p.setClipPath(circle);
    p.setPen(QPen(QColor(150, 150, 170), 1.0));
    p.setBrush(Qt::NoBrush);
    // Constant resistance: centre r/(r+1), radius 1/(r+1) (normalised).
    for (double ohm : kResistances) {
        // When n = 1 (ohm equal to the reference), the circle is centred at 0.5 with half the
        // chart's radius.
        const double n = ohm / kReferenceOhm;
        const QPointF c = toWidget({n / (n + 1.0), 0.0});
        const double rr = radius / (n + 1.0);
        p.drawEllipse(c, rr, rr);
    }
    // Constant reactance: centre 1 + j/x, radius 1/|x|.
    for (double ohm : kReactances)
        for (double sign : {1.0, -1.0}) {
            // When n = 1, the centre is at 1 + j with the chart's full radius, off the disc; the
            // clip keeps only the arc inside.
            const double n = sign * ohm / kReferenceOhm;
            const QPointF c = toWidget({1.0, 1.0 / n});
            const double rr = radius / std::fabs(n);
            p.drawEllipse(c, rr, rr);
        }
    p.drawLine(toWidget({-1.0, 0.0}), toWidget({1.0, 0.0}));
    p.restore();
    // The rim is drawn after restore(), so it is unclipped and heavier than the grid.
    p.setPen(QPen(QColor(60, 60, 80), 1.5));
    p.drawEllipse(r);

    // The values: resistances along the real axis, reactances at the rim.
    p.setPen(QColor(60, 60, 80));
    QFont f = font();
    f.setPointSizeF(std::max(6.0, f.pointSizeF() * 0.8));
    p.setFont(f);
    const QFontMetricsF fm(f);
    for (double ohm : kResistances) {
        const double n = ohm / kReferenceOhm;
        // Each label sits where its resistance circle meets the real axis on the left, at (n -
        // 1)/(n + 1); for n = 1 that point is the centre.
        const QPointF at = toWidget({(n - 1.0) / (n + 1.0), 0.0});
        p.drawText(QPointF(at.x() + 2, at.y() - 3), ohms(ohm, 0));
    }
    p.drawText(QPointF(toWidget({-1.0, 0.0}).x() + 2, toWidget({-1.0, 0.0}).y() - 3), "0");
    for (double ohm : kReactances)
        for (double sign : {1.0, -1.0}) {
            const std::complex<double> z{0.0, sign * ohm};
            const std::complex<double> g = reflectionOf(z);
            // Scaling by 1.04 moves the label out from the centre past the reactance's own point,
            // so it sits just beyond the rim.
            const QPointF at = toWidget(g * 1.04);
            const QString text = (sign > 0 ? "+j" : "-j") + ohms(ohm, 0);
            const double w = fm.horizontalAdvance(text);
            p.drawText(QPointF(at.x() - w / 2.0, at.y() + fm.ascent() / 2.0), text);
        }
}

void SmithChart::drawLegend(QPainter& p) const {
    const QRectF r = chartRect();
    const double top = r.bottom() + 12;
    p.setPen(palette().color(QPalette::Text));
    p.setBrush(Qt::NoBrush);
    if (!map_) return;
    if (map_->matchedCount == 0) {
        p.drawText(QRectF(r.left(), top, r.width(), 30), Qt::AlignHCenter | Qt::AlignTop,
                   tr("Nicio sarcina adaptabila la aceasta frecventa"));
        return;
    }
    // The bands from low to high, left to right, each a swatch and its label.
    const QFontMetricsF fm(font());
    const double swatch = 14.0;
    double width = 0.0;
    // The total width is measured first with the same step the loop below uses, so the row comes
    // out centred.
    for (const EfficiencyBand& b : kBands) width += swatch + 4 + fm.horizontalAdvance(b.label) + 12;
    double x = r.center().x() - width / 2.0;
    // The count runs down without going below zero, so the lowest band is placed on the left.
    for (std::size_t k = std::size(kBands); k-- > 0;) {
        const EfficiencyBand& b = kBands[k];
        const QRectF box(x, top, swatch, swatch);
        p.fillRect(box, b.colour);
        p.drawRect(box);
        p.drawText(QPointF(x + swatch + 4, top + swatch - 2), b.label);
        x += swatch + 4 + fm.horizontalAdvance(b.label) + 12;
    }
    // Across the whole width: a small chart must not cut it short.
    p.drawText(QRectF(0, top + swatch + 4, this->width(), 18), Qt::AlignHCenter | Qt::AlignTop,
               tr("Randament in %, cu efect pelicular (zona adaptabila: de la %1 la %2 %)")
                   .arg(QString::number(map_->minEfficiencyPct, 'f', 1),
                        QString::number(map_->maxEfficiencyPct, 'f', 1)));
}

void SmithChart::drawLoads(QPainter& p) const {
    p.setRenderHint(QPainter::Antialiasing, true);
    for (const SmithLoadPoint& l : loads_) {
        const std::complex<double> g = reflectionOf(l.impedance);
        // A load on or outside the unit circle, or one with a NaN reflection, fails this test and
        // gets no marker.
        if (!(std::norm(g) < 1.0)) continue;
        const QPointF at = toWidget(g);
        p.setPen(QPen(Qt::black, 2.0));
        p.setBrush(Qt::white);
        p.drawEllipse(at, 5.0, 5.0);
        p.drawLine(at + QPointF(-3, 0), at + QPointF(3, 0));
        p.drawLine(at + QPointF(0, -3), at + QPointF(0, 3));
        p.setPen(Qt::black);
        p.drawText(at + QPointF(8, -6), l.name);
    }
}

// The shading goes first so the grid, the markers and the legend all land on top of it.
void SmithChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF r = chartRect();
    p.drawImage(r.topLeft(), region_);
    drawGrid(p);
    drawLoads(p);
    drawLegend(p);
    p.setPen(palette().color(QPalette::Text));
    p.drawText(QRectF(kMargin / 2.0, 2, width() - kMargin, kReadOutHeight),
               Qt::AlignLeft | Qt::AlignVCenter, readOut_);
}

QString SmithChart::readOut(std::complex<double> gamma) const {
    // Outside the disc, NaN included, the read-out is empty.
    if (!(std::norm(gamma) < 1.0)) return {};
    const std::complex<double> z = impedanceOf(gamma);
    QString text = tr("R = %1 ohm  X = %2 ohm").arg(ohms(z.real()), ohms(z.imag()));
    if (map_ != nullptr) {
        // A null nearest point adds nothing; an unmatched one adds only the
        // outside-the-matchable-zone note.
        const CoveragePoint* p = map_->nearest(gamma);
        if (p != nullptr && p->matched)
            text += tr("   C1 = %1 pF  C2 = C3 = %2 pF  randament %3 %")
                        .arg(QString::number(p->c1 * 1e12, 'f', 1),
                             QString::number(p->c2 * 1e12, 'f', 1),
                             QString::number(p->efficiencyPct, 'f', 1));
        else if (p != nullptr)
            text += tr("   (in afara zonei adaptabile)");
    }
    return text;
}

void SmithChart::mouseMoveEvent(QMouseEvent* event) {
    const QString text = readOut(toGamma(event->position()));
    // Only a changed text repaints the read-out strip above the chart and emits hovered().
    if (text != readOut_) {
        readOut_ = text;
        update(QRect(0, 0, width(), kMargin + kReadOutHeight));
        emit hovered(readOut_);
    }
}

void SmithChart::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // Leaving the widget clears the read-out, repaints it and sends an empty string, so no
    // position is left shown from the last hover.
    readOut_.clear();
    update();
    emit hovered(readOut_);
}

}  // namespace tuner
