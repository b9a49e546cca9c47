#include "report/coil_report.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "common/fp.h"
#include "entry/entry.h"

namespace tuner {

namespace {

constexpr double kMicro = 1e6;

// Row label texts: the design caption, 19 blanks, then the coil's name.
constexpr std::array<std::string_view, 5> kCaptionText = {
    " L1  are  D=              ;  l=                ;  n=                   L1=",
    " L2  are  D=              ;  l=                ;  n=                   L2=",
    " L3  are  D=              ;  l=                ;  n=                   L3=",
    " L4  are  D=              ;  l=                ;  n=                   L4=",
    " L5  are  D=              ;  l=                ;  n=                   L5=",
};

constexpr std::array<std::string_view, 5> kResistanceText = {"R1=", "R2=", "R3=", "R4=", "R5="};
constexpr int kResistanceX = 255;
constexpr std::array<int, 5> kResistanceY = {60, 108, 156, 204, 252};

constexpr std::string_view kMutualHeading = "Inductantele mutuale sunt:";
constexpr int kMutualHeadingX = 355;
constexpr int kMutualHeadingY = 90;
constexpr int kMutualX = 380;
constexpr std::array<std::string_view, 6> kMutualText = {
    "M1-2=", "M1-3=", "M1-4=", "M2-3=", "M2-4=", "M3-4="};
constexpr std::array<int, 6> kMutualY = {110, 125, 140, 155, 170, 185};
// Where the plot's frame begins: no text of the coil model clears past it.
constexpr int kPlotFrameLeft = 484;

constexpr std::string_view kMicroHenry = " microH";
constexpr std::string_view kMilliOhm = " miliOhm";

std::size_t index(int k) {
    return static_cast<std::size_t>(k - 1);
}

// Before a line of the coil model is drawn, whatever an earlier, longer line
// at the same place left goes back to the background, up to `right`: a new
// text covers only as far as it reaches. Where nothing was left, this
// changes no pixel.
void clearLine(ICanvas& canvas, int x, int y, int right) {
    canvas.clearArea(x, y, right, y + canvas.textHeight());
}

// How far the resistance line at row y may clear: up to the mutual
// inductances' column where one of their texts shares its rows, else up to
// the plot's frame.
int resistanceLineEnd(int y, int textHeight) {
    auto sharesRows = [y, textHeight](int other) {
        return other < y + textHeight && y < other + textHeight;
    };
    int end = kPlotFrameLeft;
    if (sharesRows(kMutualHeadingY)) end = std::min(end, kMutualHeadingX);
    for (int other : kMutualY)
        if (sharesRows(other)) end = std::min(end, kMutualX);
    return end;
}

// One shown line: a fixed beginning, the number with two decimals, a unit.
std::string shownLine(std::string_view head, double value, int width, std::string_view unit) {
    std::string line(head);
    line += formatFixed(value, width, 2);
    line += unit;
    return line;
}

}  // namespace

std::string inductanceCaption(int k, double inductance) {
    return shownLine(kCaptionText[index(k)], fp::mul(inductance, kMicro), 7, kMicroHenry);
}

void drawMutualInductances(ICanvas& canvas, const TCircuitState& state) {
    // Scaled to microhenry before anything is drawn: a value that overflows
    // on the way leaves the texts of the previous run untouched.
    std::array<double, 6> microHenry = {state.M12, state.M13, state.M14,
                                        state.M23, state.M24, state.M34};
    for (double& value : microHenry) value = fp::mul(value, kMicro);
    canvas.textOut(kMutualHeadingX, kMutualHeadingY, kMutualHeading);
    for (std::size_t i = 0; i < microHenry.size(); ++i) {
        clearLine(canvas, kMutualX, kMutualY[i], kPlotFrameLeft);
        canvas.textOut(kMutualX, kMutualY[i],
                       shownLine(kMutualText[i], microHenry[i], 5, kMicroHenry));
    }
}

std::string resistanceText(int k, double resistance) {
    return shownLine(kResistanceText[index(k)], fp::mul(resistance, 1000.0), 7, kMilliOhm);
}

void drawWindingResistances(ICanvas& canvas, const TCircuitState& state) {
    const int textHeight = canvas.textHeight();
    for (int k = 1; k <= 5; ++k) {
        const int y = kResistanceY[index(k)];
        clearLine(canvas, kResistanceX, y, resistanceLineEnd(y, textHeight));
        canvas.textOut(kResistanceX, y, resistanceText(k, state.windingR[index(k)]));
    }
}

}  // namespace tuner
