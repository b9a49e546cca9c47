#pragma once
// The window's drawing surface: ICanvas over a retained image. Everything the
// calculation draws lands in the image, which the window paints under its
// controls. The image is opaque: pixels never drawn have the window's colour,
// so the window copies it as it is, with no blending. What was drawn stays
// until something is drawn over it or its area is cleared.
//
// Coordinates are device-independent pixels; the image carries the screen's
// pixel ratio so that drawing stays crisp on high-density screens.
//
// Lines are written straight into the image's pixels (see lineTo). Texts and
// rectangles go through one QPainter, which stays open on the image from the
// first of them until finish(), so that a drawing does not set up a painter
// per operation. The raster painter writes into the image at once, so its
// output and the lines' pixels land in the order of the operations. The
// window calls finish() when a handler ends.
//
// The surface also keeps the area that its operations changed since it was
// last asked (takeChanged), so that the window repaints only that: the box
// of each text and of each run of lines, each rectangle's outline, and the
// part of a rectangle's inside that was not plain white already.

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QMargins>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QStaticText>
#include <QString>
#include <algorithm>
#include <limits>
#include <string_view>

#include "common/canvas.h"

namespace tuner {

class QtCanvas final : public ICanvas {
  public:
    // A surface of `size` device-independent pixels in the `background`
    // colour, by default the application's window colour.
    QtCanvas(QSize size, qreal devicePixelRatio, const QFont& font,
             QColor background = defaultBackground());
    ~QtCanvas() override;
    QtCanvas(const QtCanvas&) = delete;
    QtCanvas& operator=(const QtCanvas&) = delete;

    void rectangle(int left, int top, int right, int bottom) override;
    void textOut(int x, int y, std::string_view text) override;
    void moveTo(int x, int y) override;
    // The one-pixel line in the pen colour: at each step along its longer
    // axis the pixel nearest the exact line (half-way ties go to the larger
    // coordinate), from its start up to, not including, its end. On a dense
    // screen each of its pixels is the block of device pixels that a
    // one-pixel rectangle there would cover.
    void lineTo(int x, int y) override;
    void setPenColor(ColorNumber color) override;
    int textWidth(std::string_view text) override;
    int textHeight() override;
    // Fills the area with the background colour.
    void clearArea(int left, int top, int right, int bottom) override;

    // The colour of pixels never drawn; a new one replaces the old one in
    // every pixel that has it.
    QColor background() const { return background_; }
    void setBackground(QColor background);
    static QColor defaultBackground();

    // Ends the painter of the current drawing, if one is open.
    void finish();

    // Makes the surface at least `size` large at `devicePixelRatio`, keeping
    // what was drawn (rescaled if the ratio changed).
    void ensureSurface(QSize size, qreal devicePixelRatio);

    // The area, in device-independent pixels, that the operations since the
    // last call changed (or may have); the next call starts afresh.
    QRegion takeChanged();

    // The drawn image; call finish() first when a drawing may be under way.
    // A copy of it shares its pixels until either side writes, so the
    // surface asks for pixels of its own again before its next line.
    const QImage& image() const {
        pixels_ = nullptr;
        return image_;
    }
    bool drawing() const { return painter_.isActive(); }

  private:
    QPainter& painter();
    // The image's pixels for writing, its own (not shared with a copy). The
    // painter writes to the pixels it began on; they stay the image's own
    // while it is open, since a copy of an image under a painter is a deep
    // one, so lines and painter write to the same pixels.
    QRgb* ownPixels();
    void drawLine(int fromX, int fromY, int toX, int toY);
    // Moves the box of the lines drawn since the last other operation into
    // the change, and out of the plain white.
    void settleLines();
    void readLayout();

    // A text as drawn: its advance and its layout, kept for the next time
    // the same text is drawn (the plot draws the same few dozen texts again
    // at every redraw).
    struct Text {
        int advance;
        bool blank;  // only blanks
        QStaticText laidOut;
    };
    static constexpr qsizetype kKeptTexts = 256;  // then they start afresh
    const Text& textOf(std::string_view text);

    QColor background_;
    QImage image_;
    mutable QRgb* pixels_ = nullptr;  // image_'s own pixels, until they may change
    // The image's layout, read once per image rather than once per line.
    struct Layout {
        qsizetype stride = 0;  // pixels from one row to the next
        int width = 0, height = 0;
        qreal ratio = 1.0;
        QSize reach;  // the device-independent pixels that reach the image
    };
    Layout layout_;
    QSize logicalSize_;
    QFont font_;
    QFontMetrics metrics_;
    QMargins inkOverhang_;  // how far a text's ink may reach past its box
    QHash<QString, Text> texts_;
    QPainter painter_;
    // The pen position, as two numbers: moveTo writes them one by one and
    // lineTo reads them one by one, as the processor forwards them best.
    int penX_ = 0, penY_ = 0;
    QColor penColor_ = Qt::black;
    QRgb linePixel_ = qRgb(0, 0, 0);
    QRegion changed_;  // touched since the change was last taken
    // Where the image is known to be plain white: insides of rectangles and
    // boxes of blank texts, less whatever was drawn over them since. A
    // rectangle fills only the rest of its inside, and only that changes.
    QRegion plain_;
    // The box of the lines drawn since the last other operation, kept apart
    // from the regions so that a line costs four comparisons.
    struct LineBox {
        int left = std::numeric_limits<int>::max(), top = std::numeric_limits<int>::max();
        int right = std::numeric_limits<int>::min(), bottom = std::numeric_limits<int>::min();
        // Adds the box of two points, within the pixels that reach the image.
        void add(QPoint a, QPoint b, QSize reach) {
            const int l = std::max(std::min(a.x(), b.x()), 0);
            const int t = std::max(std::min(a.y(), b.y()), 0);
            const int r = std::min(std::max(a.x(), b.x()), reach.width() - 1);
            const int btm = std::min(std::max(a.y(), b.y()), reach.height() - 1);
            if (l > r || t > btm) return;
            left = std::min(left, l);
            top = std::min(top, t);
            right = std::max(right, r);
            bottom = std::max(bottom, btm);
        }
    };
    LineBox lines_;
};

}  // namespace tuner
