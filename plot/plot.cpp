#include "plot/plot.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>

#include "common/fp.h"
#include "common/grid_axis.h"
#include "entry/entry.h"
#include "plot/quantity.h"

namespace tuner {

namespace {

constexpr double kInitialTilt = 1.2217304763960306;   // 70 deg
constexpr double kInitialTurn = -1.8151424220741028;  // -104 deg
constexpr std::int32_t kInitialShiftX = 70;
constexpr std::int32_t kInitialShiftY = -30;
constexpr double kInitialZoom = 3.0;

constexpr double kAngleStep = std::numbers::pi / 90.0;  // 2 deg
static_assert(kAngleStep == 0.03490658503988659);
constexpr std::int32_t kShiftStep = 5;
constexpr double kZoomStep = 0.1;
constexpr double kZoomFloor = 0.1;

// Pixel scale of the capacitor ranges and the window position of the plot.
constexpr double kWidthPixels = 400.0;
constexpr double kHeightPixels = 280.0;
constexpr std::int64_t kOffsetX = 510;
constexpr std::int64_t kOffsetY = 390;

// Frame and clip window of the plot.
constexpr int kFrameLeft = kPlotFrame.left, kFrameTop = kPlotFrame.top;
constexpr int kFrameRight = kPlotFrame.right, kFrameBottom = kPlotFrame.bottom;
constexpr std::int32_t kClipLeft = 500, kClipTop = 100, kClipRight = 1000, kClipBottom = 700;

constexpr int kHeadingX = 190, kHeadingY = 280;
constexpr int kRangeX = 250, kRange1Y = 275, kRange2Y = 290;
constexpr int kPlaneNoteX = 505, kPlaneNoteY = 580;
constexpr int kC2LabelLeft = 15;
constexpr double kHeightAxisDivisor = 2.5;

constexpr std::string_view kRangeBlanks =
    "                                                                           ";
static_assert(kRangeBlanks.size() == 75);
constexpr std::string_view kHeadingBlanks = "                  ";
static_assert(kHeadingBlanks.size() == 18);

// The truncated pixel offset of a scaled coordinate. Every value reaching
// here is finite (the checked operations see to that), but it may lie far
// beyond the 32-bit range, where a plain conversion would be undefined.
// Offsets are therefore limited to +-2^53 (exact in both double and int64)
// and the position is formed in 64-bit arithmetic; a result beyond the
// 32-bit range becomes the nearest 32-bit limit (toPixel), which lies far
// outside the clip window, so such a point is simply not drawn. Within range
// the conversion truncates towards zero (-21.05 gives -21).
std::int64_t truncatedOffset(double scaled) {
    constexpr double kLimit = 9007199254740992.0;  // 2^53
    if (scaled > kLimit) scaled = kLimit;
    if (scaled < -kLimit) scaled = -kLimit;
    return static_cast<std::int64_t>(scaled);
}

std::int32_t toPixel(std::int64_t position) {
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    if (position < lo) return static_cast<std::int32_t>(lo);
    if (position > hi) return static_cast<std::int32_t>(hi);
    return static_cast<std::int32_t>(position);
}

bool inClip(Pixel p) {
    return inClipWindow(p.x, p.y);
}

std::string rangeLine(std::string_view caption, const TResultGrid& grid) {
    std::string line(caption);
    line += formatFixed(grid.gridMin, 9, 6);
    line += "...";
    line += formatFixed(grid.gridMax, 9, 6);
    return line;
}

// A node projected as nodeHeight and projectPoint project it, with bare
// arithmetic: the same IEEE operations in the same order, so the same pixel
// wherever nothing faults. A value that is not finite never turns finite
// again on the way (+, - and * keep it, and the divisors are checked once per
// drawing to be finite and nonzero), so a node whose coordinates come out
// finite faulted nowhere; any other is projected again through the checked
// operations, which raise the error at the operation where it occurs, as
// docs/exact-errors.md argues for the sweep.
class NodeProjector {
  public:
    NodeProjector(const TProjection& projection, const TViewState& view, const TCircuitState& state,
                  double scaleMax)
        : projection_(projection),
          view_(view),
          state_(state),
          scaleMax_(scaleMax),
          c1Axis_(state.c1Axis()),
          c1Max_(state.c1Max),
          c1Width_(state.c1Max - state.c1Min),
          c2Axis_(state.c2Axis()),
          c2Width_(state.c2Max - state.c2Min),
          zoom_(view.zoom),
          shiftX_(view.shiftX),
          shiftY_(view.shiftY) {
        auto usableDivisor = [](double d) { return std::isfinite(d) && d != 0.0; };
        plain_ = usableDivisor(c1Width_) && usableDivisor(c2Width_) && usableDivisor(scaleMax) &&
                 usableDivisor(zoom_);
    }

