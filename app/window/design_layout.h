#pragma once
// Qt set to the layout the window was designed with: the design's fonts at
// their design pixel sizes whatever the screen's dpi, labels as wide as their
// text, radio buttons whose captions fit the design widths, and buttons that
// fill their rectangles, so the drawing surface never shows through them.

class QWidget;

namespace tuner {

// Applies the design's fonts and sizes to `form` and its direct children.
// `picture` is the label holding the schematic, which keeps its design size.
void applyDesignLayout(QWidget& form, const QWidget* picture);

}  // namespace tuner
