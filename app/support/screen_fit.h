#pragma once
// Windows of their own (the band analysis, the guide) sized and placed so
// that the whole of them, title bar and frame included, lies on the part of
// the screen the panels leave free.

#include <QSize>

class QWidget;

namespace tuner {

// Sizes `window` to `wanted`, or smaller where its screen's free area is
// smaller, and places it in the middle of that area.
void fitToScreen(QWidget& window, QSize wanted);

}  // namespace tuner
