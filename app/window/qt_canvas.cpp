#include "app/window/qt_canvas.h"

#include <QGuiApplication>
#include <QPalette>
#include <QStaticText>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace tuner {

namespace {

QImage blankImage(QSize size, qreal devicePixelRatio, QColor background) {
    const QSize device(static_cast<int>(std::ceil(size.width() * devicePixelRatio)),
                       static_cast<int>(std::ceil(size.height() * devicePixelRatio)));
    QImage image(device, QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(background);
    return image;
}

QColor colorOf(ColorNumber color) {
    const Rgb rgb = rgbOf(color);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// The steps of a one-pixel line that fall within the image along its longer
// axis: at step k of m, where the line has moved d across that axis
// (|d| <= m), the exact line lies d k / m across; the nearest pixel is
// floor((2dk + m) / 2m) across, a tie going to the larger coordinate. The
// integer line loop carries that division on from one step to the next.
struct LineSteps {
    bool alongX = true;          // x is the longer axis
    std::int64_t count = 0;      // steps to take, from the first within range
    std::int64_t along = 0;      // the first of them, along the longer axis
    std::int64_t alongStep = 1;  // +1 or -1
    std::int64_t across = 0;     // the nearest pixel across, at the first step
    std::int64_t rest = 0;       // the remainder of (2dk + m) / 2m, in [0, 2m)
    std::int64_t twoSteps = 0;   // 2m
    std::int64_t twoAcross = 0;  // 2d
};

// The line from `from` to `to` (to != from), its end left out, limited to the
// steps whose coordinate along the longer axis lies in [0, extent of
// `limit`). The steps outside are skipped arithmetically, however long the
// line: exact for spans up to 2^32, since |d| k then fits 64 unsigned bits.
[[gnu::always_inline]] inline LineSteps stepsOf(QPoint from, QPoint to, QSize limit) {
    const std::int64_t dx = std::int64_t{to.x()} - from.x();
    const std::int64_t dy = std::int64_t{to.y()} - from.y();
    LineSteps s;
    s.alongX = std::abs(dx) >= std::abs(dy);
    const std::int64_t m = s.alongX ? std::abs(dx) : std::abs(dy);
    const std::int64_t d = s.alongX ? dy : dx;
    const std::int64_t start = s.alongX ? from.x() : from.y();
    const std::int64_t extent = s.alongX ? limit.width() : limit.height();
    s.alongStep = (s.alongX ? dx : dy) > 0 ? 1 : -1;

    std::int64_t first = 0, last = m;  // the steps [first, last) lie in range
    if (s.alongStep > 0) {
        first = std::max(first, -start);
        last = std::min(last, extent - start);
    } else {
        first = std::max(first, start - extent + 1);
        last = std::min(last, start + 1);
    }
    if (first >= last) return s;

    // floor((2dk + m) / 2m) and its rest at k = first, from |d| k = q m + r.
    std::int64_t offset = 0, rest = m;
    if (first > 0) {
        const std::uint64_t product =
            static_cast<std::uint64_t>(d < 0 ? -d : d) * static_cast<std::uint64_t>(first);
        const auto q = static_cast<std::int64_t>(product / static_cast<std::uint64_t>(m));
        const auto r = static_cast<std::int64_t>(product % static_cast<std::uint64_t>(m));
        if (d >= 0) {
            offset = 2 * r >= m ? q + 1 : q;
            rest = 2 * r >= m ? 2 * r - m : 2 * r + m;
        } else {
            offset = 2 * r > m ? -q - 1 : -q;
            rest = 2 * r > m ? 3 * m - 2 * r : m - 2 * r;
        }
    }
    s.count = last - first;
    s.along = start + s.alongStep * first;
    s.across = (s.alongX ? from.y() : from.x()) + offset;
    s.rest = rest;
    s.twoSteps = 2 * m;
    s.twoAcross = 2 * d;
    return s;
}

// Writes `colour` at each step of `s` into pixels of one device pixel each:
// the index moves along the row or the column, and across when the nearest
// pixel changes. Rising: the line moves to larger coordinates across (or
// not at all); Checked: some pixels across may lie outside the image, and
// only those inside are written.
template <bool Rising, bool Checked>
void writeSteps(const LineSteps& s, QRgb* pixels, std::int64_t stride, std::int64_t acrossExtent,
                QRgb colour) {
    const std::int64_t alongDelta = s.alongX ? s.alongStep : s.alongStep * stride;
    const std::int64_t acrossDelta = s.alongX ? stride : 1;
    std::int64_t index = s.alongX ? s.across * stride + s.along : s.along * stride + s.across;
    std::int64_t across = s.across, rest = s.rest;
    for (std::int64_t k = 0; k < s.count; ++k) {
        if (!Checked ||
            static_cast<std::uint64_t>(across) < static_cast<std::uint64_t>(acrossExtent))
            pixels[index] = colour;
        index += alongDelta;
        rest += s.twoAcross;
        if (Rising ? rest >= s.twoSteps : rest < 0) {
            rest += Rising ? -s.twoSteps : s.twoSteps;
            across += Rising ? 1 : -1;
            index += Rising ? acrossDelta : -acrossDelta;
        }
    }
}

// Calls put(along, across) for each step of `s`, in order from the start.
template <class Put>
void forEachStep(const LineSteps& s, Put&& put) {
    std::int64_t along = s.along, across = s.across, rest = s.rest;
    for (std::int64_t k = 0; k < s.count; ++k) {
        put(along, across);
        along += s.alongStep;
        rest += s.twoAcross;
        if (rest >= s.twoSteps) {
            rest -= s.twoSteps;
            ++across;
        } else if (rest < 0) {
            rest += s.twoSteps;
            --across;
        }
    }
}

}  // namespace

QtCanvas::QtCanvas(QSize size, qreal devicePixelRatio, const QFont& font, QColor background)
    : background_(background.toRgb()),
      image_(blankImage(size, devicePixelRatio, background_)),
      logicalSize_(size),
      font_(font),
      metrics_(font),
      // A glyph may reach past its advance by as much as the font's most
      // negative bearing, and above or below the font's height; smoothing
      // adds a pixel.
      inkOverhang_(std::max(-metrics_.minLeftBearing(), 0) + 1, 1,
                   std::max(-metrics_.minRightBearing(), 0) + 1, 1) {
    readLayout();
}

QtCanvas::~QtCanvas() {
    finish();
}

QRgb* QtCanvas::ownPixels() {
    if (!pixels_) pixels_ = reinterpret_cast<QRgb*>(image_.bits());
    return pixels_;
}

QPainter& QtCanvas::painter() {
    if (!painter_.isActive()) {
        pixels_ = nullptr;  // the painter takes the image's own pixels, maybe new ones
        painter_.begin(&image_);
        painter_.setFont(font_);
        painter_.setPen(Qt::black);
    }
    return painter_;
}

void QtCanvas::finish() {
    if (painter_.isActive()) painter_.end();
}

void QtCanvas::ensureSurface(QSize size, qreal devicePixelRatio) {
    const QSize wanted = size.expandedTo(logicalSize_);
    if (wanted == logicalSize_ && devicePixelRatio == image_.devicePixelRatio()) return;
    finish();
    QImage grown = blankImage(wanted, devicePixelRatio, background_);
    {
        QPainter copy(&grown);
        copy.setCompositionMode(QPainter::CompositionMode_Source);
        copy.drawImage(QRect(QPoint(0, 0), logicalSize_), image_);
    }
    image_ = std::move(grown);
    pixels_ = nullptr;
    logicalSize_ = wanted;
    plain_ = QRegion();  // resampled: edges may have blended into the white
    texts_.clear();      // laid out for the old ratio
    readLayout();
}

void QtCanvas::readLayout() {
    layout_.stride = image_.bytesPerLine() / qsizetype{sizeof(QRgb)};
    layout_.width = image_.width();
    layout_.height = image_.height();
    layout_.ratio = image_.devicePixelRatio();
    // At a fractional ratio the pixel just past the size still covers part
    // of a device pixel.
    layout_.reach = QSize(static_cast<int>(std::ceil(layout_.width / layout_.ratio)) + 1,
                          static_cast<int>(std::ceil(layout_.height / layout_.ratio)) + 1);
}

QRegion QtCanvas::takeChanged() {
    settleLines();
    return std::exchange(changed_, QRegion());
}

void QtCanvas::settleLines() {
    if (lines_.left > lines_.right || lines_.top > lines_.bottom) return;
    const QRect box(QPoint(lines_.left, lines_.top), QPoint(lines_.right, lines_.bottom));
    changed_ += box;
    plain_ -= box;
    lines_ = LineBox();
}

void QtCanvas::rectangle(int left, int top, int right, int bottom) {
    if (right <= left || bottom <= top) return;
    settleLines();
    QPainter& p = painter();
    const QRect area(left, top, right - left, bottom - top);
    // The outline covers columns left .. right - 1 and rows top .. bottom - 1;
    // the white fill the rest. Where the inside is already plain white, as
    // after the same rectangle with nothing drawn over it since, the fill
    // would change nothing and is left out.
    const QRect inside = area.adjusted(1, 1, -1, -1);
    const QRegion stale = QRegion(inside) - plain_;
    for (const QRect& part : stale) p.fillRect(part, Qt::white);
    p.fillRect(QRect(left, top, area.width(), 1), penColor_);
    p.fillRect(QRect(left, bottom - 1, area.width(), 1), penColor_);
    p.fillRect(QRect(left, top, 1, area.height()), penColor_);
    p.fillRect(QRect(right - 1, top, 1, area.height()), penColor_);
    changed_ += QRegion(area) - (QRegion(inside) - stale);
    plain_ -= area;  // the outline, which a later rectangle's inside may cover
    plain_ += inside;
}

const QtCanvas::Text& QtCanvas::textOf(std::string_view text) {
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const auto found = texts_.constFind(s);
    if (found != texts_.cend()) return *found;
    if (texts_.size() >= kKeptTexts) texts_.clear();
    QStaticText laidOut(s);
    laidOut.setTextFormat(Qt::PlainText);
    const bool blank = text.find_first_not_of(' ') == std::string_view::npos;
    return *texts_.insert(s, Text{metrics_.horizontalAdvance(s), blank, std::move(laidOut)});
}

void QtCanvas::textOut(int x, int y, std::string_view text) {
    settleLines();
    QPainter& p = painter();
    const Text& shown = textOf(text);
    // Opaque text: the box of the text's advance and the font's height turns
    // white first, so a run of blanks erases and a shorter text covers an
    // earlier one only as far as it reaches.
    const QRect box(x, y, shown.advance, metrics_.height());
    p.fillRect(box, Qt::white);
    if (shown.blank) {
        // Blanks leave no ink: the white box is all of them.
        changed_ += box;
        plain_ += box;
        return;
    }
    p.drawStaticText(QPoint(x, y), shown.laidOut);  // its top at y, its baseline an ascent below
    const QRect inked = box.marginsAdded(inkOverhang_);
    changed_ += inked;
    plain_ -= inked;
}

void QtCanvas::moveTo(int x, int y) {
    penX_ = x;
    penY_ = y;
}

void QtCanvas::lineTo(int x, int y) {
    // The end point is left out, so a line to where the pen already is has
    // no pixel at all.
    if (x != penX_ || y != penY_) drawLine(penX_, penY_, x, y);
    penX_ = x;
    penY_ = y;
}

void QtCanvas::drawLine(int fromX, int fromY, int toX, int toY) {
    const QPoint from(fromX, fromY), to(toX, toY);
    QRgb* const pixels = ownPixels();
    const QRgb colour = linePixel_;  // held apart from the pixels it is written to
    const std::int64_t stride = layout_.stride;
    const int width = layout_.width, height = layout_.height;
    const qreal ratio = layout_.ratio;
    const QSize reach = layout_.reach;

    if (ratio == 1.0) {
        const LineSteps s = stepsOf(from, to, QSize(width, height));
        const bool alongX = s.alongX;
        // The pixels across lie between the ends' (the end's own included).
        const int acrossExtent = alongX ? height : width;
        const int acrossFrom = alongX ? from.y() : from.x(), acrossTo = alongX ? to.y() : to.x();
        const bool inside = acrossFrom >= 0 && acrossFrom < acrossExtent && acrossTo >= 0 &&
                            acrossTo < acrossExtent;
        const bool rising = s.twoAcross >= 0;
        if (rising && inside)
            writeSteps<true, false>(s, pixels, stride, acrossExtent, colour);
        else if (rising)
            writeSteps<true, true>(s, pixels, stride, acrossExtent, colour);
        else if (inside)
            writeSteps<false, false>(s, pixels, stride, acrossExtent, colour);
        else
            writeSteps<false, true>(s, pixels, stride, acrossExtent, colour);
    } else {
        // Each pixel is the block a one-pixel rectangle covers: the painter
        // scales its edges and rounds each edge to the nearest device pixel.
        auto low = [ratio](std::int64_t v) { return qRound(static_cast<qreal>(v) * ratio); };
        auto high = [ratio](std::int64_t v) {
            return qRound(static_cast<qreal>(v) * ratio + ratio);
        };
        const LineSteps s = stepsOf(from, to, reach);
        forEachStep(s, [&](std::int64_t along, std::int64_t across) {
            const std::int64_t px = s.alongX ? along : across, py = s.alongX ? across : along;
            if (px < 0 || px >= reach.width() || py < 0 || py >= reach.height()) return;
            const int left = std::max(low(px), 0), right = std::min(high(px), width);
            const int top = std::max(low(py), 0), bottom = std::min(high(py), height);
            if (left >= right) return;
            for (int y = top; y < bottom; ++y)
                std::fill(pixels + y * stride + left, pixels + y * stride + right, colour);
        });
    }

    // What the line touched: the box of its ends, within the pixels that
    // reach the image.
    lines_.add(from, to, reach);
}

int QtCanvas::textWidth(std::string_view text) {
    return textOf(text).advance;
}

int QtCanvas::textHeight() {
    return metrics_.height();
}

void QtCanvas::clearArea(int left, int top, int right, int bottom) {
    if (right <= left || bottom <= top) return;
    settleLines();
    const QRect area(left, top, right - left, bottom - top);
    painter().fillRect(area, background_);
    changed_ += area;
    plain_ -= area;
}

QColor QtCanvas::defaultBackground() {
    return QGuiApplication::palette().color(QPalette::Window);
}

void QtCanvas::setBackground(QColor background) {
    background = background.toRgb();
    if (background == background_) return;
    finish();
    const QRgb from = background_.rgb(), to = background.rgb();
    for (int y = 0; y < image_.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
        std::replace(row, row + image_.width(), from, to);
    }
    pixels_ = nullptr;
    background_ = background;
    changed_ += QRect(QPoint(0, 0), logicalSize_);
}

void QtCanvas::setPenColor(ColorNumber color) {
    penColor_ = colorOf(color);
    linePixel_ = penColor_.rgba();  // opaque: premultiplied as it is
}

}  // namespace tuner
