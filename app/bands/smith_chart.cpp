/*
 * Draws a Smith chart widget whose geometry all comes from layout_: layoutFor splits the widget
 * into the chart square, the read-out and the legend, and relayout (run at construction, on resize
 * and on font change) recomputes it first, then re-places the labels and re-renders the shaded
 * region, since both of those read layout_. setMap re-renders only the region, setLoadPoints
 * re-places only the labels, and setOutOfDate swaps a greyed copy of the region in or out.
 * paintEvent composites the cached region image, the grid, the label boxes, the markers, the
 * legend and the read-out in that order. Mouse moves map the pointer to a reflection coefficient
 * through toGamma, refresh readOut_ and emit hovered.
 */
#include "app/bands/smith_chart.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "coverage/two_port.h"
#include "match/match.h"

namespace tuner {

namespace {

// The circles drawn, in ohm: resistance and reactance.
constexpr double kResistances[] = {10, 25, 50, 100, 250};
// Each value is used with both signs, giving ten reactance circles and ten labels at the rim.
constexpr double kReactances[] = {10, 25, 50, 100, 250};

// The column beside the circle for the read-out and the legend: at least
// this wide, or they go under and over the circle.
constexpr double kColumnWidth = 180.0;
constexpr double kSwatch = 14.0;
// A marker is drawn at radius 5 with a 2-pixel pen, so its outer edge reaches 6, which is the
// square layOutLabels treats as the marker's obstacle.
constexpr double kMarkerRadius = 6.0;

// The scale's values: dark on the chart's white, whatever the palette.
const QColor kScaleInk(25, 25, 45);
const QColor kGridLine(150, 150, 170);

// The bands of the shading, best first: red for a tuner that heats, green
// for one that passes nearly everything on.
struct EfficiencyBand {
    // Inclusive lower bound: shade takes the first band, in table order, whose from is at or below
    // the value.
    double from;  // %
    QColor colour;
    const char* label;
};
// The order must stay descending in from; the last band's -1e300 catches every value the others
// miss.
const EfficiencyBand kBands[] = {
    {95, QColor(20, 120, 50), ">= 95"},  {90, QColor(70, 170, 70), "90-95"},
    {80, QColor(170, 205, 60), "80-90"}, {70, QColor(240, 200, 40), "70-80"},
    {50, QColor(240, 130, 40), "50-70"}, {-1e300, QColor(200, 40, 40), "< 50"},
};

QString ohms(double value, int decimals = 1) {
    return QString::number(value, 'f', decimals);
}

// The region in light greys: still there to compare with, plainly not the
// present one.
QImage greyedCopy(const QImage& image) {
    // Non-premultiplied ARGB32, so qGray and qRgba work on straight colour values even though
    // region_ is premultiplied.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb c = line[x];
            // Fully transparent pixels (outside the circle, or unshaded) stay transparent.
            if (qAlpha(c) == 0) continue;
            // Pulls every grey towards white: black 0 becomes 255 - 255*2/5 = 153 and white stays
            // 255, so the copy lies within 153..255.
            const int g = 255 - (255 - qGray(c)) * 2 / 5;
            line[x] = qRgba(g, g, g, qAlpha(c));
        }
    }
    // Set explicitly so the copy draws at the same logical size as the region it replaces.
    out.setDevicePixelRatio(image.devicePixelRatio());
    return out;
}

// A rectangle of `size` whose side nearest the circle's centre touches the
// point at `angle` (radians, counter-clockwise from the right) just outside
// the rim.
QRectF outsideRim(QPointF centre, double radius, double angle, QSizeF size) {
    // The sine is negated below because widget y grows downward.
    const double c = std::cos(angle), s = std::sin(angle);
    const QPointF at = centre + QPointF(c * (radius + 3.0), -s * (radius + 3.0));
    // Shifts the rectangle outward by half its size along the angle: at pi (left), c = -1 and s =
    // 0, so the middle lies w/2 left of the point and the right edge touches it.
    const QPointF middle = at + QPointF(c * size.width() / 2.0, -s * size.height() / 2.0);
    return {middle.x() - size.width() / 2.0, middle.y() - size.height() / 2.0, size.width(),
            size.height()};
}

}  // namespace

