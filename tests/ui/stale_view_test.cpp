// What the window shows after presses, long texts and failing runs: a press
// of any button on a view control redraws once and opens nothing; the band
// keeps to its own rectangle; after a run that failed nothing on show
// describes numbers that no run computed; and whatever came before, a run
// with the default entries leaves the window as a fresh start's run does.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/ui/window_support.h"

namespace tuner::test {
namespace {

const char* const kViewControls[] = {
    "Button2",  "Button3",      "Button4",      "Button5",      "Button6",
    "Button7",  "Button8",      "Button9",      "Button10",     "Button11",
    "Button12", "RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4",
};

// The band beside the title, and the strip between it and the window's edge.
const QRect kBand(640, 50, 370, 49);
const QRect kPastBand(1010, 40, 13, 60);

class StaleView : public WindowTest {
  protected:
    // A scratch mark inside the plot frame, which only a redraw removes.
    void markThePlot() {
        form->canvas().moveTo(490, 106);
        form->canvas().lineTo(560, 106);
        form->canvas().finish();
        ASSERT_GT(countPixels(surface(), QRect(490, 106, 70, 1), isInk), 60);
    }
    bool markGone() { return countPixels(surface(), QRect(490, 106, 70, 1), isInk) == 0; }

    // A press and release of `button` on `control` as the window system
    // delivers it: to the window, which hands it to the control under the
    // mouse and makes the menu event of a right press.
    void pressThroughTheWindow(QWidget* control, Qt::MouseButton button) {
        const QPoint at = control->mapTo(form.get(), control->rect().center());
        QTest::mousePress(form->windowHandle(), button, {}, at);
        QTest::mouseRelease(form->windowHandle(), button, {}, at);
    }

    QAction* tableAction() { return form->plotMenu().actions().at(0); }
    QAction* pictureAction() { return form->plotMenu().actions().at(1); }
    // What the copy menu's enabled states are when it opens over the plot.
    void openAndCloseMenu() {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(700, 400),
                                form->mapToGlobal(QPoint(700, 400)));
        QApplication::sendEvent(form.get(), &event);
        form->plotMenu().hide();
    }
    QString copiedTable() {
        QApplication::clipboard()->clear();
        openAndCloseMenu();
        if (tableAction()->isEnabled()) tableAction()->trigger();
        return QApplication::clipboard()->text();
    }
    QString checkedRadio() const {
        for (const char* name : {"RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4"})
            if (form->findChild<QRadioButton*>(QString::fromLatin1(name))->isChecked())
                return QString::fromLatin1(name);
        return {};
    }
};

// ---- A press of any button on a view control --------------------------------

struct ButtonCase {
    const char* control;
    Qt::MouseButton button;
};

void PrintTo(const ButtonCase& c, std::ostream* os) {
    *os << c.control << (c.button == Qt::RightButton ? " right" : " middle");
}

class PressWithAnyButton : public StaleView, public ::testing::WithParamInterface<ButtonCase> {};

// Each of two presses runs the handler and redraws; no menu opens, so the
// second press is not spent on closing one.
TEST_P(PressWithAnyButton, RedrawsEachTimeAndOpensNothing) {
    const ButtonCase& c = GetParam();
    pressStart();
    ASSERT_TRUE(errors.isEmpty());
    for (int k = 1; k <= 2; ++k) {
        markThePlot();
        pressThroughTheWindow(control(c.control), c.button);
        EXPECT_TRUE(markGone()) << "press " << k;
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "press " << k;
        EXPECT_FALSE(form->plotMenu().isVisible()) << "press " << k;
    }
    form->plotMenu().hide();
    EXPECT_TRUE(errors.isEmpty());
}

std::vector<ButtonCase> everyControlWithRightAndMiddle() {
    std::vector<ButtonCase> cases;
    for (const char* name : kViewControls)
        for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton})
            cases.push_back({name, button});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Controls, PressWithAnyButton,
                         ::testing::ValuesIn(everyControlWithRightAndMiddle()), [](const auto& c) {
                             return std::string(c.param.control) +
                                    (c.param.button == Qt::RightButton ? "Right" : "Middle");
                         });

