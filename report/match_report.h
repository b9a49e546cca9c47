#pragma once
// The matching band at the top right of the window: what match/ found, as
// text. Only formats; the search and the currents are match/'s.

#include <string_view>

#include "common/canvas.h"
#include "match/match.h"

namespace tuner {

// The matching band at the top right of the window (x 640 to 1010, y 50 to
// 98), cleared to white and then written: "Adaptare:" or "Fara adaptare in
// domenii; cel mai bun:", the setting with its SWR, the efficiencies and the
// peak voltages at `powerW` ("La 100 W: ..."; `stress` holds them at
// kStressPowerW, and the voltages go with the square root of the power).
// `stress` may be null when it could not be computed, which leaves those two
// lines blank. A `caption` (UTF-8) follows the first line: what the band
// shows when it is not simply the entries (a row of the band analysis); the
// line is cut with "..." where it outgrows the band.
void drawMatchReport(ICanvas& canvas, const TMatch& match, const TStress* stress,
                     double powerW = kStressPowerW, std::string_view caption = {});

// Clears the band to white: after a run that failed, no numbers stay beside
// entries they do not describe.
void blankMatchReport(ICanvas& canvas);

}  // namespace tuner
