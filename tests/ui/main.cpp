// The window tests need a QApplication; they run on Qt's offscreen platform
// unless another one is asked for.

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QPalette>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    // A button-face colour (the window's) that no drawing makes, not even
    // the grey edge of a smoothed letter, so that the tests can tell pixels
    // never drawn.
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, QColor(170, 200, 230));
    palette.setColor(QPalette::Button, QColor(170, 200, 230));
    QApplication::setPalette(palette);
    return RUN_ALL_TESTS();
}
