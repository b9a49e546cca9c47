// Repainting only what changed: the drawing surface reports the area its
// operations changed (a rectangle over its own white inside: its outline and
// what was drawn in it since), and the window repaints that area after a
// handler, so that the screen shows what a repaint of the whole window would.

#include <QApplication>
#include <QBackingStore>
#include <QFont>
#include <QPaintDevice>
#include <QPaintEvent>
#include <QTest>
#include <functional>
#include <ostream>
#include <tuple>

#include "app/window/qt_canvas.h"
#include "tests/ui/window_support.h"

namespace tuner::test {
namespace {

// The device pixels a logical region covers: each edge scaled and rounded to
// the nearest device pixel, as the painter does with a rectangle.
QRegion onDevice(const QRegion& logical, qreal ratio) {
    QRegion device;
    for (const QRect& r : logical)
        device += QRect(
            QPoint(qRound(r.left() * ratio), qRound(r.top() * ratio)),
            QPoint(qRound((r.right() + 1) * ratio) - 1, qRound((r.bottom() + 1) * ratio) - 1));
    return device;
}

struct OperationCase {
    const char* name;
    std::function<void(QtCanvas&)> before;  // drawn before the change is taken
    std::function<void(QtCanvas&)> draw;
    QRect bounds;           // what the operation may touch at most
    QPoint spared{-1, -1};  // a pixel of `bounds` it must leave out, if any
};

void PrintTo(const OperationCase& c, std::ostream* os) {
    *os << c.name;
}

void someText(QtCanvas& c) {
    c.textOut(35, 25, "WWWWWWWWWWWWWWWWWWWW");
}

const OperationCase kOperations[] = {
    {"Rectangle", someText, [](QtCanvas& c) { c.rectangle(30, 20, 90, 70); },
     QRect(30, 20, 60, 50)},
    {"Text", someText, [](QtCanvas& c) { c.textOut(40, 30, "Partea reala=  0.123456"); },
     QRect(37, 27, 140, 19)},
    {"Blanks", someText, [](QtCanvas& c) { c.textOut(40, 30, "      "); }, QRect(40, 30, 30, 13)},
    {"Line", someText,
     [](QtCanvas& c) {
         c.moveTo(12, 70);
         c.lineTo(150, 9);
     },
     QRect(QPoint(12, 9), QPoint(150, 70))},
    {"Polyline", someText,
     [](QtCanvas& c) {
         c.moveTo(60, 60);
         c.lineTo(70, 40);
         c.lineTo(100, 45);
         c.moveTo(20, 10);
         c.lineTo(25, 11);
     },
     QRect(QPoint(20, 10), QPoint(100, 60))},
    {"LinePastTheEdge", someText,
     [](QtCanvas& c) {
         c.moveTo(150, 50);
         c.lineTo(400, 90);
     },
     QRect(QPoint(150, 50), QPoint(400, 90))},
    // A rectangle over its own white inside changes its outline and what was
    // drawn inside it since, not the rest of the inside.
    {"RectangleAgain",
     [](QtCanvas& c) {
         c.rectangle(30, 10, 160, 75);
         c.textOut(40, 15, "C1");
         c.moveTo(60, 30);
         c.lineTo(120, 50);
     },
     [](QtCanvas& c) { c.rectangle(30, 10, 160, 75); }, QRect(30, 10, 130, 65), QPoint(100, 65)},
    {"RectangleAgainAfterBlanks",
     [](QtCanvas& c) {
         c.rectangle(30, 10, 160, 75);
         c.textOut(40, 15, "C1");
         c.textOut(38, 14, "    ");  // white again
     },
     [](QtCanvas& c) { c.rectangle(30, 10, 160, 75); }, QRect(30, 10, 130, 65), QPoint(42, 20)},
};
class ChangedArea : public ::testing::TestWithParam<std::tuple<OperationCase, qreal>> {};

// Every device pixel an operation changes lies in the area the surface
// reports, and that area stays within what the operation could touch.
TEST_P(ChangedArea, CoversEveryPixelTheOperationChanged) {
    const auto [operation, ratio] = GetParam();
    QtCanvas canvas(QSize(170, 80), ratio, surfaceFont());
    operation.before(canvas);
    canvas.finish();
    canvas.takeChanged();
    const QImage before = canvas.image().copy();

    operation.draw(canvas);
    canvas.finish();
    const QRegion changed = canvas.takeChanged();
    const QImage& after = canvas.image();

    const QRegion device = onDevice(changed, ratio);
    int differing = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) {
            if (after.pixel(x, y) == before.pixel(x, y)) continue;
            ++differing;
            ASSERT_TRUE(device.contains(QPoint(x, y))) << "device pixel " << x << "," << y;
        }
    EXPECT_GT(differing, 0);
    EXPECT_TRUE((changed - operation.bounds).isEmpty())
        << "reaches " << changed.boundingRect().left() << "," << changed.boundingRect().top()
        << " .. " << changed.boundingRect().right() << "," << changed.boundingRect().bottom();
    if (operation.spared.x() >= 0) {
        EXPECT_FALSE(changed.contains(operation.spared));
    }
    EXPECT_TRUE(canvas.takeChanged().isEmpty());  // the next call starts afresh
}

INSTANTIATE_TEST_SUITE_P(Operations, ChangedArea,
                         ::testing::Combine(::testing::ValuesIn(kOperations),
                                            ::testing::Values(1.0, 1.25, 1.5, 2.0)),
                         [](const auto& c) {
                             return std::string(std::get<0>(c.param).name) + "At" +
                                    std::to_string(qRound(std::get<1>(c.param) * 100));
                         });

// A rectangle leaves out the white fill where its inside is known to be
// white already; whatever was drawn inside it since is still erased, and
// drawing outside it does not count as white.
TEST(PlainWhite, ARectangleDrawnAgainLooksAsIfDrawnOnce) {
    for (const qreal ratio : {1.0, 1.25, 2.0}) {
        SCOPED_TRACE(ratio);
        QtCanvas again(QSize(200, 100), ratio, surfaceFont());
        QtCanvas once(QSize(200, 100), ratio, surfaceFont());
        again.rectangle(20, 10, 120, 90);
        again.setPenColor(kAxisRed);
        again.moveTo(25, 80);
        again.lineTo(110, 15);
        again.setPenColor(kBlack);
        again.rectangle(20, 10, 120, 90);
        again.textOut(30, 20, "Re(I)");
        again.textOut(30, 20, " ");              // blanks over only the start of the text
        again.textOut(100, 40, "            ");  // blanks across the right edge
        again.rectangle(20, 10, 120, 90);
        once.textOut(100, 40, "            ");
        once.rectangle(20, 10, 120, 90);
        again.finish();
        once.finish();
        EXPECT_EQ(again.image(), once.image());
    }
}

// A smaller rectangle's outline inside a larger one is no plain white: drawn
// again, the larger rectangle covers it.
TEST(PlainWhite, ARectangleCoversTheOutlineOfOneDrawnInsideIt) {
    for (const qreal ratio : {1.0, 1.25, 2.0}) {
        SCOPED_TRACE(ratio);
        QtCanvas again(QSize(200, 100), ratio, surfaceFont());
        QtCanvas once(QSize(200, 100), ratio, surfaceFont());
        again.rectangle(20, 10, 120, 90);
        again.rectangle(50, 5, 80, 50);
        again.rectangle(20, 10, 120, 90);
        once.rectangle(50, 5, 80, 50);
        once.rectangle(20, 10, 120, 90);
        again.finish();
        once.finish();
        EXPECT_EQ(again.image(), once.image());
    }
}

TEST(ChangedAreaNothing, PenMovesColoursAndZeroLengthLinesChangeNothing) {
    QtCanvas canvas(QSize(100, 50), 1.0, surfaceFont());
    canvas.moveTo(10, 10);
    canvas.setPenColor(kAxisRed);
    canvas.lineTo(10, 10);
    canvas.moveTo(-50, -50);
    canvas.lineTo(-20, -70);  // wholly outside
    EXPECT_TRUE(canvas.takeChanged().isEmpty());
}

// Records the areas the window paints.
class PaintRecorder : public QObject {
  public:
    QRegion painted;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

class PartialRepaint : public WindowTest {
  protected:
    // What the window shows now: the pixels it last put on its screen,
    // kept in its backing store.
    QImage onScreen() {
        QPaintDevice* shown = form->backingStore()->paintDevice();
        if (shown->devType() != QInternal::Image) return {};
        return static_cast<QImage*>(shown)->convertToFormat(QImage::Format_RGB32);
    }
    // What a repaint of the whole window shows.
    QImage wholeRepaint() { return form->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

// After a run and after a view-control press the screen shows what a whole
// repaint would. The press repaints the plot's lines and texts, old and new:
// no other control than the one pressed, since the plot of the default run
// lies above the view controls inside the frame.
TEST_F(PartialRepaint, TheScreenShowsTheDrawingAfterRepaintingOnlyWhatChanged) {
    QApplication::processEvents();
    pressStart();
    QApplication::processEvents();
    ASSERT_TRUE(errors.isEmpty());
    EXPECT_EQ(onScreen(), wholeRepaint());

    // The focus moves to the button first: the button that loses it repaints
    // itself, which is not the drawing's doing.
    QWidget* const pressed = control("Button4");
    pressed->setFocus();
    QApplication::processEvents();
    PaintRecorder recorder;
    form->installEventFilter(&recorder);
    QTest::mouseClick(pressed, Qt::LeftButton);
    QApplication::processEvents();
    form->removeEventFilter(&recorder);

    EXPECT_EQ(onScreen(), wholeRepaint());
    EXPECT_FALSE(recorder.painted.isEmpty());
    for (QWidget* child : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // The pressed button repaints itself, and with it the one its last
        // row overlaps.
        if (child->geometry().intersects(pressed->geometry())) continue;
        EXPECT_FALSE(recorder.painted.intersects(child->geometry()))
            << child->objectName().toStdString();
    }
}

}  // namespace
}  // namespace tuner::test