// Greedy and order-dependent: an earlier label in choices always wins over a later one, and
// unplaced (empty) entries block nothing.
std::vector<std::optional<QRectF>> placeLabels(const std::vector<std::vector<QRectF>>& choices,
                                               const std::vector<QRectF>& obstacles,
                                               const QRectF& bounds) {
    std::vector<std::optional<QRectF>> placed;
    placed.reserve(choices.size());
    const auto fits = [&](const QRectF& r) {
        // The whole rectangle must lie inside bounds, so a label partly off the widget is refused.
        if (!bounds.contains(r)) return false;
        for (const QRectF& o : obstacles)
            if (o.intersects(r)) return false;
        for (const std::optional<QRectF>& p : placed)
            if (p && p->intersects(r)) return false;
        return true;
    };
    // Result k belongs to choices[k]; a label with an empty list of choices gets nullopt.
    for (const std::vector<QRectF>& label : choices) {
        std::optional<QRectF> chosen;
        for (const QRectF& r : label)
            if (fits(r)) {
                chosen = r;
                break;
            }
        placed.push_back(chosen);
    }
    return placed;
}

// Example: width 100 and minWidth 40 give widths 100, 75, 56.25 and 42.19 (the next, 31.6, is not
// above 40), then 40 itself; that is five widths of eight places, 40 rectangles.
std::vector<QRectF> labelChoicesAround(QPointF point, QSizeF size, double radius, double minWidth) {
    std::vector<double> widths{size.width()};
    for (double w = size.width() * 0.75; w > minWidth; w *= 0.75) widths.push_back(w);
    // Makes minWidth the last width tried; when minWidth is at least the full width, only the full
    // width is tried.
    if (minWidth < size.width()) widths.push_back(minWidth);
    const double h = size.height();
    const double d = radius + 1.0;    // diagonal places: clear of the marker's square
    const double gap = radius + 2.0;  // straight places
    const double x = point.x(), y = point.y();
    std::vector<QRectF> rects;
    // All eight places at one width come before any narrower width, so a name is shortened only
    // where no full-width place fits.
    for (const double w : widths) {
        rects.emplace_back(x + d, y - d - h, w, h);
        rects.emplace_back(x + d, y + d, w, h);
        rects.emplace_back(x - d - w, y - d - h, w, h);
        rects.emplace_back(x - d - w, y + d, w, h);
        rects.emplace_back(x - w / 2.0, y - gap - h, w, h);
        rects.emplace_back(x - w / 2.0, y + gap, w, h);
        rects.emplace_back(x + gap, y - h / 2.0, w, h);
        rects.emplace_back(x - gap - w, y - h / 2.0, w, h);
    }
    return rects;
}

SmithChart::SmithChart(QWidget* parent) : QWidget(parent) {
    // Mouse moves arrive without a button held, so the read-out follows the pointer while
    // hovering.
    setMouseTracking(true);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    // Gives layout_ and region_ values before the first paint; resizeEvent redoes this once the
    // widget has its real size.
    relayout();
}

void SmithChart::setMap(std::shared_ptr<const CoverageMap> map) {
    map_ = std::move(map);
    // Labels are not re-placed: neither the scale's nor the loads' labels depend on the map.
    renderRegion();
    update();
}

void SmithChart::setOutOfDate(bool outOfDate) {
    // Unchanged state: no copy and no repaint.
    if (outOfDate == outOfDate_) return;
    outOfDate_ = outOfDate;
    // The greyed copy is made once; renderRegion clears greyed_ whenever region_ changes, so a
    // kept copy always matches the present region.
    if (outOfDate_ && greyed_.isNull() && !region_.isNull()) greyed_ = greyedCopy(region_);
    update();
}

