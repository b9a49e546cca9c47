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
#include <QItemSelection>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTranslator>
#include <QUndoStack>
#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <ostream>

#include "app/bands/link_suggestion.h"
#include "app/bands/load_table_model.h"
#include "app/bands/workbench_window.h"
#include "loads/cables.h"
#include "loads/readers.h"
#include "model/limits.h"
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

    void settle() { WAIT_UNTIL(window->upToDate(), 20000); }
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
    // Rows first .. last selected, the current cell in `column` of the first.
    void selectRows(int first, int last, Column column) {
        table().setFocus();
        table().selectionModel()->setCurrentIndex(model().index(first, column),
                                                  QItemSelectionModel::NoUpdate);
        table().selectionModel()->select(
            QItemSelection(model().index(first, 0), model().index(last, Column::ColumnCount - 1)),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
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
        UndoCase{"FillThreeCellsFromOne",
                 [](Table& on) {
                     on.select(2, Column::Frequency);
                     Table::key(Qt::Key_C, Qt::ControlModifier);
                     on.selectRows(4, 6, Column::Frequency);
                     Table::key(Qt::Key_V, Qt::ControlModifier);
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
                     WAIT_UNTIL(on.window->linkTurnsUpToDate() &&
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

// --- Pasting, typing and the limits of a design ------------------------------

// A single cell copied (Ctrl+C, its exact value) and pasted onto selected
// rows fills that column of each, in one step; a value one of them refuses
// changes none, and the message names the row as the user counts it.
TEST_F(Table, ASingleCellPastedFillsTheSelectedRowsInOneStep) {
    ASSERT_TRUE(model().setData(model().index(1, Column::AntennaR), QStringLiteral("73.125"),
                                Qt::EditRole));
    settle();
    const std::vector<LoadSpec> before = window->loads();
    const int steps = window->undoStack().index();
    select(1, Column::AntennaR);
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("73.125"));
    selectRows(4, 6, Column::AntennaR);
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(window->undoStack().index(), steps + 1);
    EXPECT_EQ(model().rowCount(), 9);
    for (int r = 0; r < 9; ++r)
        EXPECT_EQ(
            window->loads()[static_cast<std::size_t>(r)].antennaR,
            r == 1 || (r >= 4 && r <= 6) ? 73.125 : before[static_cast<std::size_t>(r)].antennaR)
            << r;
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    window->undoStack().undo();
    EXPECT_EQ(window->loads(), before);

    // 7050 MHz is what a design file refuses: no row changes.
    QApplication::clipboard()->setText(QStringLiteral("7050\n"));
    selectRows(2, 5, Column::Frequency);
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(window->loads(), before);
    EXPECT_EQ(window->undoStack().index(), steps);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(
        messages[0].startsWith(QStringLiteral("Randul 3, f (MHz): \"7050\" trebuie sa fie "
                                              "un numar de la 0.01 la 1000.")))
        << messages[0].toStdString();
}

struct RefusedCase {
    const char* name;
    Column column;
    const char* typed;
    const char* why;     // the message's end, in a design file's words
    const char* mended;  // a value the cell takes
    double value;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedValue : public Table, public ::testing::WithParamInterface<RefusedCase> {};

// A value the table refuses stays in its editor, the reason beside it, the
// row unchanged; the same limits as a design file's, in its words, naming the
// row as the user counts it. Escape cancels; a mended value is taken.
TEST_P(RefusedValue, StaysInItsEditorWithTheReasonBesideIt) {
    const RefusedCase& c = GetParam();
    const int row = 4;
    ASSERT_TRUE(
        model().setData(model().index(row, Column::Cable), QStringLiteral("alta"), Qt::EditRole));
    settle();
    const std::vector<LoadSpec> before = window->loads();
    const int steps = window->undoStack().count();
    select(row, c.column);
    typeText(QString::fromLatin1(c.typed));
    enter();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QString::fromLatin1(c.typed));
    auto* beside = table().viewport()->findChild<QLabel*>(QStringLiteral("cellRefusal"));
    ASSERT_NE(beside, nullptr);
    EXPECT_TRUE(beside->isVisible());
    const QString want =
        QStringLiteral("Randul 5, %1: \"%2\" trebuie sa fie %3")
            .arg(model().headerData(c.column, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QString::fromLatin1(c.typed), QString::fromLatin1(c.why));
    EXPECT_EQ(beside->text(), want);
    EXPECT_EQ(window->loads(), before);
    EXPECT_EQ(window->undoStack().count(), steps);
    // Tab keeps it too.
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), editor);
    EXPECT_EQ(table().currentIndex(), model().index(row, c.column));

    key(Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
    WAIT_UNTIL(table().viewport()->findChild<QLabel*>(QStringLiteral("cellRefusal")) == nullptr,
               2000);
    EXPECT_EQ(window->loads(), before);

    // Refused again, then mended in the open editor: taken, and it closes.
    select(row, c.column);
    typeText(QString::fromLatin1(c.typed));
    enter();
    editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    typeText(QString::fromLatin1(c.mended));
    enter();
    EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
    EXPECT_EQ(valueOf(window->loads()[row], c.column), c.value);
    EXPECT_EQ(window->undoStack().count(), steps + 1);
}

INSTANTIATE_TEST_SUITE_P(
    LimitsOfADesignFile, RefusedValue,
    ::testing::Values(
        RefusedCase{"Frequency", Column::Frequency, "7050", "un numar de la 0.01 la 1000.", "7.05",
                    7.05},
        RefusedCase{"NegativeR", Column::AntennaR, "-4", "un numar de la 0 la 1000000.", "4", 4},
        RefusedCase{"NotANumber", Column::AntennaX, "12 ohm", "un numar.", "12", 12},
        RefusedCase{"Length", Column::LineLength, "20000", "un numar de la 0 la 10000.", "20", 20},
        RefusedCase{"Z0", Column::LineZ0, "0", "un numar de la 1 la 2000.", "75", 75},
        RefusedCase{"VelocityFactor", Column::LineVf, "0.05", "un numar de la 0.1 la 1.", "0.8",
                    0.8},
        RefusedCase{"K1", Column::LineK1, "101", "un numar de la 0 la 100.", "1.5", 1.5}),
    [](const ::testing::TestParamInfo<RefusedCase>& test) { return std::string(test.param.name); });

// A name holds at most 100 characters, as in a design file: a longer one is
// refused in the cell, so that the table never holds what cannot be saved.
TEST_F(Table, ANameOfMoreCharactersThanADesignHoldsIsRefused) {
    const std::vector<LoadSpec> before = window->loads();
    EXPECT_FALSE(
        model().setData(model().index(1, Column::Name), QString(101, QChar(0x103)), Qt::EditRole));
    EXPECT_EQ(window->loads(), before);
    ASSERT_TRUE(
        model().setData(model().index(1, Column::Name), QString(100, QChar(0x103)), Qt::EditRole));
    EXPECT_EQ(QString::fromStdString(window->loads()[1].name), QString(100, QChar(0x103)));
}

// Rows with a header paste every column the table has, the table's own copy
// comes back unchanged, and the columns not read are named.
TEST_F(Table, PastedRowsKeepEveryColumnTheirHeaderNames) {
    ASSERT_TRUE(
        model().setData(model().index(2, Column::Cable), QStringLiteral("RG-213"), Qt::EditRole));
    ASSERT_TRUE(
        model().setData(model().index(3, Column::Cable), QStringLiteral("alta"), Qt::EditRole));
    ASSERT_TRUE(
        model().setData(model().index(3, Column::LineZ0), QStringLiteral("450"), Qt::EditRole));
    ASSERT_TRUE(
        model().setData(model().index(3, Column::LineVf), QStringLiteral("0.91"), Qt::EditRole));
    ASSERT_TRUE(model().setData(model().index(5, Column::Turns), QStringLiteral("4 3 6.5 1 0"),
                                Qt::EditRole));
    settle();
    const std::vector<LoadSpec> rows = window->loads();
    ASSERT_TRUE(rows[3].line.has_value());
    window->copyTable();
    select(8, Column::Name);
    window->pasteRows();
    ASSERT_EQ(model().rowCount(), 18);
    for (std::size_t k = 0; k < 9; ++k) EXPECT_EQ(window->loads()[9 + k], rows[k]) << k;
    EXPECT_EQ(window->statusText(), QStringLiteral("Lipite: 9 randuri"));

    QApplication::clipboard()->setText(
        QStringLiteral("Nume\tf (MHz)\tR antena (ohm)\tX antena (ohm)\tLinie\tLungime (m)\tNota\n"
                       "dipol\t7.05\t60\t-10\tRG-58\t15\tvechi\n"));
    select(17, Column::Name);
    window->pasteRows();
    ASSERT_EQ(model().rowCount(), 19);
    EXPECT_EQ(window->loads()[18].line, lineOf(*cableNamed("RG-58"), 15));
    EXPECT_TRUE(window->statusText().contains(QStringLiteral("\"Nota\"")))
        << window->statusText().toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();

    // A switch position beyond the winding (L1 has 4 turns) adds nothing.
    const std::vector<LoadSpec> before = window->loads();
    QApplication::clipboard()->setText(
        QStringLiteral("f\tR\tX\tturns\n7\t50\t0\t4 3 7 4 0\n7.1\t50\t0\t5 3 7 4 0\n"));
    window->pasteRows();
    EXPECT_EQ(window->loads(), before);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("Textul lipit: randul 2 de date: L1: 5 spire comutate, "
                                          "peste cele 4 ale bobinajului"));
}

// Every input column of the table is read back from a paste by its CSV key
// and by its header in Romanian and in English; no figure's name or header
// is read as an input (the tuner's R is no antenna's R).
TEST(PastedHeaders, NameEveryColumnOfTheTableInBothLanguages) {
    auto readAs = [](const LoadColumn& c) {
        std::vector<PastedColumn> as{
            pastedColumnOf(c.key),
            pastedColumnOf(
                QCoreApplication::translate("tuner::LoadTableModel", c.header).toStdString())};
        return as;
    };
    std::vector<std::vector<PastedColumn>> romanian;
    for (const LoadColumn& c : kLoadColumns) romanian.push_back(readAs(c));
    auto* english = new QTranslator(QCoreApplication::instance());
    ASSERT_TRUE(english->load(QStringLiteral(":/i18n/tuner_en.qm")));
    QCoreApplication::installTranslator(english);
    for (std::size_t k = 0; k < kLoadColumns.size(); ++k) {
        const LoadColumn& c = kLoadColumns[k];
        SCOPED_TRACE(std::string(c.key));
        std::vector<PastedColumn> as = romanian[k];
        const std::vector<PastedColumn> inEnglish = readAs(c);
        as.push_back(inEnglish[1]);
        if (c.column <= LoadTableModel::Turns) {
            for (const PastedColumn p : as) EXPECT_EQ(p, static_cast<PastedColumn>(c.column));
        } else {
            for (const PastedColumn p : as)
                EXPECT_TRUE(p == PastedColumn::Figure || p == PastedColumn::Unknown);
        }
    }
    QCoreApplication::removeTranslator(english);
    delete english;
}

// A paste or an import that would give the table more rows than a design
// may hold is refused when it is made, naming the count and the first row
// that does not fit, and changes nothing.
TEST_F(Table, RowsBeyondWhatADesignHoldsAreRefusedAndChangeNothing) {
    const std::vector<LoadSpec> before = window->loads();
    const int steps = window->undoStack().count();
    QString text;
    for (std::size_t k = 0; k + 8 < kMaxLoads; ++k) text += QStringLiteral("%1\t50\t0\n").arg(7);
    QApplication::clipboard()->setText(text);
    window->pasteRows();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sweep.csv"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.replace(QLatin1Char('\t'), QLatin1Char(',')).toUtf8());
    f.close();
    EXPECT_FALSE(window->importFrom(path));
    EXPECT_EQ(window->loads(), before);
    EXPECT_EQ(window->undoStack().count(), steps);
    ASSERT_EQ(messages.size(), 2);
    for (const QString& m : messages) {
        EXPECT_TRUE(m.contains(QStringLiteral("ar avea 5001")) &&
                    m.contains(QStringLiteral("5000")) && m.contains(QStringLiteral("randul 5001")))
            << m.toStdString();
    }
}

// The name column fits the names however the rows arrived.
TEST_F(Table, TheNameColumnFitsTheNamesHoweverTheRowsArrived) {
    const QFontMetrics metrics = table().fontMetrics();
    auto fits = [&](const QString& name) {
        return table().columnWidth(Column::Name) > metrics.horizontalAdvance(name);
    };
    const QString pasted = QStringLiteral("Dipol orizontal 2 x 20 m la 12 m");
    ASSERT_FALSE(fits(pasted));
    QApplication::clipboard()->setText(pasted + QStringLiteral("\t7.1\t50\t0\n"));
    window->pasteRows();
    EXPECT_TRUE(fits(pasted));

    const QString typed = QStringLiteral("Verticala cu 16 radiale de 5 m, pe acoperis");
    select(0, Column::Name);
    typeText(typed);
    enter();
    EXPECT_TRUE(fits(typed));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Delta loop de 84 m la 10 m inaltime.csv"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("f,r,x\n3.65,120,-40\n");
    f.close();
    ASSERT_TRUE(window->importFrom(path));
    EXPECT_TRUE(fits(QString::fromStdString(window->loads().back().name)));
}

// An export named without an extension is a .csv file.
TEST_F(Table, AnExportWithoutAnExtensionGetsCsv) {
    QTemporaryDir dir;
    ASSERT_TRUE(window->exportCsvTo(dir.filePath(QStringLiteral("benzi"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("benzi.csv"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("benzi"))));
    ASSERT_TRUE(window->exportCsvTo(dir.filePath(QStringLiteral("benzi.txt"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("benzi.txt"))));
}

// --- Speed -----------------------------------------------------------------

// The bound holds for the program as it is built to run: an optimised build
// without the sanitizers, which slow every step many times over (there the
// test pastes fewer rows and only reports the pauses).
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
constexpr int kPastedRows = static_cast<int>(kMaxLoads) - 9;  // the table at a design's limit
#else
constexpr int kPastedRows = 1000;
#endif

// 4,991 rows pasted (5,000 in the table, as many as a design holds), then a
// change of the main window's entries: the window answers all the while
// their figures arrive. (Every result made the header measure every cell
// again, and finding its row was linear: 400 rows froze it for 26 s, 1,500
// for minutes.) How long the paste and each pass take depends on the
// machine and its load: the pauses are reported here, and the paste is
// measured in bench/table (BM_PasteRows), the results arriving in
// BM_ResultsInBatches. What is asserted holds on any machine: the figures
// arrive in many batches, none larger than the window takes in one pass of
// its event loop, each one change of the view.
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
    int batches = 0;
    QObject::connect(&model(), &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& from, const QModelIndex&) {
                         if (from.column() == LoadTableModel::kFirstFigure) ++batches;
                     });
    QElapsedTimer clock;
    clock.start();
    window->pasteRows();
    const qint64 paste = clock.elapsed();
    ASSERT_EQ(model().rowCount(), kPastedRows + 9);
    const qint64 arriving = longestPause([] {}, [&] { return window->upToDate(); }, 600000);
    ASSERT_TRUE(window->upToDate());
    const int pasteBatches = batches;
    const qint64 entry =
        longestPause([&] { entries.change(3, "9"); }, [&] { return window->upToDate(); }, 600000);
    ASSERT_TRUE(window->upToDate());
    std::cout << "pasting " << kPastedRows << " rows took " << paste
              << " ms of the window's thread; longest pause of the event loop while their "
                 "figures arrived: "
              << arriving << " ms (" << pasteBatches
              << " batches), after an entry changed: " << entry << " ms\n";
    RecordProperty("paste_ms", static_cast<int>(paste));
    RecordProperty("longest_pause_arriving_ms", static_cast<int>(arriving));
    RecordProperty("longest_pause_entry_ms", static_cast<int>(entry));
    EXPECT_GE(pasteBatches, kPastedRows / static_cast<int>(WorkbenchWindow::kMaxResultsPerPass));
    EXPECT_GT(window->largestBatch(), 0);
    EXPECT_LE(window->largestBatch(), static_cast<int>(WorkbenchWindow::kMaxResultsPerPass));
    // At a design's limit, a row more is refused and nothing changes.
    if (model().rowCount() == static_cast<int>(kMaxLoads)) {
        const int steps = window->undoStack().count();
        window->addRow();
        EXPECT_EQ(model().rowCount(), static_cast<int>(kMaxLoads));
        EXPECT_EQ(window->undoStack().count(), steps);
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_TRUE(messages.back().contains(QStringLiteral("randul 5001")))
            << messages.back().toStdString();
    }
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

// The splitter between the table and the panes below gives the table the
// room it is dragged to, most of the window's, and gives it back.
TEST_F(ScreenFit, TheSplitterGivesTheTableTheRoomDragged) {
    QTest::keyClick(form.get(), Qt::Key_B, Qt::ControlModifier);
    auto* w = form->findChild<WorkbenchWindow*>();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    auto* splitter = qobject_cast<QSplitter*>(w->table().parentWidget());
    ASSERT_NE(splitter, nullptr);
    std::cout << "band analysis " << w->width() << "x" << w->height() << ", at least "
              << w->minimumSizeHint().width() << "x" << w->minimumSizeHint().height()
              << "; panes at least " << splitter->widget(1)->minimumSizeHint().height() << "\n";
    const QList<int> sizes = splitter->sizes();
    const int both = sizes[0] + sizes[1];
    // Dragged down to a fifth of the room for the panes, then up to a third
    // for the table.
    for (const int table : {both * 4 / 5, both / 3}) {
        splitter->setSizes({table, both - table});
        QCoreApplication::processEvents();
        // Within a few pixels: the splitter lays its children out once more.
        EXPECT_NEAR(w->table().height(), table, 10);
    }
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
