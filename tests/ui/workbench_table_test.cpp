// The band analysis's table as a spreadsheet: after Tab, typing replaces
// the cell's value whatever arrives meanwhile; every change is undone and
// redone; the name column stays in view and the figures read first follow
// the inputs; row numbers are never shown cut; and with 5,000 rows the
// window keeps answering while their figures arrive.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QUndoStack>
#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <ostream>

#include "app/bands/link_suggestion.h"
#include "app/bands/load_table_model.h"
#include "app/bands/workbench_window.h"
#include "tests/ui/event_loop_pause.h"
#include "tests/ui/fake_entries.h"
#include "tests/ui/window_support.h"

namespace tuner::test {
namespace {

using Column = LoadTableModel::Column;

// The window on its own, shown and active, its first figures in.
class Table : public ::testing::Test {
  public:
    void SetUp() override {
        window = std::make_unique<WorkbenchWindow>(session);
        window->setMessageReporter([this](const QString&, const QString& t) { messages << t; });
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        settle();
    }
    void TearDown() override { window.reset(); }

    void settle() { QTRY_VERIFY_WITH_TIMEOUT(window->upToDate(), 20000); }
    LoadTableModel& model() { return window->model(); }
    QTableView& table() { return window->table(); }

    // Keys as the keyboard sends them: to whatever has the focus.
    static void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, k, modifiers);
    }
    static void typeText(const QString& text) {
        for (const QChar c : text) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            QTest::keyClicks(focus, QString(c));
        }
    }
    // Enter in an editor: the view takes its text on the next pass of the
    // event loop.
    static void enter() {
        key(Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    void select(int row, Column column) {
        table().setFocus();
        table().setCurrentIndex(model().index(row, column));
    }
    QPushButton* button(const char* name) {
        return window->findChild<QPushButton*>(QString::fromLatin1(name));
    }

    FakeEntries entries;

    DesignSession session{entries};
    std::unique_ptr<WorkbenchWindow> window;
    QStringList messages;
};

// --- Tab, then typing ------------------------------------------------------

double valueOf(const LoadSpec& l, Column c) {
    switch (c) {
        case Column::Frequency:
            return l.frequencyMhz;
        case Column::AntennaR:
            return l.antennaR;
        case Column::AntennaX:
            return l.antennaX;
        case Column::LineLength:
            return l.line->lengthM;
        case Column::LineZ0:
            return l.line->impedanceOhm;
        case Column::LineVf:
            return l.line->velocityFactor;
        case Column::LineK1:
            return l.line->lossK1;
        case Column::LineK2:
            return l.line->lossK2;
        default:
            return std::nan("");
    }
}

struct TabCase {
    const char* name;
    Column from;        // the cell edited first
    const char* first;  // typed into it; empty: opened with F2 and left as it is
    Column to;          // the cell Tab opens
    const char* typed;
    double want;
};

void PrintTo(const TabCase& c, std::ostream* os) {
    *os << c.name;
}

class TabTyping : public Table, public ::testing::WithParamInterface<std::tuple<TabCase, bool>> {};

// Typing into the cell Tab opened replaces its value, as in a spreadsheet,
// whether or not figures arrive while it is open. (They used to rewrite the
// open editor, leaving the cursor after the old text: R = 35, Tab, "12" gave
// X = "-2512".)
TEST_P(TabTyping, TypingReplacesTheValueOfTheCellTabOpened) {
    const auto& [c, recalculation] = GetParam();
    const int row = 4;
    // Every value of the row other than 12, and every line column editable.
    ASSERT_TRUE(
        model().setData(model().index(row, Column::AntennaX), QStringLiteral("-25"), Qt::EditRole));
    ASSERT_TRUE(
        model().setData(model().index(row, Column::Cable), QStringLiteral("alta"), Qt::EditRole));
    ASSERT_TRUE(
        model().setData(model().index(row, Column::LineK1), QStringLiteral("0.5"), Qt::EditRole));
    ASSERT_TRUE(
        model().setData(model().index(row, Column::LineK2), QStringLiteral("0.05"), Qt::EditRole));
    settle();
    ASSERT_FALSE(table().isColumnHidden(Column::LineK2));

    select(row, c.from);
    if (*c.first != '\0')
        typeText(QString::fromLatin1(c.first));
    else
        key(Qt::Key_F2);
    key(Qt::Key_Tab);
    ASSERT_EQ(table().currentIndex(), model().index(row, c.to));
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(qobject_cast<QLineEdit*>(editor), nullptr);
    if (recalculation) {
        // The main window's entries change: every row is analysed again
        // while the editor is open.
        entries.change(3, "9");
        settle();
        ASSERT_EQ(QApplication::focusWidget(), editor);
    }
    typeText(QString::fromLatin1(c.typed));
    enter();
    EXPECT_EQ(valueOf(model().row(row).load, c.to), c.want);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    EveryNumberColumn, TabTyping,
    ::testing::Combine(
        ::testing::Values(TabCase{"Frequency", Column::Name, "", Column::Frequency, "12", 12},
                          TabCase{"AntennaR", Column::Frequency, "7.05", Column::AntennaR, "12",
                                  12},
                          TabCase{"AntennaX", Column::AntennaR, "35", Column::AntennaX, "12", 12},
                          TabCase{"LineLength", Column::Cable, "", Column::LineLength, "12", 12},
                          TabCase{"LineZ0", Column::LineLength, "20", Column::LineZ0, "12", 12},
                          TabCase{"LineVf", Column::LineZ0, "75", Column::LineVf, "0.5", 0.5},
                          TabCase{"LineK1", Column::LineVf, "0.8", Column::LineK1, "12", 12},
                          TabCase{"LineK2", Column::LineK1, "1.5", Column::LineK2, "12", 12}),
        ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<TabCase, bool>>& test) {
        return std::string(std::get<0>(test.param).name) +
               (std::get<1>(test.param) ? "_FiguresArriveMeanwhile" : "_NothingArrives");
    });

// --- Undo and redo ---------------------------------------------------------

// What the user sees of the band analysis, and the main window's entries.
struct Snapshot {
    std::vector<LoadSpec> loads;
    double powerW = 0;
    Ratings ratings;
    EntryTexts entries;
    QStringList swr;  // as shown, once the figures are in

    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

void PrintTo(const Snapshot& s, std::ostream* os) {
    *os << s.loads.size() << " rows, " << s.powerW << " W, SWR " << s.swr.join(u' ').toStdString();
}

struct UndoCase {
    const char* name;
    std::function<void(Table&)> change;
};

void PrintTo(const UndoCase& c, std::ostream* os) {
    *os << c.name;
}

class UndoRedo : public Table, public ::testing::WithParamInterface<UndoCase> {
  public:
    Snapshot snapshot() {
        settle();
        Snapshot s{window->loads(), window->powerW(), window->ratings(), entries.texts, {}};
        for (int r = 0; r < model().rowCount(); ++r)
            s.swr << model().index(r, Column::Swr).data().toString();
        return s;
    }
    void ctrlZ(Qt::KeyboardModifiers more = Qt::NoModifier) {
        table().setFocus();
        key(Qt::Key_Z, Qt::ControlModifier | more);
    }
};

// Ctrl+Z takes a change back to exactly what was before; Ctrl+Shift+Z makes
// it again.
TEST_P(UndoRedo, CtrlZUndoesAndCtrlShiftZRedoes) {
    const Snapshot before = snapshot();
    GetParam().change(*this);
    const Snapshot after = snapshot();
    ASSERT_NE(after, before);
    ctrlZ();
    EXPECT_EQ(snapshot(), before);
    ctrlZ(Qt::ShiftModifier);
    EXPECT_EQ(snapshot(), after);
    ctrlZ();
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

QString writeFile(const QTemporaryDir& dir, const char* name, const QByteArray& text) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(text);
    return path;
}

INSTANTIATE_TEST_SUITE_P(
    EveryKindOfChange, UndoRedo,
    ::testing::Values(
        UndoCase{"CellEdit",
                 [](Table& on) {
                     on.select(2, Column::AntennaR);
                     Table::typeText(QStringLiteral("75"));
                     Table::enter();
                 }},
        UndoCase{"NameEdit",
                 [](Table& on) {
                     on.select(2, Column::Name);
                     Table::typeText(QStringLiteral("dipol"));
                     Table::enter();
                 }},
        UndoCase{"Add",
                 [](Table& on) {
                     on.select(3, Column::Swr);
                     QTest::mouseClick(on.button("addRow"), Qt::LeftButton);
                 }},
        UndoCase{"Duplicate",
                 [](Table& on) {
                     on.select(3, Column::Swr);
                     QTest::mouseClick(on.button("duplicateRow"), Qt::LeftButton);
                 }},
        UndoCase{"RemoveTwo",
                 [](Table& on) {
                     on.table().selectRow(1);
                     on.table().selectionModel()->select(
                         on.model().index(5, 0),
                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
                     on.table().setFocus();
                     Table::key(Qt::Key_Delete);
                 }},
        UndoCase{"MoveDown",
                 [](Table& on) {
                     on.select(0, Column::Swr);
                     QTest::mouseClick(on.button("moveDown"), Qt::LeftButton);
                 }},
        UndoCase{"Paste",
                 [](Table& on) {
                     QApplication::clipboard()->setText(
                         QStringLiteral("vertical\t28.5\t36\t-12\nloop\t3.6\t12\t150\n"));
                     on.select(4, Column::Swr);
                     Table::key(Qt::Key_V, Qt::ControlModifier);
                 }},
        UndoCase{"Import",
                 [](Table& on) {
                     QTemporaryDir dir;
                     ASSERT_TRUE(on.window->importFrom(
                         writeFile(dir, "aa.s1p", "# MHz S RI R 50\n7.0 0.4 0.2\n7.2 0 0\n")));
                 }},
        UndoCase{"Power",
                 [](Table& on) {
                     on.window->findChild<QDoubleSpinBox*>(QStringLiteral("power"))->setValue(400);
                 }},
        UndoCase{"Ratings",
                 [](Table& on) {
                     on.window->findChild<QCheckBox*>(QStringLiteral("rateC2"))->setChecked(true);
                 }},
        UndoCase{"Aplica",
                 [](Table& on) {
                     on.select(2, Column::Swr);
                     QTest::mouseClick(on.button("apply"), Qt::LeftButton);
                 }},
        UndoCase{"AplicaN4",
                 [](Table& on) {
                     QTRY_VERIFY_WITH_TIMEOUT(on.window->linkTurnsUpToDate() &&
                                                  on.window->linkBar().suggestion().bestN4 > 0,
                                              20000);
                     QTest::mouseClick(on.window->linkBar().findChild<QPushButton*>(),
                                       Qt::LeftButton);
                 }}),
    [](const ::testing::TestParamInfo<UndoCase>& test) { return std::string(test.param.name); });

// "Aplica" undone gives the main window's entries their former texts and
// runs there again; so does a redo.
TEST_F(Table, UndoingAplicaRunsTheMainWindowAgain) {
    select(1, Column::Swr);
    QTest::mouseClick(button("apply"), Qt::LeftButton);
    ASSERT_EQ(entries.applied.size(), 1u);
    table().setFocus();
    key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(entries.applied.size(), 2u);
    EXPECT_EQ(entries.applied[1], entryTextsBefore(entries.applied[0], FakeEntries().entryTexts()));
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(entries.applied.size(), 3u);
    EXPECT_EQ(entries.applied[2], entries.applied[0]);
}

// --- Columns ---------------------------------------------------------------

// Scrolled all the way right, the names still show beside the row numbers.
TEST_F(Table, TheNameStaysInViewWhenTheTableScrollsSideways) {
    QTableView& t = table();
    QScrollBar* sideways = t.horizontalScrollBar();
    ASSERT_GT(sideways->maximum(), 0);
    sideways->setValue(sideways->maximum());
    QCoreApplication::processEvents();
    const QRect cell = t.visualRect(model().index(3, Column::Error));
    const QPoint at = t.viewport()->mapTo(&t, QPoint(3, cell.center().y()));
    QWidget* under = t.childAt(at);
    ASSERT_NE(under, nullptr);
    auto* view = qobject_cast<QAbstractItemView*>(under->parentWidget());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->indexAt(view->viewport()->mapFrom(&t, at)), model().index(3, Column::Name));
}

// Right after the inputs: matched, SWR, efficiency, the watts lost and the
// three capacitor voltages.
TEST_F(Table, TheFiguresReadFirstFollowTheInputs) {
    const QHeaderView& header = *table().horizontalHeader();
    QStringList shown;
    for (int v = 0; v < header.count(); ++v)
        shown << model()
                     .headerData(header.logicalIndex(v), Qt::Horizontal, Qt::DisplayRole)
                     .toString();
    // The last input is the band switch's position.
    EXPECT_EQ(shown.indexOf(QStringLiteral("Spire comutate")),
              shown.indexOf(QStringLiteral("k2 (dB/100 m)")) + 1);
    const qsizetype first = shown.indexOf(QStringLiteral("Spire comutate")) + 1;
    ASSERT_GT(first, 0);
    EXPECT_EQ(shown.mid(first, 7),
              (QStringList{"Adaptat", "SWR", "Randament (%)", "Pierderi acordor (W)",
                           "Uvarf C1 (V)", "Uvarf C2 (V)", "Uvarf C3 (V)"}));
}

// The coils' currents and watts show or hide from the header's menu, and a
// new window remembers the choice.
TEST_F(Table, TheCoilColumnsShowOnDemandAndTheChoiceIsKept) {
    const std::vector<int> coils = {Column::AmpsL1, Column::AmpsL3, Column::AmpsL5, Column::WattsL1,
                                    Column::WattsL5};
    const auto hidden = [&](const QTableView& t) {
        return std::all_of(coils.begin(), coils.end(), [&](int c) { return t.isColumnHidden(c); });
    };
    const auto shown = [&](const QTableView& t) {
        return std::none_of(coils.begin(), coils.end(), [&](int c) { return t.isColumnHidden(c); });
    };
    // The header's menu, as a right click opens it.
    const auto chooseFromMenu = [this] {
        QStringList items;
        QTimer::singleShot(0, [&items, this] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* a : menu->actions()) items << a->text();
            window->coilColumnsAction().trigger();
            menu->close();
        });
        QHeaderView* header = table().horizontalHeader();
        emit header->customContextMenuRequested(QPoint(40, 5));
        EXPECT_TRUE(items.contains(QStringLiteral("Curentii si puterile bobinelor")))
            << items.join(u'|').toStdString();
    };
    const bool wasShown = window->coilColumnsAction().isChecked();
    if (!wasShown) chooseFromMenu();
    ASSERT_TRUE(shown(table()));
    chooseFromMenu();
    EXPECT_TRUE(hidden(table()));
    {
        FakeDesign other;
        WorkbenchWindow again(other.session);
        EXPECT_TRUE(hidden(again.table()));
        EXPECT_FALSE(again.coilColumnsAction().isChecked());
    }
    chooseFromMenu();
    EXPECT_TRUE(shown(table()));
    {
        FakeDesign other;
        WorkbenchWindow again(other.session);
        EXPECT_TRUE(shown(again.table()));
    }
}

