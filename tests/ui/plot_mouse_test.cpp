// The window beyond its designed controls: the matching band and the cross,
// the mouse on the plot, the copy menu, buttons the surface never shows
// through, the check mark that always names the plotted quantity, and typed
// letters of more than one byte.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegion>
#include <QTest>
#include <QWheelEvent>
#include <QtMath>
#include <charconv>
#include <string>

#include "common/state.h"
#include "tests/ui/window_support.h"

namespace tuner::test {
namespace {

const QRect kBand(640, 50, 370, 48);

class PlotWindow : public WindowTest {
  protected:
    int blue() {
        return countPixels(surface(), kFrame, [](QRgb p) { return hasColor(p, 0, 0, 255); });
    }
    void wheel(QPoint at, int delta) {
        QWheelEvent event(at, form->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(form.get(), &event);
    }
    QMenu* openMenuAt(QPoint at) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, form->mapToGlobal(at));
        QApplication::sendEvent(form.get(), &event);
        return form->plotMenu().isVisible() ? &form->plotMenu() : nullptr;
    }
};

TEST_F(PlotWindow, BandAndCrossAfterARunBlankBandAfterAFailure) {
    EXPECT_EQ(countPixels(surface(), kBand, isInk), 0);
    pressStart();
    ASSERT_TRUE(errors.isEmpty());
    EXPECT_GT(countPixels(surface(), kBand, isInk), 200);
    EXPECT_EQ(countPixels(surface(), kBand,
                          [](QRgb p) { return isWhite(p) || isInk(p) || qGray(p) >= 128; }),
              kBand.width() * kBand.height());
    EXPECT_EQ(blue(), 17);  // two arms of 9 pixels that share their middle

    setEntry(7, QStringLiteral("0"));
    pressStart();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(countPixels(surface(), kBand, isWhite), kBand.width() * kBand.height());
}

// A drag of 40 pixels to the right and one wheel step up draw what ten
// presses of "Rotire dreapta" and one of "Zoom +" draw.
TEST_F(PlotWindow, DragAndWheelActAsTheButtons) {
    // Before the first run the plot ignores the mouse.
    QTest::mousePress(form.get(), Qt::LeftButton, {}, QPoint(700, 400));
    QTest::mouseMove(form.get(), QPoint(760, 400));
    QTest::mouseRelease(form.get(), Qt::LeftButton, {}, QPoint(760, 400));
    wheel(QPoint(700, 400), 120);
    EXPECT_EQ(countPixels(surface(), kFrame, isInk), 0);

    pressStart();
    QTest::mousePress(form.get(), Qt::LeftButton, {}, QPoint(700, 400));
    for (int x = 705; x <= 740; x += 5) QTest::mouseMove(form.get(), QPoint(x, 400));
    QTest::mouseRelease(form.get(), Qt::LeftButton, {}, QPoint(740, 400));
    wheel(QPoint(700, 400), 120);
    const QImage dragged = plot();
    const TViewState draggedView = form->viewState();

    pressStart();
    for (int k = 0; k < 10; ++k) press("Button4");
    press("Button10");
    EXPECT_EQ(form->viewState().turnAngle, draggedView.turnAngle);
    EXPECT_EQ(form->viewState().zoom, draggedView.zoom);
    EXPECT_EQ(plot(), dragged);
    EXPECT_TRUE(errors.isEmpty());

    // A right-button drag does not rotate.
    const TViewState before = form->viewState();
    QTest::mousePress(form.get(), Qt::RightButton, {}, QPoint(700, 400));
    QTest::mouseMove(form.get(), QPoint(760, 400));
    QTest::mouseRelease(form.get(), Qt::RightButton, {}, QPoint(760, 400));
    EXPECT_EQ(form->viewState().turnAngle, before.turnAngle);
    form->plotMenu().hide();
}

double parse(const QString& text) {
    const std::string s = text.toStdString();
    double value = 0.0;
    std::from_chars(s.data(), s.data() + s.size(), value);
    return value;
}

TEST_F(PlotWindow, CopyMenuPutsTheGridAndThePictureOnTheClipboard) {
    // Outside the plot not this menu but the window's; before a run the copy
    // entries are disabled. The design files' entries follow them.
    EXPECT_EQ(openMenuAt(QPoint(100, 400)), nullptr);
    EXPECT_TRUE(form->windowMenu().isVisible());
    form->windowMenu().hide();
    QMenu* menu = openMenuAt(QPoint(700, 400));
    ASSERT_NE(menu, nullptr);
    const auto actions = menu->actions();
    ASSERT_GT(actions.size(), 2);
    EXPECT_TRUE(actions[2]->isSeparator());
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Copiaza tabelul valorilor"));
    EXPECT_EQ(actions[1]->text(), QStringLiteral("Copiaza imaginea graficului"));
    EXPECT_FALSE(actions[0]->isEnabled());
    menu->hide();

    pressStart();
    press("RadioButton3");  // Re Z
    menu = openMenuAt(QPoint(700, 400));
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(actions[0]->isEnabled());
    actions[0]->trigger();
    menu->hide();
    const QStringList rows = QApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 51);
    const TCircuitState& s = form->calcState();
    for (int i = 1; i <= 50; ++i) {
        const QStringList cells = rows[i].split(u'\t');
        ASSERT_EQ(cells.size(), 51);
        for (int j = 1; j <= 50; ++j)
            ASSERT_EQ(parse(cells[j]), s.gridReZ.cell(i, j)) << i << "," << j;
    }

