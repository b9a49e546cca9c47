#pragma once
// The window the drawing benchmarks run in: shown on Qt's offscreen platform
// (unless another is asked for), after a run with the default entries. The
// benchmark binaries that include this link window_bench.cpp, which holds
// their main.

#include "app/window/form1.h"

namespace tuner::bench {

TForm1& window();

// A press of the right mouse button on a control: it reaches the view
// controls' handler like any other button, while the control itself ignores
// it (no down state, no click).
void rightPress(QWidget* control);

}  // namespace tuner::bench