// The copy menu still opens on the plot itself.
TEST_F(StaleView, RightClickOnThePlotOpensTheCopyMenu) {
    pressStart();
    QTest::mousePress(form->windowHandle(), Qt::RightButton, {}, QPoint(700, 300));
    QTest::mouseRelease(form->windowHandle(), Qt::RightButton, {}, QPoint(700, 300));
    EXPECT_TRUE(form->plotMenu().isVisible());
    form->plotMenu().hide();
}

// ---- Before the default run: what each case leaves, and what it must show ----

class AfterAnything;

struct StaleCase {
    const char* name;
    // Entries typed and runs made before the default run.
    std::function<void(AfterAnything&)> before;
    // What the window must show at that point.
    std::function<void(AfterAnything&)> check;
    // The entries that the case changed, set back to their defaults.
    std::vector<std::pair<int, const char*>> restore;
};

void PrintTo(const StaleCase& c, std::ostream* os) {
    *os << c.name;
}

class AfterAnything : public StaleView, public ::testing::WithParamInterface<StaleCase> {
  public:
    // The steps of the cases call these.
    void type(int edit, const char* text) { setEntry(edit, QString::fromLatin1(text)); }
    void run() { pressStart(); }
    void pressControl(const char* name) { press(name); }
    using StaleView::checkedRadio;
    using StaleView::copiedTable;
    using StaleView::errors;
    using StaleView::form;
    using StaleView::openAndCloseMenu;
    using StaleView::pictureAction;
    using StaleView::surface;
    using StaleView::tableAction;
};

