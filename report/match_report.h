#pragma once
// The matching band at the top right of the window: what match/ found, as
// text. Only formats; the search and the currents are match/'s.

#include "common/canvas.h"
#include "match/match.h"

namespace tuner {

// The matching band at the top right of the window (x 640 to 1010, y 50 to
// 98), cleared to white and then written: "Adaptare:" or "Fara adaptare in
// domenii; cel mai bun:", the setting with its SWR, the efficiencies and the
// peak voltages. `stress` may be null when it could not be computed, which
// leaves those two lines blank.
void drawMatchReport(ICanvas& canvas, const TMatch& match, const TStress* stress);

// Clears the band to white: after a run that failed, no numbers stay beside
// entries they do not describe.
void blankMatchReport(ICanvas& canvas);

}  // namespace tuner