void SmithChart::setLoadPoints(std::vector<SmithLoadPoint> points) {
    loads_ = std::move(points);
    // The names and markers are obstacles for each other, so every label is placed again.
    layOutLabels();
    update();
}

QFont SmithChart::scaleFont() const {
    // The widget's own size, never smaller than 9 points: the values must
    // read at a glance.
    QFont f = font();
    // A pixel-sized font reports a point size of -1, so the 12-pixel floor applies to it instead.
    if (f.pointSizeF() > 0)
        f.setPointSizeF(std::max(f.pointSizeF(), 9.0));
    else
        f.setPixelSize(std::max(f.pixelSize(), 12));
    return f;
}

// Works out both arrangements and keeps the one giving the larger circle; a tie goes to the column
// beside it.
SmithChart::Layout SmithChart::layoutFor(QSizeF size) const {
    const QFontMetricsF scale(scaleFont());
    const QFontMetricsF text(font());
    // Room around the circle for the values at its rim.
    const double sideMargin = scale.horizontalAdvance(QStringLiteral("+j250")) + 8.0;
    const double endMargin = scale.height() + 6.0;
    const double line = text.lineSpacing();
    const double w = size.width(), h = size.height();

    // Beside: the circle at the left, a column for the read-out and legend.
    const double besideSide = std::min(w - 2.0 * sideMargin - kColumnWidth, h - 2.0 * endMargin);
    // Otherwise: the read-out on one line above, the legend below.
    const double readOutHeight = line + 4.0;
    const double legendHeight = kSwatch + 6.0 + 2.0 * line + 4.0;
    const double belowSide =
        std::min(w - 2.0 * sideMargin, h - readOutHeight - legendHeight - 2.0 * endMargin);
    Layout l;
    if (besideSide >= belowSide) {
        // Never below 10, so a very small widget still has a square to draw, though its parts may
        // then overflow.
        const double side = std::max(10.0, besideSide);
        l.beside = true;
        l.chart = QRectF(sideMargin, (h - side) / 2.0, side, side);
        const double left = l.chart.right() + sideMargin + 4.0;
        const double width = std::max(10.0, w - left - 4.0);
        l.readOut = QRectF(left, 4.0, width, 5.0 * line);
        // The legend takes the rest of the height under the read-out.
        l.legend = QRectF(left, l.readOut.bottom() + line, width,
                          std::max(10.0, h - l.readOut.bottom() - line - 4.0));
    } else {
        const double side = std::max(10.0, belowSide);
        // Read-out, circle and legend together in the middle of the height.
        const double top =
            std::max(0.0, (h - readOutHeight - legendHeight - 2.0 * endMargin - side) / 2.0);
        l.chart = QRectF((w - side) / 2.0, top + readOutHeight + endMargin, side, side);
        l.readOut = QRectF(4.0, top, std::max(10.0, w - 8.0), readOutHeight);
        l.legend = QRectF(4.0, l.chart.bottom() + endMargin, std::max(10.0, w - 8.0), legendHeight);
    }
    return l;
}

void SmithChart::relayout() {
    layout_ = layoutFor(QSizeF(size()));
    layOutLabels();
    renderRegion();
}

