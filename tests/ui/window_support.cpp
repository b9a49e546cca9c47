/*
 * Provides the WindowTest fixture and the pixel helpers. SetUp shows a TForm1 whose error reports
 * go into `errors`, and it waits until the window is exposed. Controls are looked up by object
 * name, and entries as "Edit<n>". `surface` finishes the canvas's drawing before it returns the
 * image. The pixel helpers scale logical coordinates by the image's devicePixelRatio.
 */
#include "tests/ui/window_support.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace tuner::test {

void WindowTest::SetUp() {
    form = std::make_unique<TForm1>();
    form->setErrorReporter([this](const QString& text) { errors << text; });
    form->show();
    // The ASSERT ends SetUp, and the test with it, when the window never shows.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
}

void WindowTest::TearDown() {
    form.reset();
}

QString WindowTest::entry(int number) const {
    return control<QLineEdit>(qPrintable(QStringLiteral("Edit%1").arg(number)))->text();
}

void WindowTest::setEntry(int number, const QString& text) {
    auto* edit = control<QLineEdit>(qPrintable(QStringLiteral("Edit%1").arg(number)));
    // Selecting all first makes the typed keys replace the old text rather than append to it.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

void WindowTest::pressStart() {
    QTest::mouseClick(control<QPushButton>("Button1"), Qt::LeftButton);
}

void WindowTest::press(const char* name, Qt::MouseButton button) {
    QTest::mouseClick(control(name), button);
}

QImage WindowTest::plot() {
    return region(surface(), kFrame);
}

const QImage& WindowTest::surface() {
    form->canvas().finish();
    return form->canvas().image();
}

QFont surfaceFont() {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    return font;
}

bool isInk(QRgb pixel) {
    // Only fully opaque pixels count; (100,100,100,255) is ink, while the same grey at alpha 254
    // is not.
    return qAlpha(pixel) == 255 && qGray(pixel) < 128;
}

bool isBackground(QRgb pixel) {
    return pixel == QtCanvas::defaultBackground().rgb();
}

bool isWhite(QRgb pixel) {
    return pixel == qRgba(255, 255, 255, 255);
}

bool hasColor(QRgb pixel, int red, int green, int blue) {
    return pixel == qRgba(red, green, blue, 255);
}

QRgb pixelAt(const QImage& image, QPoint logical) {
    const double ratio = image.devicePixelRatio();
    // At ratio 2, logical (10,5) reads device pixel (20,10).
    return image.pixel(qRound(logical.x() * ratio), qRound(logical.y() * ratio));
}

int countPixels(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& test) {
    int count = 0;
    // Both bounds are inclusive because QRect's bottom() and right() are.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += test(pixelAt(image, QPoint(x, y))) ? 1 : 0;
    return count;
}

int countDevicePixels(const QImage& image, const std::function<bool(QRgb)>& test) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += test(image.pixel(x, y)) ? 1 : 0;
    return count;
}

QImage region(const QImage& image, const QRect& area) {
    const double ratio = image.devicePixelRatio();
    // At ratio 2, kFrame becomes 1052x1200 device pixels from (968,200).
    return image.copy(QRect(area.topLeft() * ratio, area.size() * ratio));
}

}  // namespace tuner::test
