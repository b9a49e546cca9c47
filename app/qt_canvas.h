#pragma once
// The window's drawing surface: ICanvas over a retained image. Everything the
// calculation draws lands in the image, which the window paints under its
// controls; pixels never drawn stay transparent, so the window background
// shows through them. What was drawn stays until something is drawn over it.
//
// Coordinates are device-independent pixels; the image carries the screen's
// pixel ratio so that drawing stays crisp on high-density screens.
//
// One QPainter stays open on the image from the first operation until
// finish(), so that a drawing of thousands of lines does not set up a painter
// per line. The window calls finish() when a handler ends.

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QSize>

#include "common/canvas.h"

namespace tuner {

class QtCanvas final : public ICanvas {
  public:
    // A transparent surface of `size` device-independent pixels.
    QtCanvas(QSize size, qreal devicePixelRatio, const QFont& font);
    ~QtCanvas() override;
    QtCanvas(const QtCanvas&) = delete;
    QtCanvas& operator=(const QtCanvas&) = delete;

    void rectangle(int left, int top, int right, int bottom) override;
    void textOut(int x, int y, std::string_view text) override;
    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    void setPenColor(ColorNumber color) override;

    // Ends the painter of the current drawing, if one is open.
    void finish();

    // Makes the surface at least `size` large at `devicePixelRatio`, keeping
    // what was drawn (rescaled if the ratio changed).
    void ensureSurface(QSize size, qreal devicePixelRatio);

    // The drawn image; call finish() first when a drawing may be under way.
    const QImage& image() const { return image_; }
    bool drawing() const { return painter_.isActive(); }

    static QColor colorOf(ColorNumber color);

  private:
    QPainter& painter();
    QPen linePen() const;
    void drawLine(QPoint from, QPoint to);

    QImage image_;
    QSize logicalSize_;
    QFont font_;
    QFontMetrics metrics_;
    QPainter painter_;
    QPoint penPosition_;
    QColor penColor_ = Qt::black;
};

}  // namespace tuner