// A style that scrolls item views by pixels, as some desktops' styles do.
class PerPixelStyle : public QProxyStyle {
  public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_ItemView_ScrollMode) return QAbstractItemView::ScrollPerPixel;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// However the table is scrolled, the top row number shows whole (a cut "478"
// reads "476"), and the header has room for the widest number.
TEST_F(Table, RowNumbersAreNeverShownCut) {
    session.replaceDocument({defaultDesign(),
                             100,
                             std::vector<LoadSpec>(1200, model().row(0).load),
                             {},
                             kDefaultSwrTarget});
    PerPixelStyle style;
    table().setStyle(&style);
    QHeaderView& numbers = *table().verticalHeader();
    const int rowHeight = numbers.defaultSectionSize();
    // Twenty rows and a half down, were it scrolled by pixels.
    table().verticalScrollBar()->setValue(20 * rowHeight + rowHeight / 2);
    QCoreApplication::processEvents();
    const int top = numbers.logicalIndexAt(0);
    EXPECT_GT(top, 0);
    EXPECT_EQ(numbers.sectionViewportPosition(top), 0);
    EXPECT_GE(numbers.width(), numbers.fontMetrics().horizontalAdvance(QStringLiteral("1200")) + 4);
    table().setStyle(nullptr);
    settle();
}