    Pixel operator()(int i, int j, double value) const {
        if (plain_) {
            const TProjection& h = projection_;
            const double c1 = c1Axis_.valueAt<BareArithmetic>(i);
            const double c2 = c2Axis_.valueAt<BareArithmetic>(j);
            const double z = value * c1Max_ / scaleMax_ / zoom_;
            const double p = h.horizC1 * c1 + h.horizC2 * c2 + h.horizZ * z;
            const double q = h.vertC1 * c1 + h.vertC2 * c2 + h.vertZ * z;
            const double sx = (p - c1Axis_.from) / c1Width_ * kWidthPixels;
            const double sy = (q - c2Axis_.from) / c2Width_ * kHeightPixels;
            if (std::isfinite(sx) && std::isfinite(sy)) [[likely]]
                return {toPixel(truncatedOffset(sx) + shiftX_ + kOffsetX),
                        toPixel(shiftY_ + kOffsetY - truncatedOffset(sy))};
        }
        return checked(i, j, value);
    }

  private:
    Pixel checked(int i, int j, double value) const {
        const TCircuitState& s = state_;
        const double c1 = s.c1Axis().valueAt(i);
        const double c2 = s.c2Axis().valueAt(j);
        const double z = nodeHeight(value, scaleMax_, s.c1Max, view_.zoom);
        return projectPoint(projection_, view_, s, c1, c2, z);
    }

