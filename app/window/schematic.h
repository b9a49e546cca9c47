#pragma once
// The schematic of the tuner shown in Image1: a 418 x 300 black-on-white
// picture drawn in code.

#include <QImage>

namespace tuner {

constexpr int kSchematicWidth = 418;
constexpr int kSchematicHeight = 300;

// The picture at the given pixel ratio (its size in device-independent pixels
// is always kSchematicWidth x kSchematicHeight).
QImage drawSchematic(qreal devicePixelRatio = 1.0);

}  // namespace tuner
