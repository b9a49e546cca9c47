#pragma once
// Not built: a tree the include check must refuse (a benchmark reaching into
// the window's tests).

#include "tests/ui/window_support.h"
