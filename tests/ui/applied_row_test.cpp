// "Aplica" of a row of the band analysis: the main window shows exactly the
// row's circuit (its frequency, its antenna at the tuner, the turns in
// circuit at its switch position) and its band says which row, so that its
// verdict is the table's; the design keeps its winding, in the session, in
// the saved file and when that file is opened again; an edit of an entry
// ends the row's view, and undo puts back what was there.

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include "app/bands/link_suggestion.h"
#include "app/bands/load_table_model.h"
#include "app/bands/workbench_window.h"
#include "app/window/form_entry_source.h"
#include "design/design_file.h"
#include "entry/entry.h"
#include "loads/row.h"
#include "model/design.h"
#include "tests/ui/window_support.h"

namespace tuner::test {
namespace {

class AppliedRow : public WindowTest {
  protected:
    WorkbenchWindow* open() {
        QTest::keyClick(form.get(), Qt::Key_B, Qt::ControlModifier);
        auto* w = form->findChild<WorkbenchWindow*>();
        if (w == nullptr) {
            ADD_FAILURE() << "Ctrl+B opened no workbench";
            return nullptr;
        }
        w->setMessageReporter([this](const QString&, const QString& text) { messages << text; });
        settle(w);
        return w;
    }
    // QTest's own checks would end the test without a failure: gtest's say it.
    static void settle(WorkbenchWindow* w) {
        ASSERT_TRUE(QTest::qWaitFor([w] { return w->upToDate(); }, 20000));
    }

    // Row `row` at 14.2 MHz, 60.5 - j20 ohm without a line, its switch
    // leaving 2 of L1's 4 turns in circuit: the length that follows (27 mm x
    // 2 / 4) is one the entries hold exactly, so the main window computes
    // the very circuit the row's analysis does.
    static LoadSpec tappedLoad(WorkbenchWindow& w, int row) {
        LoadSpec l = w.model().row(row).load;
        l.frequencyMhz = 14.2;
        l.antennaR = 60.5;
        l.antennaX = -20.0;
        l.line.reset();
        l.turns = std::array<double, 5>{2, 3, 7, 4, 0};
        return l;
    }
    void applyRow(WorkbenchWindow* w, int row) {
        w->table().selectRow(row);
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("apply")), Qt::LeftButton);
    }
    // The main window's verdict is the table row's, number for number.
    void expectTheRowsVerdict(WorkbenchWindow* w, int row) {
        const std::optional<TMatch>& shown = form->calculator().match();
        const std::optional<RowAnalysis>& analysis = w->model().row(row).analysis;
        ASSERT_TRUE(shown.has_value());
        ASSERT_TRUE(analysis.has_value() && analysis->match.has_value());
        EXPECT_EQ(shown->swr, analysis->match->swr);
        EXPECT_EQ(shown->matched, analysis->match->matched);
        EXPECT_EQ(shown->c1, analysis->match->c1);
        EXPECT_EQ(shown->c2, analysis->match->c2);
        // And independently of the window: the row's circuit analysed alone.
        const RowAnalysis alone = analyzeRow(defaultDesign(), w->model().row(row).load);
        ASSERT_TRUE(alone.match.has_value());
        EXPECT_EQ(shown->swr, alone.match->swr);
    }

    QStringList messages;
};

TEST_F(AppliedRow, TheMainWindowShowsTheRowsCircuitAndTheDesignKeepsItsWinding) {
    WorkbenchWindow* w = open();
    ASSERT_NE(w, nullptr);
    const int row = 4;
    form->session().setLoad(row, tappedLoad(*w, row));
    settle(w);
    applyRow(w, row);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral("; ")).toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QStringLiteral("; ")).toStdString();

    // The entries show the circuit: 2 turns of L1 on 13.5 mm.
    EXPECT_EQ(entry(1), QStringLiteral("  2.00"));
    EXPECT_EQ(entry(18), QStringLiteral(" 13.50"));
    EXPECT_EQ(entry(7), QStringLiteral(" 14.20"));
    EXPECT_EQ(form->calcState().coil(1).turns, 2.0);
    expectTheRowsVerdict(w, row);
    // The band names the row (as the table counts it) and its position.
    ASSERT_TRUE(form->session().shownRow().has_value());
    EXPECT_EQ(form->session().shownRow()->row, row + 1);
    const QString caption = QString::fromStdString(form->calculator().bandCaption());
    EXPECT_TRUE(caption.contains(QStringLiteral("randul 5"))) << caption.toStdString();
    EXPECT_TRUE(caption.contains(QStringLiteral("2 3 7 4 0"))) << caption.toStdString();

    // The design keeps its winding: in the session and in the file.
    EXPECT_EQ(form->session().entryTexts()[1], "4");
    EXPECT_EQ(form->session().entryTexts()[18], "27");
    settle(w);
    // The table still analyses every row on the winding.
    EXPECT_EQ(w->model().row(row).analysis->match->swr,
              analyzeRow(defaultDesign(), w->model().row(row).load).match->swr);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("tapped.tuner"));
    ASSERT_FALSE(form->session().saveTo(path).has_value());
    const DesignRead saved = readDesignFile(path.toStdString());
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved.document->design.coils[0].turns, 4.0);
    EXPECT_EQ(saved.document->design.coils[0].lengthMm, 27.0);
    EXPECT_EQ(saved.document->design.frequencyMhz, 14.2);
    EXPECT_FALSE(form->session().modified());

    // Opened again, the same row comes on show: no contradiction.
    ASSERT_TRUE(form->designFiles().open(path));
    settle(w);
    ASSERT_TRUE(form->session().shownRow().has_value());
    EXPECT_EQ(form->session().shownRow()->row, row + 1);
    EXPECT_EQ(entry(1), QStringLiteral("  2.00"));
    EXPECT_FALSE(form->session().modified());
    expectTheRowsVerdict(w, row);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral("; ")).toStdString();
}

