// A window moved to a screen of another pixel ratio: the schematic is drawn
// again for that screen and the drawing surface follows, keeping what was
// drawn. Needs a second screen whose ratio differs from the first one's (see
// two_screens.json); with a single screen the cases are skipped.

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "tests/ui/window_support.h"

namespace tuner::test {
namespace {

class ScreenChange : public WindowTest {
  protected:
    QScreen* screenOfAnotherRatio() const {
        for (QScreen* screen : QGuiApplication::screens())
            if (screen->devicePixelRatio() != form->devicePixelRatioF()) return screen;
        return nullptr;
    }
    void moveTo(QScreen* screen) {
        form->move(screen->geometry().topLeft() + QPoint(1, 1));
        QCoreApplication::processEvents();
    }
    qreal schematicRatio() const { return control<QLabel>("Image1")->pixmap().devicePixelRatio(); }
};

TEST_F(ScreenChange, SchematicAndSurfaceFollowThePixelRatio) {
    QScreen* const first = form->screen();
    QScreen* const other = screenOfAnotherRatio();
    if (!other) GTEST_SKIP() << "no screen of another pixel ratio";
    EXPECT_EQ(schematicRatio(), first->devicePixelRatio());

    form->canvas().rectangle(600, 200, 700, 260);
    form->canvas().finish();
    for (QScreen* screen : {other, first}) {
        SCOPED_TRACE(screen->name().toStdString());
        moveTo(screen);
        ASSERT_EQ(form->screen(), screen);
        const qreal ratio = screen->devicePixelRatio();
        EXPECT_EQ(form->devicePixelRatioF(), ratio);
        EXPECT_EQ(schematicRatio(), ratio);
        EXPECT_EQ(control<QLabel>("Image1")->pixmap().deviceIndependentSize().toSize(),
                  QSize(418, 300));
        EXPECT_EQ(form->canvas().image().devicePixelRatio(), ratio);
        const QImage& drawn = surface();
        EXPECT_TRUE(hasColor(pixelAt(drawn, {600, 200}), 0, 0, 0));
        EXPECT_TRUE(hasColor(pixelAt(drawn, {699, 259}), 0, 0, 0));
        EXPECT_TRUE(isWhite(pixelAt(drawn, {650, 230})));
        EXPECT_TRUE(isBackground(pixelAt(drawn, {650, 270})));
    }
}

}  // namespace
}  // namespace tuner::test