// --- Speed -----------------------------------------------------------------

// The bound holds for the program as it is built to run: an optimised build
// without the sanitizers, which slow every step many times over (there the
// test pastes fewer rows and only reports the pauses).
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
constexpr int kPastedRows = 5000;
#else
constexpr int kPastedRows = 1000;
#endif

// 5,000 rows pasted, then a change of the main window's entries: the window
// answers all the while their figures arrive. (Every result made the header
// measure every cell again, and finding its row was linear: 400 rows froze
// it for 26 s, 1,500 for minutes.)
TEST_F(Table, FiveThousandRowsKeepTheWindowAnswering) {
    QString pasted;
    for (int k = 0; k < kPastedRows; ++k)
        pasted += QStringLiteral("load %1\t%2\t%3\t%4\n")
                      .arg(k)
                      .arg(1.8 + 0.005 * k)
                      .arg(20 + k % 400)
                      .arg(k % 300 - 150);
    QApplication::clipboard()->setText(pasted);
    table().setFocus();
    const qint64 paste =
        longestPause([&] { window->pasteRows(); }, [&] { return window->upToDate(); }, 600000);
    ASSERT_TRUE(window->upToDate());
    ASSERT_EQ(model().rowCount(), kPastedRows + 9);
    const qint64 entry =
        longestPause([&] { entries.change(3, "9"); }, [&] { return window->upToDate(); }, 600000);
    ASSERT_TRUE(window->upToDate());
    std::cout << "longest pause of the event loop: " << paste << " ms pasting " << kPastedRows
              << " rows, " << entry << " ms after an entry changed\n";
    RecordProperty("longest_pause_paste_ms", static_cast<int>(paste));
    RecordProperty("longest_pause_entry_ms", static_cast<int>(entry));
    if (!kOptimised) return;
    EXPECT_LT(paste, 250);
    EXPECT_LT(entry, 250);
}

