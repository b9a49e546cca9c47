#pragma once
// A calculation state with the default capacitor ranges (C1 50..1000 pF,
// C2 25..320 pF, 50 steps) and smooth synthetic grids whose every node stays
// inside the clip window in the initial view, plus helpers to read back the
// segments a drawing made.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

#include "common/canvas.h"
#include "common/state.h"
#include "plot/plot.h"
#include "plot/view_state.h"
#include "tests/support/fixtures.h"
#include "tests/support/recording_canvas.h"

namespace tuner::test {

struct Segment {
    Pixel from, to;
    ColorNumber color;
    friend bool operator==(const Segment&, const Segment&) = default;
};

// Every moveTo followed by a lineTo, in drawing order, with the pen of the line.
inline std::vector<Segment> segmentsOf(const RecordingCanvas& canvas) {
    std::vector<Segment> out;
    for (std::size_t k = 0; k + 1 < canvas.ops.size(); ++k) {
        const CanvasOp& a = canvas.ops[k];
        const CanvasOp& b = canvas.ops[k + 1];
        if (a.kind == CanvasOp::MoveTo && b.kind == CanvasOp::LineTo)
            out.push_back({{a.x, a.y}, {b.x, b.y}, b.color});
    }
    return out;
}

inline std::vector<Segment> segmentsIn(const RecordingCanvas& canvas, ColorNumber color) {
    std::vector<Segment> out;
    for (const Segment& s : segmentsOf(canvas))
        if (s.color == color) out.push_back(s);
    return out;
}

class PlotFixture : public ::testing::Test {
  protected:
    static constexpr double kReIMax = 1.5;
    static constexpr double kReZMax = 200.0;

    void SetUp() override {
        TCircuitState& s = *state;
        setDefaultRanges(s);
        s.gridSize = 50;
        s.c1Step = (s.c1Max - s.c1Min) / 50;
        s.c2Step = (s.c2Max - s.c2Min) / 50;
        // Heights between 0 and half the scale keep the whole surface (and the
        // Re Z = 50 ohm plane at a quarter of the scale) well inside the clip window.
        fillGrid(s.gridReI, kReIMax, 0.0);
        fillGrid(s.gridImI, kReIMax, 0.7);
        fillGrid(s.gridReZ, kReZMax, 1.3);
        fillGrid(s.gridImZ, kReZMax, 2.1);
        setRange(s.gridReI, 0.123456, kReIMax);
        setRange(s.gridImI, -0.75, 0.25);
        setRange(s.gridReZ, 3.5, kReZMax);
        setRange(s.gridImZ, -120.25, 80.125);
        view = initialView('1');
    }

    static void fillGrid(TResultGrid& g, double scale, double phase) {
        for (int i = 1; i <= kGridSize; ++i)
            for (int j = 1; j <= kGridSize; ++j)
                g.cell(i, j) = scale * 0.25 * (1.0 + std::sin(0.3 * i + phase) * std::cos(0.2 * j));
    }
    static void setRange(TResultGrid& g, double lo, double hi) {
        g.gridMin = lo;
        g.gridMax = hi;
    }

    // The pixel of grid node (i, j) at height z under the current view.
    Pixel nodePixel(int i, int j, double z) const {
        const TCircuitState& s = *state;
        return projectPoint(makeProjection(view), view, s, s.c1Min + (i - 1) * s.c1Step,
                            s.c2Min + (j - 1) * s.c2Step, z);
    }
    double heightOf(double value, double scaleMax) const {
        return nodeHeight(value, scaleMax, state->c1Max, view.zoom);
    }

    void draw() {
        canvas.clear();
        desen1(canvas, *state, view);
    }

    std::unique_ptr<TCircuitState> state = std::make_unique<TCircuitState>();
    TViewState view;
    RecordingCanvas canvas;
};

}  // namespace tuner::test
