#include "report/match_report.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <system_error>

#include "common/number_text.h"
#include "entry/entry.h"

namespace tuner {

namespace {

// The band at the top right of the window, x 640 to 1009, from y 50 down to
// the last of its four lines of the window's font (y 98 for a 13-pixel font),
// on white. It never reaches the plot's frame at y 100.
constexpr int kBandLeft = 640, kBandTop = 50, kBandRight = 1010, kBandBottom = 98;
constexpr int kPlotFrameTop = 100;
constexpr int kBandLineHeight = 12;
constexpr int kBandLines = 4;

int bandBottom(ICanvas& canvas) {
    const int lastLineEnd = kBandTop + (kBandLines - 1) * kBandLineHeight + canvas.textHeight();
    return std::min(std::max(kBandBottom, lastLineEnd), kPlotFrameTop);
}

void clearBand(ICanvas& canvas) {
    canvas.setPenColor(kWhite);
    canvas.rectangle(kBandLeft, kBandTop, kBandRight, bandBottom(canvas));
    canvas.setPenColor(kBlack);
}

// A number in its field as formatFixed writes it where that outgrows the
// field by two characters at most, else with three significant digits and an
// exponent ("1.00e+20"), right-aligned in the field.
std::string bandNumber(double value, int width, int decimals) {
    const double limit = std::pow(10.0, width + 2 - (decimals > 0 ? decimals + 1 : 0));
    if (std::abs(value) < limit) return formatFixed(value, width, decimals);
    std::string text = exponentText(value, 2);
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

// A line cut to the band's width, ending in "..." where it had to be cut,
// so that nothing of it lies past the band.
void fitToBand(ICanvas& canvas, std::string& line) {
    constexpr int kWidth = kBandRight - kBandLeft;
    if (canvas.textWidth(line) <= kWidth) return;
    while (!line.empty() && canvas.textWidth(line + "...") > kWidth) line.pop_back();
    line += "...";
}

// An SWR of ten thousand or more says no more than "hopeless", and its digits
// would run past the band.
std::string swrText(double swr) {
    if (!std::isfinite(swr)) return "  infinit";
    if (swr >= 1e4) return " >9999";
    return bandNumber(swr, 6, 2);
}

// A number in its field, with at least one blank before it even where it
// fills the field (an efficiency of 100.00 %).
std::string spaced(double value, int width, int decimals) {
    std::string text = bandNumber(value, width, decimals);
    if (text.front() != ' ') text.insert(text.begin(), ' ');
    return text;
}

// The power as few digits as say it: "100", "2.5", "1500", "0.25".
std::string powerText(double watts) {
    return numberText(watts, 6);
}

}  // namespace

void drawMatchReport(ICanvas& canvas, const TMatch& match, const TStress* stress, double powerW,
                     std::string_view caption) {
    std::string lines[4];
    lines[0] = match.matched ? "Adaptare:" : "Fara adaptare in domenii; cel mai bun:";
    if (!caption.empty()) {
        lines[0] += "  ";
        lines[0] += caption;
    }
    lines[1] = "C1=" + bandNumber(match.c1 * 1e12, 7, 2) +
               " pF  C2=C3=" + bandNumber(match.c2 * 1e12, 7, 2) + " pF  SWR=" + swrText(match.swr);
    if (stress != nullptr) {
        // As the band analysis scales its rows: the same operations, the same volts.
        const double amplitudeScale = std::sqrt(powerW / kStressPowerW);
        std::array<double, 3> volts{};
        for (std::size_t k = 0; k < volts.size(); ++k)
            volts[k] = stress->peakVolts[k] * amplitudeScale;
        lines[2] = "La " + powerText(powerW) +
                   " W: randament=" + bandNumber(stress->efficiencyRf, 6, 2) +
                   " %  (in curent continuu" + spaced(stress->efficiencyDc, 6, 2) + " %)";
        lines[3] = "Tensiuni de varf: C1=" + bandNumber(volts[0], 7, 0) +
                   " V  C2=" + bandNumber(volts[1], 7, 0) + " V  C3=" + bandNumber(volts[2], 7, 0) +
                   " V";
    }
    // Every text is formed before the band changes, so a number that cannot
    // be shown leaves the band as it was. Nothing is drawn outside the band,
    // so that the next clearing covers all of it.
    for (std::string& line : lines) fitToBand(canvas, line);
    const int bottom = bandBottom(canvas);
    clearBand(canvas);
    for (int k = 0; k < kBandLines; ++k) {
        const int y = kBandTop + k * kBandLineHeight;
        if (!lines[k].empty() && y + canvas.textHeight() <= bottom)
            canvas.textOut(kBandLeft, y, lines[k]);
    }
}

void blankMatchReport(ICanvas& canvas) {
    clearBand(canvas);
}

}  // namespace tuner
