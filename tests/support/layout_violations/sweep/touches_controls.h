#pragma once
// Not built: a tree the include check must refuse (the physics touching a
// control).

#include "common/controls.h"
