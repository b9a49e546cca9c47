#pragma once
// A canvas that remembers every call, for tests that check what was drawn.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/canvas.h"

namespace tuner::test {

struct CanvasOp {
    enum Kind { Rectangle, Text, MoveTo, LineTo, PenColor, Clear } kind;
    int x = 0, y = 0;       // rectangle: left, top; text/move/line: the point
    int x2 = 0, y2 = 0;     // rectangle and clear: right, bottom
    std::string text;       // text
    ColorNumber color = 0;  // pen colour, and the pen colour in force for a line
};

class RecordingCanvas : public ICanvas {
  public:
    void rectangle(int left, int top, int right, int bottom) override {
        ops.push_back({CanvasOp::Rectangle, left, top, right, bottom, {}, pen});
    }
    void textOut(int x, int y, std::string_view text) override {
        ops.push_back({CanvasOp::Text, x, y, 0, 0, std::string(text), pen});
    }
    void moveTo(int x, int y) override { ops.push_back({CanvasOp::MoveTo, x, y, 0, 0, {}, pen}); }
    void lineTo(int x, int y) override { ops.push_back({CanvasOp::LineTo, x, y, 0, 0, {}, pen}); }
    void setPenColor(ColorNumber color) override {
        pen = color;
        ops.push_back({CanvasOp::PenColor, 0, 0, 0, 0, {}, color});
    }
    // Every character kCharWidth pixels wide, every text kTextHeight tall:
    // about what the window's font gives for digits.
    static constexpr int kCharWidth = 6, kTextHeight = 13;
    int textWidth(std::string_view text) override {
        return kCharWidth * static_cast<int>(text.size());
    }
    int textHeight() override { return kTextHeight; }
    void clearArea(int left, int top, int right, int bottom) override {
        ops.push_back({CanvasOp::Clear, left, top, right, bottom, {}, pen});
    }

    // The texts in drawing order, with their positions.
    std::vector<CanvasOp> texts() const {
        std::vector<CanvasOp> out;
        for (const auto& op : ops)
            if (op.kind == CanvasOp::Text) out.push_back(op);
        return out;
    }
    std::size_t count(CanvasOp::Kind kind) const {
        std::size_t n = 0;
        for (const auto& op : ops) n += op.kind == kind ? 1 : 0;
        return n;
    }
    void clear() { ops.clear(); }

    std::vector<CanvasOp> ops;
    ColorNumber pen = kBlack;
};

}  // namespace tuner::test
