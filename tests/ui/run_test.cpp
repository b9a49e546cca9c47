// Whole runs through the window: START CALCULE with the default entries and
// from the keyboard, the view controls under every mouse button and none
// under the keyboard, presses after runs that complete or fail, and a run
// that fails while the window stays usable.

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "common/fp.h"
#include "plot/view_state.h"
#include "tests/support/matchers.h"
#include "tests/ui/window_support.h"

namespace tuner::test {
namespace {

constexpr double kTwoDegrees = std::numbers::pi / 90.0;
// What the error box shows for a division by zero (the texts are checked in tests/common).
const QString kDivisionByZero =
    QString::fromLatin1(FloatError(FloatError::Kind::DivisionByZero).what());

const char* const kViewControls[] = {
    "Button2",  "Button3",      "Button4",      "Button5",      "Button6",
    "Button7",  "Button8",      "Button9",      "Button10",     "Button11",
    "Button12", "RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4",
};

class Run : public WindowTest {
  protected:
    int redPixelsOnTheC1Axis() {
        // The C1 axis of the initial view runs from (559, 383) to (967, 462).
        const QImage& image = surface();
        int red = 0;
        for (int k = 0; k <= 100; ++k) {
            const int x = 559 + (967 - 559) * k / 100;
            const int y = 383 + (462 - 383) * k / 100;
            red += countPixels(image, QRect(x - 1, y - 1, 3, 3),
                               [](QRgb p) { return hasColor(p, 232, 3, 0); }) > 0;
        }
        return red;
    }
};

TEST_F(Run, StartWithTheDefaultEntriesShowsEveryResult) {
    pressStart();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();

    for (const char* name : kViewControls) EXPECT_TRUE(control(name)->isVisible()) << name;
    EXPECT_TRUE(control<QRadioButton>("RadioButton1")->isChecked());

    const std::pair<int, const char*> normalised[] = {
        {1, "  4.00"},  {2, "  3.00"},  {3, "  7.00"},  {4, "  4.00"},  {5, "  0.00"},
        {6, " 50.00"},  {7, " 14.25"},  {8, " 50.00"},  {9, "1000.00"}, {10, " 25.00"},
        {11, "320.00"}, {12, "200.00"}, {13, "  0.00"}, {14, " 50.00"}, {15, " 50.00"},
        {16, " 60.00"}, {17, " 25.00"}, {18, " 27.00"}, {19, " 20.00"}, {20, " 47.00"},
        {21, " 47.00"}, {22, "  0.00"},
    };
    for (const auto& [edit, text] : normalised)
        EXPECT_EQ(entry(edit), QString::fromLatin1(text)) << edit;

    const std::pair<const char*, const char*> captions[] = {
        {"Label2", "L1=   0.80 microH"}, {"Label3", "L2=   0.52 microH"},
        {"Label4", "L3=   1.73 microH"}, {"Label5", "L4=   0.77 microH"},
        {"Label6", "L5=   0.00 microH"},
    };
    for (const auto& [name, ending] : captions) {
        auto* label = control<QLabel>(name);
        EXPECT_TRUE(label->text().endsWith(QString::fromLatin1(ending))) << name;
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << name;
    }

    const QImage& drawn = surface();
    EXPECT_FALSE(form->canvas().drawing());  // the handler finished its drawing
    for (int y : {60, 108, 156, 204, 252})
        EXPECT_GT(countPixels(drawn, QRect(255, y, 100, 13), isInk), 40) << "resistance line " << y;
    EXPECT_GT(countPixels(drawn, QRect(380, 110, 90, 90), isInk), 200);  // mutual inductances

    for (const QPoint corner : {QPoint(484, 100), QPoint(1009, 100), QPoint(484, 699),
                                QPoint(1009, 699), QPoint(750, 100), QPoint(484, 400)})
        EXPECT_TRUE(hasColor(pixelAt(drawn, corner), 0, 0, 0)) << corner.x() << "," << corner.y();
    EXPECT_GT(redPixelsOnTheC1Axis(), 90);
    const QRect inside = kFrame.adjusted(1, 1, -1, -1);
    EXPECT_GT(countPixels(drawn, inside, [](QRgb p) { return hasColor(p, 0, 0, 0); }), 5000);
    EXPECT_GT(countPixels(drawn, inside, isWhite), 100000);

    const TViewState& view = form->viewState();
    EXPECT_EQ(view.quantity, '1');
    EXPECT_EQ(view.zoom, 3.0);
    EXPECT_EQ(form->calcState().gridSize, 50);
}

TEST_F(Run, ZoomInStopsAtATenthOnTheTwentyNinthPress) {
    pressStart();
    for (int k = 1; k <= 28; ++k) press("Button10");
    EXPECT_GT(form->viewState().zoom, 0.1);
    press("Button10");
    EXPECT_EQ(form->viewState().zoom, 0.1);
    press("Button10");
    EXPECT_EQ(form->viewState().zoom, 0.1);
    EXPECT_TRUE(errors.isEmpty());
}

class AnyMouseButton : public Run, public ::testing::WithParamInterface<Qt::MouseButton> {};

// Whatever the button, a press on a view control acts at once and once only.
TEST_P(AnyMouseButton, PressActsOncePerPress) {
    pressStart();
    const QImage before = plot();
    const double turn = form->viewState().turnAngle;
    QTest::mousePress(control("Button4"), GetParam());
    EXPECT_DOUBLE_EQ(form->viewState().turnAngle, turn + kTwoDegrees);
    EXPECT_NE(plot(), before);
    QTest::mouseRelease(control("Button4"), GetParam());
    EXPECT_DOUBLE_EQ(form->viewState().turnAngle, turn + kTwoDegrees);

    // A quick second press arrives as a double click and counts as a press.
    const int shift = form->viewState().shiftY;
    QWidget* up = control("Button6");
    QTest::mousePress(up, GetParam());
    QTest::mouseRelease(up, GetParam());
    QTest::mouseDClick(up, GetParam());
    QTest::mouseRelease(up, GetParam());
    EXPECT_EQ(form->viewState().shiftY, shift - 10);
}

INSTANTIATE_TEST_SUITE_P(Buttons, AnyMouseButton,
                         ::testing::Values(Qt::LeftButton, Qt::RightButton, Qt::MiddleButton),
                         [](const auto& c) {
                             switch (c.param) {
                                 case Qt::LeftButton:
                                     return std::string("Left");
                                 case Qt::RightButton:
                                     return std::string("Right");
                                 default:
                                     return std::string("Middle");
                             }
                         });

// The keyboard reaches none of the view controls.
TEST_F(Run, KeysOnAFocusedViewControlDoNothing) {
    pressStart();
    press("RadioButton3");  // quantity "3", to see that no radio key switches back
    const TViewState view = form->viewState();
    const QImage before = plot();
    for (const char* name : {"Button6", "Button10", "Button12", "RadioButton2"}) {
        QWidget* w = control(name);
        w->setFocus();
        for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
            QTest::keyClick(w, key);
            EXPECT_THAT(form->viewState(), ViewIs(view)) << name << " key " << key;
        }
    }
    EXPECT_EQ(plot(), before);
}

class StartKey : public Run, public ::testing::WithParamInterface<Qt::Key> {};

// START CALCULE is an ordinary button: Space, Return and Enter on it when it
// has the focus each run the calculation once, a failing run included.
TEST_P(StartKey, RunsTheCalculationOncePerKey) {
    auto* start = control<QPushButton>("Button1");
    QSignalSpy clicks(start, &QPushButton::clicked);
    start->setFocus();
    QTest::keyClick(start, GetParam());
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_TRUE(control("Button2")->isVisible());
    EXPECT_EQ(entry(7), QStringLiteral(" 14.25"));
    EXPECT_EQ(form->viewState().zoom, 3.0);
    EXPECT_EQ(form->calcState().gridSize, 50);

    press("Button11");
    setEntry(7, QStringLiteral("0"));
    start->setFocus();
    QTest::keyClick(start, GetParam());
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(errors, QStringList{kDivisionByZero});
    EXPECT_EQ(entry(7), QStringLiteral("  0.00"));
    EXPECT_GT(form->viewState().zoom, 3.0);  // the failed run kept the view
}

INSTANTIATE_TEST_SUITE_P(Keys, StartKey,
                         ::testing::Values(Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter),
                         [](const auto& c) {
                             switch (c.param) {
                                 case Qt::Key_Space:
                                     return std::string("Space");
                                 case Qt::Key_Return:
                                     return std::string("Return");
                                 default:
                                     return std::string("Enter");
                             }
                         });

struct PressCase {
    const char* name;
    const char* frequency;  // Edit7 for the first run; "0" makes it fail
    bool runFails;
};

void PrintTo(const PressCase& c, std::ostream* os) {
    *os << c.name;
}

class PressAfterRun : public Run, public ::testing::WithParamInterface<PressCase> {};

// After a complete run a press goes on to the control, as a press on it
// always does: the button goes down, the radio button takes its check mark.
// After a run that failed the view controls draw from no grids, and the
// press is spent: nothing changes, no check mark moves, no error follows.
TEST_P(PressAfterRun, ReachesTheControlOnlyAfterACompleteRun) {
    const PressCase& c = GetParam();
    setEntry(7, QString::fromLatin1(c.frequency));
    pressStart();
    const qsizetype runErrors = errors.size();
    EXPECT_EQ(runErrors, c.runFails ? 1 : 0);
    const char quantity = form->viewState().quantity;

    auto* radio = control<QRadioButton>("RadioButton3");
    QTest::mouseClick(radio, Qt::LeftButton);
    EXPECT_EQ(radio->isChecked(), !c.runFails);
    EXPECT_EQ(control<QRadioButton>("RadioButton1")->isChecked(), c.runFails);
    EXPECT_EQ(form->viewState().quantity, c.runFails ? quantity : '3');

    auto* button = control<QPushButton>("Button4");
    QTest::mousePress(button, Qt::LeftButton);
    EXPECT_EQ(button->isDown(), !c.runFails);
    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_FALSE(button->isDown());
    EXPECT_EQ(errors.size(), runErrors);
}

INSTANTIATE_TEST_SUITE_P(Runs, PressAfterRun,
                         ::testing::Values(PressCase{"Complete", "14.25", false},
                                           PressCase{"Failed", "0", true}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(Run, ImpedanceShowsTheGreenReferencePlane) {
    pressStart();
    press("RadioButton4");
    EXPECT_EQ(form->viewState().quantity, '4');
    EXPECT_EQ(form->viewState().shiftY, -160);
    EXPECT_TRUE(control<QRadioButton>("RadioButton4")->isChecked());
    EXPECT_GT(countPixels(surface(), kFrame, [](QRgb p) { return hasColor(p, 64, 156, 0); }), 500);

    // A new run starts again from Re I in the initial view, RadioButton1 checked.
    press("Button8");
    pressStart();
    EXPECT_EQ(form->viewState().quantity, '1');
    EXPECT_EQ(form->viewState().shiftX, 70);
    EXPECT_EQ(form->viewState().shiftY, -30);
    EXPECT_TRUE(control<QRadioButton>("RadioButton1")->isChecked());
    EXPECT_FALSE(control<QRadioButton>("RadioButton4")->isChecked());
    EXPECT_EQ(countPixels(surface(), kFrame, [](QRgb p) { return hasColor(p, 64, 156, 0); }), 0);
}

// A run that fails shows the error's text, keeps the previous plot and view
// until the next complete run, and leaves the window usable.
TEST_F(Run, FailedRunShowsTheErrorAndKeepsThePlot) {
    pressStart();
    press("Button11");
    const TViewState view = form->viewState();
    const QImage before = plot();

    setEntry(7, QStringLiteral("0"));
    pressStart();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.front(), kDivisionByZero);
    EXPECT_EQ(entry(7), QStringLiteral("  0.00"));
    EXPECT_THAT(form->viewState(), ViewIs(view));
    EXPECT_EQ(plot(), before);
    EXPECT_FALSE(form->canvas().drawing());

    // Until the next complete run the view controls leave the plot as it is:
    // the grids now hold what the failed sweep left.
    press("Button11");
    EXPECT_EQ(errors.size(), 1);
    EXPECT_THAT(form->viewState(), ViewIs(view));
    EXPECT_EQ(plot(), before);

    setEntry(7, QStringLiteral("14.25"));
    pressStart();
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(form->viewState().zoom, 3.0);
}

}  // namespace
}  // namespace tuner::test