    actions[1]->trigger();
    const QImage picture = QApplication::clipboard()->image();
    EXPECT_EQ(picture.size(), plot().size());
    EXPECT_EQ(picture.convertToFormat(QImage::Format_ARGB32),
              plot().convertToFormat(QImage::Format_ARGB32));
}

// No pixel of the drawing surface shows inside a shown button: after 16
// presses of "Jos" the plot runs under the radio buttons' captions.
TEST_F(PlotWindow, SurfaceNeverShowsThroughAButton) {
    pressStart();
    for (int k = 0; k < 16; ++k) press("Button7");
    ASSERT_TRUE(errors.isEmpty());
    const QImage window = form->grab().toImage();
    const qreal ratio = window.devicePixelRatio();
    for (QAbstractButton* button : form->findChildren<QAbstractButton*>()) {
        if (!button->isVisible()) continue;
        SCOPED_TRACE(button->objectName().toStdString());
        const QImage own = button->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        // Where a later button overlaps it (the designed layout stacks some
        // buttons one pixel into each other) the window shows that one.
        const QRegion visible = button->visibleRegion();
        int compared = 0, differing = 0;
        for (int y = 0; y < own.height(); ++y)
            for (int x = 0; x < own.width(); ++x) {
                const QPoint logical(qFloor(x / ratio), qFloor(y / ratio));
                if (!visible.contains(logical)) continue;
                ++compared;
                const QPoint inWindow(qRound(button->x() * ratio) + x,
                                      qRound(button->y() * ratio) + y);
                differing += window.pixel(inWindow) != own.pixel(x, y);
            }
        EXPECT_GT(compared, own.width() * own.height() / 2);
        EXPECT_EQ(differing, 0);
    }
}

// The check mark names the plotted quantity: a right press checks the radio
// button it redraws for; the keyboard moves no check mark.
TEST_F(PlotWindow, CheckMarkFollowsEveryPressAndNoKey) {
    pressStart();
    auto* imZ = control<QRadioButton>("RadioButton4");
    press("RadioButton4", Qt::RightButton);
    EXPECT_TRUE(imZ->isChecked());
    EXPECT_EQ(form->viewState().quantity, '4');
    press("RadioButton2", Qt::MiddleButton);
    EXPECT_TRUE(control<QRadioButton>("RadioButton2")->isChecked());
    EXPECT_EQ(form->viewState().quantity, '2');

    auto* reI = control<QRadioButton>("RadioButton1");
    reI->setFocus();
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Right, Qt::Key_Left, Qt::Key_Space})
        QTest::keyClick(reI, key);
    EXPECT_TRUE(control<QRadioButton>("RadioButton2")->isChecked());
    EXPECT_EQ(form->viewState().quantity, '2');
}

// Letters of two bytes in UTF-8 count as one character each.
TEST_F(PlotWindow, TypedLettersCountAsCharacters) {
    // As pasted or typed with a compose key: the test tool types ASCII only.
    control<QLineEdit>("Edit12")->setText(QString::fromUtf8("4.5\xC2\xB5"));
    control<QLineEdit>("Edit13")->setText(QString::fromUtf8("4,5\xC4\x83"));
    control<QLineEdit>("Edit16")->setText(QString::fromUtf8("3.55\xC2\xB0"));
    pressStart();
    EXPECT_EQ(entry(12), QStringLiteral("  4.05"));
    EXPECT_EQ(entry(13), QStringLiteral("  4.05"));
    EXPECT_EQ(entry(16), QStringLiteral("  3.06"));
}

}  // namespace
}  // namespace tuner::test
