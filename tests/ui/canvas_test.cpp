// The drawing surface: opaque text, pen colours, lines without their end
// pixel, rectangles, lines and outlines on the same pixels at any pixel ratio,
// and a surface that keeps what was drawn through repaints of the window.

#include <QFontMetrics>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "app/window/qt_canvas.h"
#include "tests/ui/window_support.h"

namespace tuner::test {
namespace {

struct Canvas {
    QtCanvas canvas{QSize(240, 80), 1.0, surfaceFont()};
    const QImage& image() {
        canvas.finish();
        return canvas.image();
    }
};

struct OverwriteCase {
    const char* name;
    const char* earlier;
    const char* later;
};

class OpaqueText : public ::testing::TestWithParam<OverwriteCase> {};

// A later text covers its own box (advance x font height) and nothing more:
// inside it the surface looks as if only the later text had been drawn, after
// it the end of the earlier text stays.
TEST_P(OpaqueText, LaterTextCoversTheEarlierOnlyAsFarAsItReaches) {
    const auto [name, earlier, later] = GetParam();
    Canvas both, laterOnly, earlierOnly;
    both.canvas.textOut(10, 10, earlier);
    both.canvas.textOut(10, 10, later);
    laterOnly.canvas.textOut(10, 10, later);
    earlierOnly.canvas.textOut(10, 10, earlier);

    const QFontMetrics metrics(surfaceFont());
    const int height = metrics.height();
    const QRect laterBox(10, 10, metrics.horizontalAdvance(QString::fromLatin1(later)), height);
    const QRect earlierBox(10, 10, metrics.horizontalAdvance(QString::fromLatin1(earlier)), height);
    const QRect rest(laterBox.right() + 1, 10, earlierBox.right() - laterBox.right(), height);

    EXPECT_EQ(region(both.image(), laterBox), region(laterOnly.image(), laterBox));
    EXPECT_EQ(region(both.image(), rest), region(earlierOnly.image(), rest));
    EXPECT_GT(countPixels(both.image(), rest, isInk), 0);
    // Opaque: the whole box of the earlier text is painted, and nothing below it.
    EXPECT_EQ(countPixels(both.image(), earlierBox, [](QRgb p) { return isBackground(p); }), 0);
    EXPECT_EQ(countPixels(both.image(), QRect(10, 10 + height, earlierBox.width(), 1),
                          [](QRgb p) { return !isBackground(p); }),
              0);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, OpaqueText,
    ::testing::Values(OverwriteCase{"ShortOverLong", "MMMMMMMMMM", "ii"},
                      OverwriteCase{"Blanks", "Partea reala= 0.000014", "       "},
                      OverwriteCase{"ShorterLine", "R3=  11.20 miliOhm", "R3=   6.40"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(CanvasText, ARunOfBlanksErasesToWhite) {
    Canvas c;
    c.canvas.textOut(20, 20, "WWWWWW");
    c.canvas.textOut(20, 20, "      ");
    const QRect box(20, 20, QFontMetrics(surfaceFont()).horizontalAdvance(QStringLiteral("      ")),
                    QFontMetrics(surfaceFont()).height());
    EXPECT_EQ(countPixels(c.image(), box, isWhite), box.width() * box.height());
}

TEST(CanvasText, TextIsBlackWhateverThePenColour) {
    Canvas c;
    c.canvas.setPenColor(kAxisRed);
    c.canvas.textOut(10, 10, "C2, C3");
    c.canvas.moveTo(10, 40);
    c.canvas.lineTo(60, 40);
    const QRect box(10, 10, 60, 14);
    EXPECT_GT(countPixels(c.image(), box, isInk), 10);
    EXPECT_EQ(countPixels(c.image(), box, [](QRgb p) { return qRed(p) > qGreen(p) + 60; }), 0);
    EXPECT_TRUE(hasColor(c.image().pixel(30, 40), 232, 3, 0));  // the pen is still red
}

struct PenCase {
    ColorNumber color;
    int red, green, blue;
};

class PenColour : public ::testing::TestWithParam<PenCase> {};

// Colour numbers read red from the lowest byte, then green, then blue; lines
// are one pixel wide and continue from where the last one ended.
TEST_P(PenColour, LinesTakeTheExactColourOfTheColourNumber) {
    const PenCase pc = GetParam();
    Canvas c;
    c.canvas.setPenColor(pc.color);
    c.canvas.moveTo(5, 20);
    c.canvas.lineTo(45, 20);
    c.canvas.lineTo(45, 50);
    const QImage& image = c.image();
    for (const QPoint p : {QPoint(5, 20), QPoint(25, 20), QPoint(44, 20), QPoint(45, 35)})
        EXPECT_TRUE(hasColor(image.pixel(p), pc.red, pc.green, pc.blue))
            << p.x() << "," << p.y() << " is " << std::hex << image.pixel(p);
    EXPECT_TRUE(isBackground(image.pixel(25, 19)));
    EXPECT_TRUE(isBackground(image.pixel(25, 21)));
}

INSTANTIATE_TEST_SUITE_P(Colours, PenColour,
                         ::testing::Values(PenCase{kBlack, 0, 0, 0}, PenCase{1000, 232, 3, 0},
                                           PenCase{40000, 64, 156, 0},
                                           PenCase{0x00FF8040, 0x40, 0x80, 0xFF}),
                         [](const auto& c) { return "Colour" + std::to_string(c.param.color); });

struct LineCase {
    const char* name;
    QPoint from, to;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class SingleLine : public ::testing::TestWithParam<LineCase> {};

// A line paints from its start pixel up to its end pixel, the end pixel left
// out: one pixel per step along its longer axis. A zero-length line (a line
// to where the pen already is) paints nothing, on its own or after another.
TEST_P(SingleLine, PaintsItsStartAndLeavesOutItsEnd) {
    const auto [name, from, to] = GetParam();
    Canvas c;
    c.canvas.moveTo(from.x(), from.y());
    c.canvas.lineTo(to.x(), to.y());
    c.canvas.lineTo(to.x(), to.y());
    const QImage& image = c.image();
    const int steps = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
    EXPECT_EQ(countDevicePixels(image, [](QRgb p) { return !isBackground(p); }), steps);
    EXPECT_EQ(countDevicePixels(image, isInk), steps);
    if (steps == 0) return;
    EXPECT_TRUE(hasColor(image.pixel(from), 0, 0, 0));
    EXPECT_TRUE(isBackground(image.pixel(to)));
    // The last pixel painted is the end's neighbour towards the start.
    const QRect beforeEnd(to - QPoint(1, 1), QSize(3, 3));
    EXPECT_EQ(countPixels(image, beforeEnd, isInk), 1);
}

INSTANTIATE_TEST_SUITE_P(Lines, SingleLine,
                         ::testing::Values(LineCase{"Right", {10, 20}, {50, 20}},
                                           LineCase{"Left", {50, 20}, {10, 20}},
                                           LineCase{"Down", {30, 5}, {30, 60}},
                                           LineCase{"Up", {30, 60}, {30, 5}},
                                           LineCase{"Diagonal", {10, 10}, {40, 40}},
                                           LineCase{"Shallow", {10, 10}, {50, 25}},
                                           LineCase{"Steep", {60, 70}, {50, 10}},
                                           LineCase{"OneStep", {10, 10}, {11, 10}},
                                           LineCase{"ZeroLength", {30, 30}, {30, 30}}),
                         [](const auto& c) { return std::string(c.param.name); });

class StraightLine : public ::testing::TestWithParam<std::tuple<LineCase, qreal>> {};

// A horizontal or vertical line covers the same device pixels as a one-pixel
// rectangle at each of its pixels would, at any pixel ratio: lines sit on the
// pixels of rectangle outlines and texts, not half a pixel beside them.
TEST_P(StraightLine, CoversExactlyTheDevicePixelsOfItsPixels) {
    const auto [line, ratio] = GetParam();
    QtCanvas drawn(QSize(60, 60), ratio, surfaceFont());
    QtCanvas pixels(QSize(60, 60), ratio, surfaceFont());
    drawn.moveTo(line.from.x(), line.from.y());
    drawn.lineTo(line.to.x(), line.to.y());
    const QPoint step((line.to.x() > line.from.x()) - (line.to.x() < line.from.x()),
                      (line.to.y() > line.from.y()) - (line.to.y() < line.from.y()));
    for (QPoint p = line.from; p != line.to; p += step)
        pixels.rectangle(p.x(), p.y(), p.x() + 1, p.y() + 1);
    drawn.finish();
    pixels.finish();
    EXPECT_EQ(drawn.image(), pixels.image());
}

INSTANTIATE_TEST_SUITE_P(
    Ratios, StraightLine,
    ::testing::Combine(::testing::Values(LineCase{"Right", {10, 20}, {30, 20}},
                                         LineCase{"Left", {31, 21}, {11, 21}},
                                         LineCase{"Down", {25, 5}, {25, 40}},
                                         LineCase{"Up", {26, 41}, {26, 6}},
                                         LineCase{"ZeroLength", {30, 30}, {30, 30}}),
                       ::testing::Values(1.0, 1.25, 1.5, 2.0)),
    [](const auto& c) {
        return std::string(std::get<0>(c.param).name) + "At" +
               std::to_string(qRound(std::get<1>(c.param) * 100));
    });

// A rectangle covers columns left .. right - 1 and rows top .. bottom - 1:
// outlined with the pen, filled white over whatever was there.
TEST(CanvasRectangle, OutlinesWithThePenAndFillsWhiteRightAndBottomExclusive) {
    Canvas c;
    c.canvas.moveTo(0, 13);
    c.canvas.lineTo(40, 13);  // to be covered by the fill
    c.canvas.rectangle(10, 10, 20, 16);
    const QImage& image = c.image();
    for (const QPoint p : {QPoint(10, 10), QPoint(19, 10), QPoint(10, 15), QPoint(19, 15),
                           QPoint(15, 10), QPoint(15, 15), QPoint(10, 13), QPoint(19, 13)})
        EXPECT_TRUE(hasColor(image.pixel(p), 0, 0, 0)) << p.x() << "," << p.y();
    EXPECT_EQ(countPixels(image, QRect(11, 11, 8, 4), isWhite), 32);
    for (const QPoint p : {QPoint(20, 11), QPoint(15, 16), QPoint(9, 11), QPoint(15, 9)})
        EXPECT_TRUE(isBackground(image.pixel(p))) << p.x() << "," << p.y();
    EXPECT_TRUE(hasColor(image.pixel(25, 13), 0, 0, 0));  // the line outside stays
}

TEST(CanvasDensity, DrawsInDeviceIndependentPixelsOnADenseScreen) {
    QtCanvas canvas(QSize(100, 50), 2.0, surfaceFont());
    canvas.rectangle(10, 10, 20, 16);
    canvas.finish();
    const QImage& image = canvas.image();
    EXPECT_EQ(image.size(), QSize(200, 100));
    EXPECT_EQ(image.devicePixelRatio(), 2.0);
    EXPECT_TRUE(hasColor(image.pixel(20, 20), 0, 0, 0));
    EXPECT_TRUE(hasColor(image.pixel(39, 31), 0, 0, 0));  // right edge, two device pixels wide
    EXPECT_TRUE(hasColor(image.pixel(38, 31), 0, 0, 0));
    EXPECT_TRUE(isWhite(image.pixel(30, 25)));
    EXPECT_TRUE(isBackground(image.pixel(40, 25)));
}

using RetainedSurface = WindowTest;

// What was drawn stays on the window through a repaint; where nothing was
// drawn the window's background shows.
TEST_F(RetainedSurface, DrawingSurvivesHidingAndShowingTheWindow) {
    QtCanvas& canvas = form->canvas();
    canvas.rectangle(600, 200, 700, 260);
    canvas.setPenColor(kAxisRed);
    canvas.moveTo(600, 300);
    canvas.lineTo(700, 300);
    canvas.setPenColor(kBlack);
    canvas.textOut(255, 60, "R1=   6.40 miliOhm");
    canvas.finish();
    form->update();
    form->hide();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));

    const QImage shown = form->grab().toImage();
    EXPECT_TRUE(hasColor(pixelAt(shown, {600, 200}), 0, 0, 0));
    EXPECT_TRUE(isWhite(pixelAt(shown, {650, 230})));
    EXPECT_TRUE(hasColor(pixelAt(shown, {650, 300}), 232, 3, 0));
    EXPECT_GT(countPixels(shown, QRect(255, 60, 90, 13), isInk), 20);
    EXPECT_EQ(pixelAt(shown, {1015, 5}), form->palette().color(QPalette::Window).rgb());
}

TEST_F(RetainedSurface, GrowsWithTheWindowAndKeepsWhatWasDrawn) {
    QtCanvas& canvas = form->canvas();
    canvas.rectangle(440, 250, 450, 260);
    canvas.finish();
    form->resize(1200, 800);
    QApplication::processEvents();
    canvas.rectangle(1150, 760, 1160, 770);
    canvas.finish();
    const QImage shown = form->grab().toImage();
    EXPECT_TRUE(hasColor(pixelAt(shown, {440, 250}), 0, 0, 0));
    EXPECT_TRUE(hasColor(pixelAt(shown, {1150, 760}), 0, 0, 0));
}

}  // namespace
}  // namespace tuner::test
