#include "app/qt_canvas.h"

#include <QPen>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tuner {

namespace {

QImage blankImage(QSize size, qreal devicePixelRatio) {
    const QSize device(static_cast<int>(std::ceil(size.width() * devicePixelRatio)),
                       static_cast<int>(std::ceil(size.height() * devicePixelRatio)));
    QImage image(device, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    return image;
}

}  // namespace

QtCanvas::QtCanvas(QSize size, qreal devicePixelRatio, const QFont& font)
    : image_(blankImage(size, devicePixelRatio)), logicalSize_(size), font_(font), metrics_(font) {}

QtCanvas::~QtCanvas() {
    finish();
}

QColor QtCanvas::colorOf(ColorNumber color) {
    const Rgb rgb = rgbOf(color);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

QPen QtCanvas::linePen() const {
    // A flat cap stops a line at its end point; drawLine() keeps that end
    // pixel undrawn, as the platform the drawing code was written for does:
    // consecutive segments meet without painting their joint twice.
    return QPen(penColor_, 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

QPainter& QtCanvas::painter() {
    if (!painter_.isActive()) {
        painter_.begin(&image_);
        painter_.setFont(font_);
        painter_.setPen(linePen());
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
    QImage grown = blankImage(wanted, devicePixelRatio);
    {
        QPainter copy(&grown);
        copy.setCompositionMode(QPainter::CompositionMode_Source);
        copy.drawImage(QRect(QPoint(0, 0), logicalSize_), image_);
    }
    image_ = std::move(grown);
    logicalSize_ = wanted;
}

void QtCanvas::rectangle(int left, int top, int right, int bottom) {
    if (right <= left || bottom <= top) return;
    QPainter& p = painter();
    const int width = right - left;
    const int height = bottom - top;
    p.fillRect(QRect(left, top, width, height), Qt::white);
    // The outline covers columns left .. right - 1 and rows top .. bottom - 1.
    p.fillRect(QRect(left, top, width, 1), penColor_);
    p.fillRect(QRect(left, bottom - 1, width, 1), penColor_);
    p.fillRect(QRect(left, top, 1, height), penColor_);
    p.fillRect(QRect(right - 1, top, 1, height), penColor_);
}

void QtCanvas::textOut(int x, int y, std::string_view text) {
    QPainter& p = painter();
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // Opaque text: the box of the text's advance and the font's height turns
    // white first, so a run of blanks erases and a shorter text covers an
    // earlier one only as far as it reaches.
    p.fillRect(QRect(x, y, metrics_.horizontalAdvance(s), metrics_.height()), Qt::white);
    p.setPen(Qt::black);
    p.drawText(QPoint(x, y + metrics_.ascent()), s);
    p.setPen(linePen());
}

void QtCanvas::moveTo(int x, int y) {
    penPosition_ = QPoint(x, y);
}

void QtCanvas::lineTo(int x, int y) {
    const QPoint to(x, y);
    // The end point is left out, so a line to where the pen already is has
    // no pixel at all.
    if (to != penPosition_) drawLine(penPosition_, to);
    penPosition_ = to;
}

// A line covers one pixel per step along its longer axis, from its start up
// to, not including, its end. The toolkit's one-pixel lines leave out the end
// with the larger coordinate whichever way they run, so a line running left
// or up is drawn one step further back along itself: its start in, its end
// out. On a dense screen the toolkit centres a line on the pixel edge, where
// a rectangle's outline covers the whole pixel; half a pixel across the
// line's longer axis puts it on the same device pixels as that outline.
void QtCanvas::drawLine(QPoint from, QPoint to) {
    const QPoint step = to - from;
    const int steps = std::max(std::abs(step.x()), std::abs(step.y()));
    const bool alongX = std::abs(step.x()) >= std::abs(step.y());
    const bool backwards = alongX ? step.x() < 0 : step.y() < 0;
    const bool dense = image_.devicePixelRatio() != 1.0;
    if (!backwards && !dense) {
        painter().drawLine(from, to);
        return;
    }
    QPointF shift;
    if (dense) shift = alongX ? QPointF(0.0, 0.5) : QPointF(0.5, 0.0);
    if (backwards) shift -= QPointF(step) / steps;
    painter().drawLine(QPointF(from) + shift, QPointF(to) + shift);
}

void QtCanvas::setPenColor(ColorNumber color) {
    penColor_ = colorOf(color);
    if (painter_.isActive()) painter_.setPen(linePen());
}

}  // namespace tuner