void SmithChart::layOutLabels() {
    // Scale labels are placed first and become obstacles for load names, so the scale keeps its
    // places and names go around them.
    labels_.clear();
    const QRectF r = layout_.chart;
    const QPointF centre = r.center();
    const double radius = r.width() / 2.0;
    const QFontMetricsF scale(scaleFont());
    const auto sized = [&](const QString& text) {
        return QSizeF(scale.horizontalAdvance(text) + 4.0, scale.height());
    };

    // The scale: reactances outside the rim, resistances along the real
    // axis. Each has its one place; one that would overlap another is left
    // out rather than printed over it.
    std::vector<QString> texts;
    std::vector<std::vector<QRectF>> choices;
    const QString zero = QStringLiteral("0");
    texts.push_back(zero);
    // Zero sits at the left end of the real axis, the point at angle pi.
    choices.push_back({outsideRim(centre, radius, std::numbers::pi, sized(zero))});
    for (double ohm : kReactances)
        for (double sign : {1.0, -1.0}) {
            const std::complex<double> g = reflectionOf({0.0, sign * ohm});
            const QString text =
                (sign > 0 ? QStringLiteral("+j") : QStringLiteral("-j")) + ohms(ohm, 0);
            texts.push_back(text);
            // The angle of the rim point for this reactance puts its label just outside the rim
            // there.
            choices.push_back({outsideRim(centre, radius, std::arg(g), sized(text))});
        }
    for (double ohm : kResistances) {
        const double n = ohm / kReferenceOhm;
        // (n-1)/(n+1) is the reflection of a pure resistance: 100 ohm on a 50 ohm reference gives
        // n = 2 and a point a third of the radius right of the centre.
        const QPointF at = toWidget({(n - 1.0) / (n + 1.0), 0.0});
        const QString text = ohms(ohm, 0);
        const QSizeF size = sized(text);
        texts.push_back(text);
        // Up and to the right of its crossing with the real axis, clear of the axis line.
        choices.push_back(
            {QRectF(at.x() + 2.0, at.y() - 2.0 - size.height(), size.width(), size.height())});
    }
    // No label may cover the read-out or the legend.
    std::vector<QRectF> obstacles{layout_.readOut, layout_.legend};
    const std::vector<std::optional<QRectF>> scalePlaced =
        placeLabels(choices, obstacles, QRectF(rect()));
    for (std::size_t k = 0; k < scalePlaced.size(); ++k)
        if (scalePlaced[k]) {
            labels_.push_back({texts[k], *scalePlaced[k], false});
            obstacles.push_back(*scalePlaced[k]);
        }

    // The loads: every marker is an obstacle to every name.
    std::vector<QPointF> points;
    std::vector<QString> names;
    for (const SmithLoadPoint& l : loads_) {
        const std::complex<double> g = reflectionOf(l.impedance);
        // The negated test also skips NaN and points on or beyond the rim; drawLoads uses the same
        // test, so markers and names agree.
        if (!(std::norm(g) < 1.0)) continue;
        points.push_back(toWidget(g));
        names.push_back(l.name);
    }
    // Every marker becomes an obstacle before any name is placed, so no name can cover a marker
    // placed later.
    for (const QPointF& p : points)
        obstacles.emplace_back(p.x() - kMarkerRadius, p.y() - kMarkerRadius, 2.0 * kMarkerRadius,
                               2.0 * kMarkerRadius);
    const QFontMetricsF fm(font());
    choices.clear();
    for (std::size_t k = 0; k < points.size(); ++k) {
        const QSizeF size(fm.horizontalAdvance(names[k]) + 6.0, fm.height());
        // The narrowest choice holds the first character and an ellipsis, unless the whole name is
        // shorter still.
        const double shortest =
            std::min(size.width(), fm.horizontalAdvance(names[k].left(1) + QChar(0x2026)) + 6.0);
        choices.push_back(labelChoicesAround(points[k], size, kMarkerRadius, shortest));
    }
    const std::vector<std::optional<QRectF>> loadPlaced =
        placeLabels(choices, obstacles, QRectF(rect()));
    for (std::size_t k = 0; k < loadPlaced.size(); ++k)
        if (loadPlaced[k]) {
            // The rectangle carries 6 pixels of padding; at full width the name fits and is shown
            // whole, and in a narrower place it ends in an ellipsis.
            const QString shown =
                fm.elidedText(names[k], Qt::ElideRight, loadPlaced[k]->width() - 5.0);
            labels_.push_back({shown, *loadPlaced[k], true});
        }
}