// After the case, a run with the default entries shows exactly what a fresh
// start's first run shows: every pixel of the drawing surface, the check mark
// and the copied table.
TEST_P(AfterAnything, DefaultRunShowsWhatAFreshStartShows) {
    const StaleCase& c = GetParam();

    QImage freshSurface;
    QString freshTable, freshRadio;
    {
        pressStart();
        ASSERT_TRUE(errors.isEmpty());
        freshSurface = surface().copy();
        freshTable = copiedTable();
        freshRadio = checkedRadio();
        form = std::make_unique<TForm1>();
        form->setErrorReporter([this](const QString& text) { errors << text; });
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    ASSERT_FALSE(freshTable.isEmpty());

    c.before(*this);
    c.check(*this);

    for (const auto& [edit, text] : c.restore) type(edit, text);
    const qsizetype failures = errors.size();
    pressStart();
    ASSERT_EQ(errors.size(), failures) << errors.join(u'\n').toStdString();
    EXPECT_EQ(checkedRadio(), freshRadio);
    EXPECT_EQ(copiedTable(), freshTable);
    const QImage& now = surface();
    ASSERT_EQ(now.size(), freshSurface.size());
    int differing = 0;
    QRect where;
    for (int y = 0; y < now.height(); ++y)
        for (int x = 0; x < now.width(); ++x)
            if (now.pixel(x, y) != freshSurface.pixel(x, y)) {
                ++differing;
                where |= QRect(x, y, 1, 1);
            }
    EXPECT_EQ(differing, 0) << "within x " << where.left() << ".." << where.right() << ", y "
                            << where.top() << ".." << where.bottom();
}

const StaleCase kStaleCases[] = {
    {"LongerCoilTextsBefore",
     [](AfterAnything& t) {
         t.type(1, "400");
         t.run();
     },
     [](AfterAnything& t) { EXPECT_TRUE(t.errors.isEmpty()); },
     {{1, "4"}}},
    {"LongerRangeLinesBefore",
     [](AfterAnything& t) {
         t.type(7, "0.01");
         t.run();
         t.pressControl("RadioButton3");
     },
     [](AfterAnything& t) {
         // At 10 kHz Im Z runs to -318310 ohm: its range line reaches past
         // the 75 blanks, towards the frame.
         EXPECT_TRUE(t.errors.isEmpty());
         EXPECT_GT(countPixels(t.surface(), QRect(470, 275, 14, 28), isInk), 0);
     },
     {{7, "14.25"}}},
    {"WideBandBefore",
     [](AfterAnything& t) {
         t.type(8, "1e20");
         t.type(9, "2e20");
         t.type(10, "1e20");
         t.type(11, "2e20");
         t.run();
     },
     [](AfterAnything& t) {
         // The band keeps to its own rectangle: nothing of it past x = 1009,
         // and nothing drawn below it.
         EXPECT_EQ(
             countPixels(t.surface(), kPastBand, [](QRgb p) { return isInk(p) || isWhite(p); }), 0);
         EXPECT_GT(countPixels(t.surface(), kBand, isInk), 100);
     },
     {{8, "50"}, {9, "1000"}, {10, "25"}, {11, "320"}}},
    {"ViewControlAfterAFailedSweep",
     [](AfterAnything& t) {
         t.run();
         t.pressControl("RadioButton2");  // Im I, drawn from the trackers
         t.type(7, "0");
         t.run();
         t.pressControl("Button4");
         t.pressControl("RadioButton1");
     },
     [](AfterAnything& t) {
         // The failed sweep left the grids and trackers of no complete run:
         // the plot stays as the last complete run drew it, Im I.
         EXPECT_EQ(t.errors.size(), 1);
         EXPECT_EQ(t.form->viewState().quantity, '2');
         EXPECT_EQ(t.checkedRadio(), QStringLiteral("RadioButton2"));
     },
     {{7, "14.25"}}},
    {"CheckMarkAfterAFailedRun",
     [](AfterAnything& t) {
         t.run();
         t.pressControl("RadioButton4");
         t.type(7, "0");
         t.run();
     },
     [](AfterAnything& t) {
         EXPECT_EQ(t.errors.size(), 1);
         EXPECT_EQ(t.form->viewState().quantity, '4');
         EXPECT_EQ(t.checkedRadio(), QStringLiteral("RadioButton4"));
     },
     {{7, "14.25"}}},
    {"TableAfterAFailedRun",
     [](AfterAnything& t) {
         t.run();
         t.type(7, "0");
         t.run();
     },
     [](AfterAnything& t) {
         // The grids no longer belong to the entries on show: no table; the
         // picture copies what is on show.
         EXPECT_EQ(t.errors.size(), 1);
         t.openAndCloseMenu();
         EXPECT_FALSE(t.tableAction()->isEnabled());
         EXPECT_TRUE(t.pictureAction()->isEnabled());
         EXPECT_TRUE(t.copiedTable().isEmpty());
     },
     {{7, "14.25"}}},
    {"FailedFirstRun",
     [](AfterAnything& t) {
         t.type(7, "0");
         t.run();
         t.pressControl("Button10");
     },
     [](AfterAnything& t) {
         // Nothing was ever computed: the press draws nothing and fails on nothing.
         EXPECT_EQ(t.errors.size(), 1);
         EXPECT_EQ(countPixels(t.surface(), kFrame, isInk), 0);
         t.openAndCloseMenu();
         EXPECT_FALSE(t.tableAction()->isEnabled());
     },
     {{7, "14.25"}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, AfterAnything, ::testing::ValuesIn(kStaleCases),
                         [](const auto& c) { return std::string(c.param.name); });

// ---- Long entries -----------------------------------------------------------

struct LongEntry {
    int edit;
    const char* typed;
    const char* normalised;
};

class LongEntries : public StaleView, public ::testing::WithParamInterface<LongEntry> {};

// The normalised text that a run writes shows from its beginning, the sign
// included, also where it is longer than the entry is wide.
TEST_P(LongEntries, ShowTheirBeginningAfterARun) {
    const LongEntry& c = GetParam();
    setEntry(c.edit, QString::fromLatin1(c.typed));
    pressStart();
    auto* edit = control<QLineEdit>(qPrintable(QStringLiteral("Edit%1").arg(c.edit)));
    EXPECT_EQ(edit->text(), QString::fromLatin1(c.normalised));
    ASSERT_GT(edit->fontMetrics().horizontalAdvance(edit->text()), edit->contentsRect().width());
    // The text starts at the left edge of the entry's text area: its first
    // character is the one at the edge, once the entry has painted.
    edit->grab();
    EXPECT_EQ(edit->cursorPositionAt(QPoint(edit->contentsRect().left() + 4, edit->height() / 2)),
              0);
}

INSTANTIATE_TEST_SUITE_P(Entries, LongEntries,
                         ::testing::Values(LongEntry{1, "-12345.678", "-12345.68"},
                                           LongEntry{18, "123456789", "123456789.00"},
                                           LongEntry{13, "-123456789.5", "-123456789.50"}),
                         [](const auto& c) { return "Edit" + std::to_string(c.param.edit); });

}  // namespace
}  // namespace tuner::test