// --- The screen ------------------------------------------------------------

// Windows of their own lie, frame and all, on the screen's free area. Run on
// the free area of a 1280 x 800 screen under a 32-pixel panel
// (laptop_screen.json, the tests "laptop_screen.ScreenFit.*").
class ScreenFit : public WindowTest {
  protected:
    static void expectOnTheFreeArea(const QWidget& w) {
        const QRect free = w.screen()->availableGeometry();
        const QRect frame = w.frameGeometry();
        if (free.width() < w.minimumSizeHint().width())
            GTEST_SKIP() << "a screen narrower than the window can be";
        EXPECT_TRUE(free.contains(frame))
            << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
            << frame.height() << " on " << free.x() << "," << free.y() << " " << free.width() << "x"
            << free.height();
    }
};

TEST_F(ScreenFit, TheBandAnalysisLiesOnTheFreeArea) {
    QTest::keyClick(form.get(), Qt::Key_B, Qt::ControlModifier);
    auto* w = form->findChild<WorkbenchWindow*>();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    expectOnTheFreeArea(*w);
}

TEST_F(ScreenFit, TheGuideLiesOnTheFreeArea) {
    QTest::keyClick(form.get(), Qt::Key_F1);
    QWidget* guide = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->findChild<QTextBrowser*>() != nullptr && w->isVisible()) guide = w;
    ASSERT_NE(guide, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(guide));
    expectOnTheFreeArea(*guide);
}

}  // namespace
}  // namespace tuner::test