    // The values read at every node, held here rather than read through the
    // records between the canvas's calls.
    const TProjection projection_;
    const TViewState& view_;
    const TCircuitState& state_;
    const double scaleMax_;
    const GridAxis c1Axis_;
    const double c1Max_, c1Width_;
    const GridAxis c2Axis_;
    const double c2Width_;
    const double zoom_;
    const std::int64_t shiftX_, shiftY_;
    bool plain_;
};

// A mesh over nodes lo..hi in both directions: first the lines along C2,
// then those along C1, each as separate segments drawn only when both ends
// lie in the clip window. The first pass projects every node, in order, and
// keeps its pixel for the second; the projection is deterministic, so this
// gives the same pixels and raises at the same node as projecting both ends
// of every segment afresh.
template <class NodeValue>
void drawMesh(ICanvas& canvas, const NodeProjector& project, int lo, int hi, NodeValue valueAt) {
    if (hi <= lo) return;
    Pixel pixels[kGridRoom][kGridRoom];  // [i - 1][j - 1], set by the first pass
    auto node = [&](int i, int j) { return pixels[i - 1][j - 1] = project(i, j, valueAt(i, j)); };
    auto segment = [&canvas](Pixel from, Pixel to) {
        if (inClip(from) && inClip(to)) {
            canvas.moveTo(from.x, from.y);
            canvas.lineTo(to.x, to.y);
        }
    };
    for (int i = lo; i <= hi; ++i) {
        Pixel from = node(i, lo);
        for (int j = lo; j < hi; ++j) {
            const Pixel to = node(i, j + 1);
            segment(from, to);
            from = to;
        }
    }
    for (int j = lo; j <= hi; ++j)
        for (int i = lo; i < hi; ++i) segment(pixels[i - 1][j - 1], pixels[i][j - 1]);
}

}  // namespace

void resetView(TViewState& view) {
    view.tiltAngle = kInitialTilt;
    view.turnAngle = kInitialTurn;
    view.shiftX = kInitialShiftX;
    view.shiftY = kInitialShiftY;
    view.zoom = kInitialZoom;
}

TProjection makeProjection(const TViewState& view) {
    const double turnQuarter = view.turnAngle + std::numbers::pi / 2.0;
    const double cosTilt = std::cos(view.tiltAngle);
    return {
        std::cos(turnQuarter),
        std::sin(turnQuarter),
        0.0,
        cosTilt * std::cos(view.turnAngle),
        cosTilt * std::sin(view.turnAngle),
        std::sin(view.tiltAngle),
    };
}

double nodeHeight(double value, double scaleMax, double c1Max, double zoom) {
    return fp::div(fp::div(fp::mul(value, c1Max), scaleMax), zoom);
}

Pixel projectPoint(const TProjection& projection, const TViewState& view,
                   const TCircuitState& state, double c1, double c2, double z) {
    const double p =
        fp::add(fp::add(fp::mul(projection.horizC1, c1), fp::mul(projection.horizC2, c2)),
                fp::mul(projection.horizZ, z));
    const double q =
        fp::add(fp::add(fp::mul(projection.vertC1, c1), fp::mul(projection.vertC2, c2)),
                fp::mul(projection.vertZ, z));
    const double sx =
        fp::mul(fp::div(fp::sub(p, state.c1Min), fp::sub(state.c1Max, state.c1Min)), kWidthPixels);
    const std::int64_t x = truncatedOffset(sx) + view.shiftX + kOffsetX;
    const double sy =
        fp::mul(fp::div(fp::sub(q, state.c2Min), fp::sub(state.c2Max, state.c2Min)), kHeightPixels);
    const std::int64_t y = view.shiftY + kOffsetY - truncatedOffset(sy);
    return {toPixel(x), toPixel(y)};
}

bool inClipWindow(std::int32_t x, std::int32_t y) {
    return kClipLeft < x && x < kClipRight && kClipTop < y && y < kClipBottom;
}

bool inPlotFrame(int x, int y) {
    return kFrameLeft <= x && x < kFrameRight && kFrameTop <= y && y < kFrameBottom;
}

void drawMatchCross(ICanvas& canvas, const TCircuitState& state, const TViewState& view, double c1,
                    double c2) {
    constexpr std::int32_t kArm = 4;
    const Pixel at = projectPoint(makeProjection(view), view, state, c1, c2, 0.0);
    // Both ends of both arms inside the clip window.
    if (!(kClipLeft + kArm < at.x && at.x < kClipRight - kArm && kClipTop + kArm < at.y &&
          at.y < kClipBottom - kArm))
        return;
    const int cx = at.x, cy = at.y;
    canvas.setPenColor(kMatchBlue);
    // A line leaves out its end pixel: each arm runs one pixel further.
    canvas.moveTo(cx - kArm, cy);
    canvas.lineTo(cx + kArm + 1, cy);
    canvas.moveTo(cx, cy - kArm);
    canvas.lineTo(cx, cy + kArm + 1);
    canvas.setPenColor(kBlack);
}

void desen1(ICanvas& canvas, const TCircuitState& state, const TViewState& view) {
    canvas.rectangle(kFrameLeft, kFrameTop, kFrameRight, kFrameBottom);
    const std::optional<Quantity> quantity = plottedQuantity(view);
    if (!quantity) return;
    const QuantityPlot* layout = &quantityPlot(*quantity);

    canvas.textOut(kHeadingX, kHeadingY, layout->heading);
    const TProjection projection = makeProjection(view);

    // The 75 blanks are narrower than the longest range line: whatever an
    // earlier line left beyond them, up to the frame, goes back to the
    // background first (where there is none, this changes no pixel).
    const int textHeight = canvas.textHeight();
    canvas.clearArea(kRangeX, kRange1Y, kFrameLeft, kRange1Y + textHeight);
    canvas.clearArea(kRangeX, kRange2Y, kFrameLeft, kRange2Y + textHeight);
    canvas.textOut(kRangeX, kRange1Y, kRangeBlanks);
    canvas.textOut(kRangeX, kRange2Y, kRangeBlanks);
    canvas.textOut(kRangeX, kRange1Y, rangeLine("Partea reala=", state.*layout->realRange));
    canvas.textOut(kRangeX, kRange2Y, rangeLine("Partea imag.=", state.*layout->imagRange));

    const Pixel origin = projectPoint(projection, view, state, 0.0, 0.0, 0.0);
    const bool originInside = inClip(origin);
    if (originInside) canvas.textOut(origin.x, origin.y, ".");

    auto axis = [&](double c1, double c2, double z, std::string_view label, int labelShift) {
        const Pixel tip = projectPoint(projection, view, state, c1, c2, z);
        if (!originInside || !inClip(tip)) return;
        canvas.setPenColor(kAxisRed);
        canvas.moveTo(origin.x, origin.y);
        canvas.lineTo(tip.x, tip.y);
        canvas.textOut(tip.x - labelShift, tip.y, label);
        canvas.setPenColor(kBlack);
    };
    axis(state.c1Max, 0.0, 0.0, "C1", 0);
    axis(0.0, state.c2Max, 0.0, "C2, C3", kC2LabelLeft);
    axis(0.0, 0.0, fp::div(state.c2Max, kHeightAxisDivisor), layout->name, 0);

    // Cells beyond the grid's room are never addressed, whatever gridSize says.
    const int gridSize = state.cellsPerAxis();
    const double scaleMax = (state.*layout->scale).gridMax;
    const NodeProjector project(projection, view, state, scaleMax);

    if (layout->hasPlane) {
        canvas.textOut(kPlaneNoteX, kPlaneNoteY, layout->planeNote);
        canvas.setPenColor(kPlaneGreen);
        const double planeValue = layout->planeValue;
        try {
            drawMesh(canvas, project, 2, gridSize - 1,
                     [planeValue](int, int) { return planeValue; });
        } catch (...) {
            // A failing plane ends the drawing, but the pen still goes back to black.
            canvas.setPenColor(kBlack);
            throw;
        }
        canvas.setPenColor(kBlack);
    }

    const TResultGrid& grid = state.*layout->grid;
    const int lo = layout->firstNode;
    drawMesh(canvas, project, lo, gridSize + 1 - lo,
             [&grid](int i, int j) { return grid.cell(i, j); });
}

void clearHeading(ICanvas& canvas) {
    canvas.clearArea(kHeadingX, kHeadingY, kRangeX, kHeadingY + canvas.textHeight());
}

void applyViewControl(ViewControl control, TViewState& view, ICanvas& canvas) {
    // The shifts wrap like the platform's unchecked 32-bit integers instead of
    // overflowing (that would take some 400 million presses).
    auto shift = [](std::int32_t& value, std::int32_t step) {
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(value) +
                                          static_cast<std::uint32_t>(step));
    };
    auto chooseQuantity = [&](Quantity quantity) {
        setPlottedQuantity(view, quantity);
        canvas.textOut(kHeadingX, kHeadingY, kHeadingBlanks);
        view.shiftY = quantityPlot(quantity).shiftY;
    };
    switch (control) {
        case ViewControl::RotateUp:
            view.tiltAngle += kAngleStep;
            break;
        case ViewControl::RotateDown:
            view.tiltAngle -= kAngleStep;
            break;
        case ViewControl::RotateRight:
            view.turnAngle += kAngleStep;
            break;
        case ViewControl::RotateLeft:
            view.turnAngle -= kAngleStep;
            break;
        case ViewControl::MoveUp:
            shift(view.shiftY, -kShiftStep);
            break;
        case ViewControl::MoveDown:
            shift(view.shiftY, kShiftStep);
            break;
        case ViewControl::MoveLeft:
            shift(view.shiftX, -kShiftStep);
            break;
        case ViewControl::MoveRight:
            shift(view.shiftX, kShiftStep);
            break;
        case ViewControl::ZoomIn:
            view.zoom -= kZoomStep;
            if (view.zoom < kZoomFloor) view.zoom = kZoomFloor;
            break;
        case ViewControl::ZoomOut:
            view.zoom = fp::add(view.zoom, kZoomStep);
            break;
        case ViewControl::InitialView:
            resetView(view);
            break;
        case ViewControl::QuantityReI:
            chooseQuantity(Quantity::ReI);
            break;
        case ViewControl::QuantityImI:
            chooseQuantity(Quantity::ImI);
            break;
        case ViewControl::QuantityReZ:
            chooseQuantity(Quantity::ReZ);
            break;
        case ViewControl::QuantityImZ:
            chooseQuantity(Quantity::ImZ);
            break;
    }
}

}  // namespace tuner
