#pragma once
// The design's files know no window: they are opened by it.
#include "app/window/form1.h"