TEST_F(AppliedRow, AnEditEndsTheRowsViewAndUndoPutsBackWhatWasThere) {
    WorkbenchWindow* w = open();
    ASSERT_NE(w, nullptr);
    const int row = 4;
    form->session().setLoad(row, tappedLoad(*w, row));
    settle(w);
    const QString frequencyBefore = entry(7);

    // Aplica, then undo: the winding and the frequency back, no row on show.
    applyRow(w, row);
    ASSERT_TRUE(form->session().shownRow().has_value());
    w->undoStack().undo();
    EXPECT_FALSE(form->session().shownRow().has_value());
    EXPECT_EQ(entry(1), QStringLiteral("  4.00"));
    EXPECT_EQ(entry(18), QStringLiteral(" 27.00"));
    EXPECT_EQ(entry(7), QString::fromStdString(conversie(frequencyBefore.toStdString())));
    EXPECT_EQ(form->calcState().coil(1).turns, 4.0);
    EXPECT_TRUE(form->calculator().bandCaption().empty());
    // Redone, the row is on show again.
    w->undoStack().redo();
    ASSERT_TRUE(form->session().shownRow().has_value());
    EXPECT_EQ(entry(1), QStringLiteral("  2.00"));

    // START CALCULE again is no edit: the row stays on show.
    pressStart();
    EXPECT_TRUE(form->session().shownRow().has_value());

    // Typing into the frequency ends the view: the entries that showed the
    // circuit take the winding back, the typed one keeps what was typed.
    auto* frequency = control<QLineEdit>("Edit7");
    frequency->selectAll();
    QTest::keyClicks(frequency, QStringLiteral("21.1"));
    EXPECT_FALSE(form->session().shownRow().has_value());
    EXPECT_EQ(entry(7), QStringLiteral("21.1"));
    EXPECT_EQ(entry(1), QStringLiteral("4"));
    EXPECT_EQ(entry(18), QStringLiteral("27"));
    pressStart();
    EXPECT_EQ(form->calcState().coil(1).turns, 4.0);
    EXPECT_TRUE(form->calculator().bandCaption().empty());

    // Undone, the row's view comes back as Aplica left it.
    w->undoStack().undo();
    EXPECT_FALSE(form->session().shownRow().has_value());
    w->undoStack().redo();
    ASSERT_TRUE(form->session().shownRow().has_value());
    expectTheRowsVerdict(w, row);
}

// "Aplica n4" that brings a row's switch position down ends the row's view
// like any other edit; undone, the positions, the winding and the row on
// show all come back as they were.
TEST_F(AppliedRow, UndoingAnApplyN4ThatMovedPositionsPutsBackTheRowOnShow) {
    WorkbenchWindow* w = open();
    ASSERT_NE(w, nullptr);
    const int row = 4;
    const LoadSpec tapped = tappedLoad(*w, row);  // 4 link turns in circuit
    form->session().setLoad(row, tapped);
    settle(w);
    applyRow(w, row);
    ASSERT_TRUE(form->session().shownRow().has_value());
    const QString shownTurns = entry(1);

    emit w->linkBar().applyLinkTurns(3);
    EXPECT_FALSE(form->session().shownRow().has_value());
    ASSERT_TRUE(form->session().loads()[row].turns.has_value());
    EXPECT_EQ((*form->session().loads()[row].turns)[3], 3.0);

    w->undoStack().undo();
    EXPECT_EQ(form->session().loads()[row], tapped);
    ASSERT_TRUE(form->session().shownRow().has_value());
    EXPECT_EQ(entry(1), shownTurns);
    settle(w);
    expectTheRowsVerdict(w, row);
}

// Typed into a turns entry the row had set, the typed value is the
// winding's from then on.
TEST_F(AppliedRow, ATurnsEntryTypedIntoKeepsItsText) {
    WorkbenchWindow* w = open();
    ASSERT_NE(w, nullptr);
    const int row = 4;
    form->session().setLoad(row, tappedLoad(*w, row));
    settle(w);
    applyRow(w, row);
    setEntry(1, QStringLiteral("5"));
    EXPECT_FALSE(form->session().shownRow().has_value());
    EXPECT_EQ(entry(1), QStringLiteral("5"));
    EXPECT_EQ(entry(18), QStringLiteral("27"));
    EXPECT_EQ(form->session().entryTexts()[1], "5");
}

}  // namespace
}  // namespace tuner::test
