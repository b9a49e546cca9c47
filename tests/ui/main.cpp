// The window tests need a QApplication; they run on Qt's offscreen platform
// unless another one is asked for, with settings in a folder of their own.

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    // The recent designs go to settings of the tests' own, never the user's.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("antenna-tuner-tests"));
    QCoreApplication::setApplicationName(QStringLiteral("ui_tests"));
    // A button-face colour (the window's) that no drawing makes, not even
    // the grey edge of a smoothed letter, so that the tests can tell pixels
    // never drawn.
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, QColor(170, 200, 230));
    palette.setColor(QPalette::Button, QColor(170, 200, 230));
    QApplication::setPalette(palette);
    return RUN_ALL_TESTS();
}