// Maps the unit circle onto the chart square, with imaginary up; toGamma is its exact inverse, and
// points outside the square give a magnitude above 1.
QPointF SmithChart::toWidget(std::complex<double> gamma) const {
    const QRectF r = layout_.chart;
    return {r.center().x() + gamma.real() * r.width() / 2.0,
            r.center().y() - gamma.imag() * r.height() / 2.0};
}

std::complex<double> SmithChart::toGamma(QPointF at) const {
    const QRectF r = layout_.chart;
    return {(at.x() - r.center().x()) / (r.width() / 2.0),
            -(at.y() - r.center().y()) / (r.height() / 2.0)};
}

QColor SmithChart::shade(double efficiencyPct) {
    for (const EfficiencyBand& b : kBands)
        if (efficiencyPct >= b.from) return b.colour;
    // Reached only when no band matches, as for NaN, which fails every comparison.
    return kBands[std::size(kBands) - 1].colour;
}

void SmithChart::renderRegion() {
    const QRectF r = layout_.chart;
    const qreal ratio = devicePixelRatioF();
    // Device pixels, rounded up so that a fractional square is fully covered.
    const QSize size(static_cast<int>(std::ceil(r.width() * ratio)),
                     static_cast<int>(std::ceil(r.height() * ratio)));
    region_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
    region_.setDevicePixelRatio(ratio);
    region_.fill(Qt::transparent);
    greyed_ = QImage();
    // With nothing matched the region stays transparent, and drawLegend says so in words.
    if (map_ && map_->matchedCount > 0) {
        QPainter p(&region_);
        // Without antialiasing, neighbouring cells meet edge to edge with no faint seams.
        p.setRenderHint(QPainter::Antialiasing, false);
        QPainterPath circle;
        circle.addEllipse(QRectF(0, 0, r.width(), r.height()));
        p.setClipPath(circle);
        const double cell = 0.02 * r.width() / 2.0;  // one grid step in pixels
        for (const CoveragePoint& pt : map_->points) {
            if (!pt.matched) continue;
            // Relative to the image, whose origin is the chart's top-left: toWidget's mapping
            // without the offset.
            const double x = (pt.gamma.real() + 1.0) * r.width() / 2.0;
            const double y = (1.0 - pt.gamma.imag()) * r.height() / 2.0;
            // The half-pixel overhang closes gaps that rounding would leave between neighbouring
            // cells.
            p.fillRect(QRectF(x - cell / 2.0, y - cell / 2.0, cell + 0.5, cell + 0.5),
                       shade(pt.efficiencyPct));
        }
    }
    // A region re-rendered while out of date needs its grey copy again, since greyed_ was cleared
    // above.
    if (outOfDate_) greyed_ = greyedCopy(region_);
}

void SmithChart::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void SmithChart::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A new font changes the margins, the fonts the labels are measured with and so the whole
    // layout.
    if (event->type() == QEvent::FontChange) relayout();
}

void SmithChart::drawGrid(QPainter& p) const {
    const QRectF r = layout_.chart;
    const double radius = r.width() / 2.0;
    QPainterPath circle;
    circle.addEllipse(r);
    p.save();
    // Clipped to the chart, because most of the circles extend beyond the unit circle.
    p.setClipPath(circle);
    p.setPen(QPen(kGridLine, 1.0));
    p.setBrush(Qt::NoBrush);
    // Constant resistance: centre r/(r+1), radius 1/(r+1) (normalised).
    for (double ohm : kResistances) {
        const double n = ohm / kReferenceOhm;
        const QPointF c = toWidget({n / (n + 1.0), 0.0});
        // Normalised radius 1/(n+1) in pixels: 50 ohm on a 50 ohm reference gives half the chart's
        // radius.
        const double rr = radius / (n + 1.0);
        p.drawEllipse(c, rr, rr);
    }
    // Constant reactance: centre 1 + j/x, radius 1/|x|.
    for (double ohm : kReactances)
        for (double sign : {1.0, -1.0}) {
            const double n = sign * ohm / kReferenceOhm;
            // Negative reactances put the centre below the axis; clipping keeps only the arcs
            // inside the chart.
            const QPointF c = toWidget({1.0, 1.0 / n});
            const double rr = radius / std::fabs(n);
            p.drawEllipse(c, rr, rr);
        }
    p.drawLine(toWidget({-1.0, 0.0}), toWidget({1.0, 0.0}));
    p.restore();
    // Drawn after restore, so the thicker rim is not clipped to half its width.
    p.setPen(QPen(QColor(60, 60, 80), 1.5));
    p.drawEllipse(r);
}

