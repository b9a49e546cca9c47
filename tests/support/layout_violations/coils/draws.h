#pragma once
// Not built: a tree the include check must refuse (the physics drawing).

#include "common/canvas.h"
