// Lines on the drawing surface, pixel by pixel: at each step along the longer
// axis the pixel nearest the exact line (a tie to the larger coordinate), the
// end pixel left out, clipped to the image however far outside the line runs;
// on dense screens each pixel is the block a one-pixel rectangle covers; and
// lines, texts and rectangles land in the order they were drawn.

#include <QFont>
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>

#include "app/window/qt_canvas.h"
#include "tests/ui/window_support.h"

namespace tuner::test {
namespace {

using PixelSet = std::set<std::pair<int, int>>;

std::int64_t floorDiv(std::int64_t n, std::int64_t m) {  // m > 0
    std::int64_t q = n / m;
    if (n % m != 0 && n < 0) --q;
    return q;
}

// The pixels of the line from `from` to `to` that lie in `within`, from the
// definition: after k of its m steps along the longer axis the exact line is
// at b0 + d k / m across it; of the two whole positions around that, the
// nearer one, compared exactly on |b m - (b0 m + d k)|, the larger on a tie.
// The end (k = m) is left out.
PixelSet nearestPixels(QPoint from, QPoint to, const QRect& within) {
    const std::int64_t dx = std::int64_t{to.x()} - from.x();
    const std::int64_t dy = std::int64_t{to.y()} - from.y();
    const bool alongX = std::abs(dx) >= std::abs(dy);
    const std::int64_t m = std::max(std::abs(dx), std::abs(dy));
    const std::int64_t a0 = alongX ? from.x() : from.y();
    const std::int64_t b0 = alongX ? from.y() : from.x();
    const std::int64_t d = alongX ? dy : dx;
    const std::int64_t s = (alongX ? dx : dy) < 0 ? -1 : 1;
    const int lo = alongX ? within.left() : within.top();
    const int hi = alongX ? within.right() : within.bottom();
    PixelSet pixels;
    for (std::int64_t a = lo; a <= hi; ++a) {
        const std::int64_t k = (a - a0) * s;
        if (k < 0 || k >= m) continue;
        const std::int64_t exact = b0 * m + d * k;  // the exact position times m
        const std::int64_t below = floorDiv(exact, m);
        const std::int64_t b = (below + 1) * m - exact <= exact - below * m ? below + 1 : below;
        const QPoint p = alongX ? QPoint(int(a), int(b)) : QPoint(int(b), int(a));
        if (within.contains(p)) pixels.emplace(p.x(), p.y());
    }
    return pixels;
}

PixelSet paintedPixels(const QImage& image) {
    PixelSet pixels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!isBackground(image.pixel(x, y))) pixels.emplace(x, y);
    return pixels;
}

std::string describe(const PixelSet& pixels) {
    std::ostringstream text;
    for (const auto& [x, y] : pixels) text << '(' << x << ',' << y << ") ";
    return text.str();
}

struct LineCase {
    const char* name;
    QPoint from, to;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

const QSize kSurface(1023, 703);

class NearestPixel : public ::testing::TestWithParam<LineCase> {};

// Exactly the nearest pixels are painted, each in the pen colour, and
// nothing else: not the end pixel, nothing beyond the image.
TEST_P(NearestPixel, PaintsExactlyThePixelsNearestTheLine) {
    const auto [name, from, to] = GetParam();
    QtCanvas canvas(kSurface, 1.0, surfaceFont());
    canvas.setPenColor(kAxisRed);
    canvas.moveTo(from.x(), from.y());
    canvas.lineTo(to.x(), to.y());
    canvas.finish();
    const QImage& image = canvas.image();

    const PixelSet expected = nearestPixels(from, to, image.rect());
    const PixelSet painted = paintedPixels(image);
    PixelSet missing, extra;
    std::ranges::set_difference(expected, painted, std::inserter(missing, missing.end()));
    std::ranges::set_difference(painted, expected, std::inserter(extra, extra.end()));
    EXPECT_TRUE(missing.empty()) << "missing " << describe(missing);
    EXPECT_TRUE(extra.empty()) << "extra " << describe(extra);
    for (const auto& [x, y] : painted) ASSERT_TRUE(hasColor(image.pixel(x, y), 232, 3, 0));
}

INSTANTIATE_TEST_SUITE_P(Octants, NearestPixel,
                         ::testing::Values(LineCase{"EastSouthEast", {512, 350}, {535, 357}},
                                           LineCase{"SouthSouthEast", {512, 350}, {519, 371}},
                                           LineCase{"SouthSouthWest", {512, 350}, {506, 370}},
                                           LineCase{"WestSouthWest", {512, 350}, {489, 356}},
                                           LineCase{"WestNorthWest", {512, 350}, {487, 343}},
                                           LineCase{"NorthNorthWest", {512, 350}, {507, 328}},
                                           LineCase{"NorthNorthEast", {512, 350}, {521, 329}},
                                           LineCase{"EastNorthEast", {512, 350}, {540, 339}},
                                           LineCase{"Diagonal", {100, 100}, {140, 140}},
                                           LineCase{"AntiDiagonal", {140, 100}, {100, 140}},
                                           LineCase{"TieGoesDown", {10, 10}, {14, 11}},
                                           LineCase{"TieGoesDownRunningBack", {14, 11}, {10, 10}},
                                           LineCase{"TiesGoDownRunningUp", {40, 40}, {30, 35}},
                                           LineCase{"TieGoesRight", {20, 5}, {21, 9}},
                                           LineCase{"TieGoesRightRunningUp", {21, 9}, {20, 5}},
                                           LineCase{
                                               "C1AxisOfTheInitialView", {559, 383}, {967, 462}},
                                           LineCase{"ZeroLength", {300, 300}, {300, 300}}),
                         [](const auto& c) { return std::string(c.param.name); });

// Lines that leave the image, enter it, or run far outside it keep exactly
// the pixels of the whole line that lie inside.
INSTANTIATE_TEST_SUITE_P(
    Clipped, NearestPixel,
    ::testing::Values(LineCase{"LeavesLeft", {20, 100}, {-30, 117}},
                      LineCase{"LeavesTop", {300, 10}, {291, -40}},
                      LineCase{"LeavesRight", {1000, 500}, {1061, 523}},
                      LineCase{"LeavesBottom", {700, 690}, {713, 760}},
                      LineCase{"EntersFromOutside", {-50, -20}, {40, 31}},
                      LineCase{"EndsOnTheLastColumn", {1000, 300}, {1022, 310}},
                      LineCase{"StartsOnTheLastRow", {600, 702}, {590, 650}},
                      LineCase{"CrossesTheCorner", {-10, 5}, {5, -10}},
                      LineCase{"Huge", {-2000000000, -1000000000}, {2000000000, 1000000000}},
                      LineCase{"HugeSteep", {500, -2000000000}, {521, 2000000000}},
                      LineCase{"HugeBackwards", {2000000000, 400}, {-2000000000, 350}},
                      LineCase{"HugeAndOutside", {-2000000000, -5}, {2000000000, -1}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(NearestPixelExample, TheC1AxisPaintsTheRowNearestItsExactHeight) {
    // At x = 563 the C1 axis of the initial view is at y = 383.775.
    QtCanvas canvas(kSurface, 1.0, surfaceFont());
    canvas.moveTo(559, 383);
    canvas.lineTo(967, 462);
    canvas.finish();
    EXPECT_TRUE(hasColor(canvas.image().pixel(563, 384), 0, 0, 0));
    EXPECT_TRUE(isBackground(canvas.image().pixel(563, 383)));
}

class DenseLine : public ::testing::TestWithParam<std::tuple<LineCase, qreal>> {};

// On a dense screen a line covers the device pixels that one-pixel
// rectangles at its pixels cover, up to the image's edge: the same nearest
// pixels, each crisp.
TEST_P(DenseLine, CoversTheBlocksOfItsPixels) {
    const auto [line, ratio] = GetParam();
    const QSize size(61, 47);  // device sizes not whole multiples of the ratio
    QtCanvas drawn(size, ratio, surfaceFont());
    QtCanvas blocks(size, ratio, surfaceFont());
    drawn.moveTo(line.from.x(), line.from.y());
    drawn.lineTo(line.to.x(), line.to.y());
    for (const auto& [x, y] : nearestPixels(line.from, line.to, QRect(QPoint(-2, -2), size * 2)))
        blocks.rectangle(x, y, x + 1, y + 1);
    drawn.finish();
    blocks.finish();
    EXPECT_GT(countDevicePixels(drawn.image(), isInk), 0);
    EXPECT_EQ(drawn.image(), blocks.image());
}

INSTANTIATE_TEST_SUITE_P(
    Ratios, DenseLine,
    ::testing::Combine(::testing::Values(LineCase{"Shallow", {3, 5}, {40, 17}},
                                         LineCase{"Steep", {30, 44}, {21, 2}},
                                         LineCase{"Diagonal", {2, 40}, {40, 2}},
                                         LineCase{"PastTheRightEdge", {45, 20}, {70, 31}},
                                         LineCase{"PastTheBottomEdge", {20, 30}, {33, 60}},
                                         LineCase{"FromOutside", {-9, -4}, {30, 10}}),
                       ::testing::Values(1.25, 1.5, 2.0)),
    [](const auto& c) {
        return std::string(std::get<0>(c.param).name) + "At" +
               std::to_string(qRound(std::get<1>(c.param) * 100));
    });

// Lines go straight into the image while texts and rectangles go through a
// painter kept open between them: each still covers what was drawn before it.
TEST(DrawingOrder, LinesTextsAndRectanglesCoverWhatCameBefore) {
    QtCanvas canvas(QSize(120, 60), 1.0, surfaceFont());
    canvas.rectangle(10, 10, 60, 50);
    canvas.setPenColor(kAxisRed);
    canvas.moveTo(0, 20);
    canvas.lineTo(100, 20);  // over the rectangle
    canvas.setPenColor(kBlack);
    canvas.rectangle(20, 15, 40, 25);  // over the line
    canvas.textOut(70, 30, "MM");      // opaque box over nothing
    canvas.setPenColor(kPlaneGreen);
    canvas.moveTo(65, 35);
    canvas.lineTo(100, 35);        // over the text
    canvas.textOut(90, 15, "  ");  // blanks over the red line's end
    canvas.finish();
    const QImage& image = canvas.image();
    EXPECT_TRUE(hasColor(image.pixel(15, 20), 232, 3, 0));
    EXPECT_TRUE(isWhite(image.pixel(30, 20)));
    EXPECT_TRUE(hasColor(image.pixel(50, 20), 232, 3, 0));
    EXPECT_TRUE(hasColor(image.pixel(75, 35), 64, 156, 0));
    EXPECT_TRUE(isWhite(image.pixel(92, 20)));
    EXPECT_TRUE(hasColor(image.pixel(85, 20), 232, 3, 0));
}

// A copy of the surface's image taken in the middle of a drawing keeps what
// it showed; the drawing goes on in the surface, lines and rectangles alike.
TEST(DrawingOrder, ACopyTakenDuringADrawingStaysAsItWas) {
    QtCanvas canvas(QSize(80, 40), 1.0, surfaceFont());
    canvas.rectangle(5, 5, 15, 15);  // the painter is open from here on
    const QImage copy = canvas.image();
    canvas.moveTo(0, 30);
    canvas.lineTo(50, 30);
    canvas.rectangle(40, 5, 50, 15);
    canvas.finish();
    EXPECT_TRUE(hasColor(canvas.image().pixel(20, 30), 0, 0, 0));
    EXPECT_TRUE(hasColor(canvas.image().pixel(40, 5), 0, 0, 0));
    EXPECT_TRUE(hasColor(copy.pixel(5, 5), 0, 0, 0));
    EXPECT_TRUE(isBackground(copy.pixel(20, 30)));
    EXPECT_TRUE(isBackground(copy.pixel(40, 5)));
}

}  // namespace
}  // namespace tuner::test