void SmithChart::drawLabels(QPainter& p) const {
    // Each on a light box of its own, so that it reads over the shading.
    const QFont scale = scaleFont();
    QColor box = palette().color(QPalette::Base);
    // Partly opaque (215 of 255) so the shading still shows faintly through the boxes.
    box.setAlpha(215);
    for (const PlacedLabel& l : labels_) {
        // Each label is drawn in the font its rectangle was measured with in layOutLabels.
        p.setFont(l.load ? font() : scale);
        p.setPen(Qt::NoPen);
        p.setBrush(box);
        p.drawRoundedRect(l.rect, 3.0, 3.0);
        p.setPen(l.load ? QColor(Qt::black) : kScaleInk);
        p.drawText(l.rect, Qt::AlignCenter, l.text);
    }
    p.setFont(font());
}

void SmithChart::drawLegend(QPainter& p) const {
    if (!map_) return;
    const QRectF area = layout_.legend;
    p.save();
    // The legend fades together with the greyed region.
    if (outOfDate_) p.setOpacity(0.45);  // it describes the map being replaced
    p.setPen(palette().color(QPalette::Text));
    p.setBrush(Qt::NoBrush);
    if (map_->matchedCount == 0) {
        p.drawText(area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                   tr("Nicio sarcina adaptabila la aceasta frecventa"));
        p.restore();
        return;
    }
    const QFontMetricsF fm(font());
    const QString caption =
        tr("Randament in %, cu efect pelicular (zona adaptabila: de la %1 la %2 %)")
            .arg(QString::number(map_->minEfficiencyPct, 'f', 1),
                 QString::number(map_->maxEfficiencyPct, 'f', 1));
    double captionTop = 0.0;
    // Beside the circle: the six bands top to bottom, best first, in kBands order.
    if (layout_.beside) {
        // The bands from high to low, one under the other.
        double y = area.top();
        for (const EfficiencyBand& b : kBands) {
            const QRectF swatch(area.left(), y, kSwatch, kSwatch);
            p.fillRect(swatch, b.colour);
            p.drawRect(swatch);
            p.drawText(QPointF(area.left() + kSwatch + 6, y + kSwatch - 2),
                       QString::fromLatin1(b.label));
            y += kSwatch + 4;
        }
        captionTop = y + 4;
    } else {
        // The bands from low to high, left to right.
        double width = 0.0;
        for (const EfficiencyBand& b : kBands)
            width += kSwatch + 4 + fm.horizontalAdvance(QString::fromLatin1(b.label)) + 12;
        double x = area.center().x() - width / 2.0;
        // Counts down from the last index to 0, so the row reads from worst at the left to best at
        // the right.
        for (std::size_t k = std::size(kBands); k-- > 0;) {
            const EfficiencyBand& b = kBands[k];
            const QString label = QString::fromLatin1(b.label);
            const QRectF swatch(x, area.top(), kSwatch, kSwatch);
            p.fillRect(swatch, b.colour);
            p.drawRect(swatch);
            p.drawText(QPointF(x + kSwatch + 4, area.top() + kSwatch - 2), label);
            x += kSwatch + 4 + fm.horizontalAdvance(label) + 12;
        }
        captionTop = area.top() + kSwatch + 6;
    }
    // The caption wraps in whatever height is left under the swatches.
    p.drawText(
        QRectF(area.left(), captionTop, area.width(), area.bottom() - captionTop),
        (layout_.beside ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignTop | Qt::TextWordWrap,
        caption);
    p.restore();
}

void SmithChart::drawLoads(QPainter& p) const {
    p.setRenderHint(QPainter::Antialiasing, true);
    for (const SmithLoadPoint& l : loads_) {
        const std::complex<double> g = reflectionOf(l.impedance);
        if (!(std::norm(g) < 1.0)) continue;
        const QPointF at = toWidget(g);
        p.setPen(QPen(Qt::black, 2.0));
        p.setBrush(Qt::white);
        p.drawEllipse(at, kMarkerRadius - 1.0, kMarkerRadius - 1.0);
        p.drawLine(at + QPointF(-3, 0), at + QPointF(3, 0));
        p.drawLine(at + QPointF(0, -3), at + QPointF(0, 3));
    }
}

void SmithChart::drawReadOut(QPainter& p) const {
    // Empty outside the circle and after the mouse has left: nothing is drawn.
    if (readOut_.isEmpty()) return;
    p.setPen(palette().color(QPalette::Text));
    const QRectF area = layout_.readOut;
    if (layout_.beside) {
        p.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, readOut_);
    } else {
        // One line: its parts side by side, cut where the widget ends.
        QString line = readOut_;
        // Newlines become three spaces so the lines fit on one row before elision.
        line.replace(QLatin1Char('\n'), QStringLiteral("   "));
        p.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(line, Qt::ElideRight, static_cast<int>(area.width())));
    }
}

void SmithChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The grey copy shows only while out of date and once it exists; the image's device pixel
    // ratio makes it draw at the chart's logical size.
    p.drawImage(layout_.chart.topLeft(), outOfDate_ && !greyed_.isNull() ? greyed_ : region_);
    drawGrid(p);
    drawLabels(p);
    drawLoads(p);  // over the labels' boxes: a marker always shows whole
    drawLegend(p);
    drawReadOut(p);
}

QString SmithChart::readOut(std::complex<double> gamma) const {
    // Outside the circle, and for NaN, the read-out is empty.
    if (!(std::norm(gamma) < 1.0)) return {};
    const std::complex<double> z = impedanceOf(gamma);
    const QString r = ohms(z.real()), x = ohms(z.imag());
    // With no map, or no point near gamma, only the impedance is shown.
    const CoveragePoint* p = map_ != nullptr ? map_->nearest(gamma) : nullptr;
    if (p == nullptr) return tr("R = %1 ohm  X = %2 ohm").arg(r, x);
    if (!p->matched) return tr("R = %1 ohm  X = %2 ohm\n(in afara zonei adaptabile)").arg(r, x);
    // The capacitances are multiplied by 1e12 to be shown in pF.
    return tr("R = %1 ohm  X = %2 ohm\nC1 = %3 pF  C2 = C3 = %4 pF\nrandament %5 %")
        .arg(r, x, QString::number(p->c1 * 1e12, 'f', 1), QString::number(p->c2 * 1e12, 'f', 1),
             QString::number(p->efficiencyPct, 'f', 1));
}

void SmithChart::mouseMoveEvent(QMouseEvent* event) {
    const QString text = readOut(toGamma(event->position()));
    // Repaints only the read-out's area, and emits only when the text actually changes.
    if (text != readOut_) {
        readOut_ = text;
        update(layout_.readOut.toAlignedRect());
        emit hovered(readOut_);
    }
}

void SmithChart::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // Leaving clears the read-out and tells listeners so with an empty text.
    readOut_.clear();
    update(layout_.readOut.toAlignedRect());
    emit hovered(readOut_);
}

}  // namespace tuner
