#pragma once
// Helpers for the window tests: a shown main window whose error box is
// replaced by a recorder, and pixel counting on drawn images.

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTest>
#include <functional>
#include <memory>

#include "app/window/form1.h"

class QAbstractButton;
class QLineEdit;
class QLabel;

// Lets the event loop run until `condition` holds, for at most `ms`
// milliseconds; a test failure (and a return from the function) when it never
// does. QTest's own QTRY_ macros report to QTest, which GoogleTest never hears
// of: a wait that timed out would end the test as passed.
#define WAIT_UNTIL(condition, ms)                                                              \
    ASSERT_TRUE(QTest::qWaitFor([&]() -> bool { return static_cast<bool>(condition); }, (ms))) \
        << "waited " << (ms) << " ms in vain for: " #condition

namespace tuner::test {

// The plot's frame, (484, 100) .. (1009, 699).
inline const QRect kFrame(484, 100, 526, 600);

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    template <class Widget = QWidget>
    Widget* control(const char* name) const {
        auto* widget = form->findChild<Widget*>(QString::fromLatin1(name));
        if (!widget) ADD_FAILURE() << "no control " << name;
        return widget;
    }
    QString entry(int number) const;
    void setEntry(int number, const QString& text);
    // A left click on START CALCULE, as the user makes it.
    void pressStart();
    // A click of `button` on the control called `name`.
    void press(const char* name, Qt::MouseButton button = Qt::LeftButton);
    // The plot's frame as the surface holds it.
    QImage plot();
    // The drawing surface with any drawing under way finished.
    const QImage& surface();

    std::unique_ptr<TForm1> form;
    QStringList errors;  // texts the error box would have shown
};

// Liberation Sans at the design's 11 pixels, without the window's letter
// spacing: the font of surfaces the tests make on their own.
QFont surfaceFont();

bool isInk(QRgb pixel);  // opaque and dark
bool isWhite(QRgb pixel);
// The window's colour, which the surface has where nothing was drawn.
bool isBackground(QRgb pixel);
bool hasColor(QRgb pixel, int red, int green, int blue);
// Images carry the pixel ratio they were drawn at; these take logical
// (layout) coordinates and read the device pixel at the logical pixel's
// top-left corner.
QRgb pixelAt(const QImage& image, QPoint logical);
int countPixels(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& test);
// Every device pixel of the image, whatever its pixel ratio.
int countDevicePixels(const QImage& image, const std::function<bool(QRgb)>& test);
// The pixels of `area`, in logical coordinates, as an image of their own.
QImage region(const QImage& image, const QRect& area);

}  // namespace tuner::test
