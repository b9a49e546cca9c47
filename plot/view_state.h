#pragma once
// How the surface plot is looked at: angles, shifts, zoom and the plotted quantity.

#include <cstdint>

namespace tuner {

struct TViewState {
    double tiltAngle = 0.0;   // radian
    double turnAngle = 0.0;   // radian
    std::int32_t shiftX = 0;  // pixel
    std::int32_t shiftY = 0;  // pixel
    double zoom = 0.0;        // divisor of every height
    // '1' Re I, '2' Im I, '3' Re Z, '4' Im Z; '\0' until the first run sets it.
    char quantity = '\0';
};

}  // namespace tuner
