// The band analysis's "Proiectare" tab: the search it starts finds what the
// search finds run directly, shows its front or progress while it runs,
// stops at once, refuses a bad space with a message, and its "Aplica" and
// space edits are single undoable steps that go into the design. Also the
// table's switch turns column.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QUndoStack>
#include <array>
#include <memory>
#include <string>

#include "app/bands/design_search_pane.h"
#include "app/bands/link_suggestion.h"
#include "app/bands/load_table_model.h"
#include "app/bands/workbench_window.h"
#include "model/entries.h"
#include "search/search.h"
#include "tests/ui/fake_entries.h"
#include "tests/ui/window_support.h"

namespace tuner::test {
namespace {

using Column = LoadTableModel::Column;

TunerDesign entriesDesign() {
    EntryTexts texts = defaultEntryTexts();
    return normaliseEntries(texts);
}

// Three rows of two antennas: a small search that ends in well under a second.
DesignDocument smallDocument() {
    DesignDocument d;
    d.design = entriesDesign();
    d.powerW = 100.0;
    d.loads = {{"A 40m", 7.1, 120.0, 30.0, std::nullopt, "A"},
               {"A 20m", 14.2, 80.0, -20.0, std::nullopt, "A"},
               {"B 20m", 14.2, 300.0, 100.0, std::nullopt, "B"}};
    return d;
}

// Every coil at the design's turns but the link L4, from 2 to 5, tapped.
SearchSpace smallSpace() {
    SearchSpace s = defaultSearchSpace(entriesDesign());
    for (std::size_t k = 0; k < 5; ++k) {
        const double turns = entriesDesign().coils[k].turns;
        s.coils[k] = {turns, turns, 1.0, false};
    }
    s.coils[3] = {2.0, 5.0, 1.0, true};
    return s;
}

class DesignSearch : public ::testing::Test {
  protected:
    void SetUp() override {
        window = std::make_unique<WorkbenchWindow>(session);
        window->setMessageReporter(
            [this](const QString&, const QString& text) { messages << text; });
        DesignDocument d = smallDocument();
        d.search = smallSpace();
        session.replaceDocument(d);
        window->show();
        window->showDesignSearch();
        WAIT_UNTIL(window->upToDate(), 10000);
    }
    DesignSearchPane& pane() { return window->designSearch(); }
    void searchToTheEnd() {
        pane().start();
        EXPECT_TRUE(pane().running());  // Start returns at once
        WAIT_UNTIL(!pane().running(), 30000);
    }

    FakeEntries entries;

    DesignSession session{entries};
    std::unique_ptr<WorkbenchWindow> window;
    QStringList messages;
};

TEST_F(DesignSearch, StartFindsWhatTheSearchFindsAndShowsProgressOnTheWay) {
    QSignalSpy progress(pane().progress(), &QProgressBar::valueChanged);
    searchToTheEnd();
    ASSERT_TRUE(pane().finished()) << pane().messageText().toStdString();
    const SearchResult direct = searchDesigns(smallDocument(), smallSpace());
    ASSERT_EQ(direct.status, SearchStatus::Done);
    ASSERT_FALSE(direct.designs.empty());
    ASSERT_EQ(pane().designs().size(), direct.designs.size());
    const SearchDesign& mine = pane().designs().front();
    const SearchDesign& theirs = direct.designs.front();
    EXPECT_EQ(mine.winding, theirs.winding);
    EXPECT_EQ(mine.antennasMatched, theirs.antennasMatched);
    EXPECT_EQ(mine.worstEfficiencyPct, theirs.worstEfficiencyPct);
    EXPECT_EQ(mine.maxPeakV, theirs.maxPeakV);
    EXPECT_EQ(mine.switchPositions, theirs.switchPositions);
    ASSERT_EQ(mine.rows.size(), theirs.rows.size());
    for (std::size_t r = 0; r < mine.rows.size(); ++r) {
        EXPECT_EQ(mine.rows[r].turns, theirs.rows[r].turns) << r;
        EXPECT_EQ(mine.rows[r].matched, theirs.rows[r].matched) << r;
    }
    // Something arrived before the end: a front so far or a step of progress.
    bool partial = pane().frontsSeen() > 0;
    for (const QList<QVariant>& v : progress)
        if (v.at(0).toInt() > 0 && v.at(0).toInt() < 1000) partial = true;
    EXPECT_TRUE(partial);
    EXPECT_EQ(pane().progress()->value(), 1000);
    // The table, the chart (one point a design) and the chosen design's rows.
    EXPECT_EQ(pane().designTable()->rowCount(), static_cast<int>(direct.designs.size()));
    EXPECT_EQ(pane().chart()->points().size(), direct.designs.size());
    EXPECT_EQ(pane().selectedDesign(), 0);
    EXPECT_EQ(pane().chart()->selected(), 0);
    EXPECT_EQ(pane().rowTable()->rowCount(), 3);
    EXPECT_EQ(pane().rowTable()->item(2, 0)->text(), QStringLiteral("B 20m"));
    // The current design's point comes from the table's matched rows.
    ASSERT_TRUE(pane().chart()->current().has_value());
    double worst = 1e9;
    for (int r = 0; r < 3; ++r) {
        const auto f = window->model().figures(r);
        if (f && f->matched) worst = std::min(worst, f->efficiencyPct);
    }
    EXPECT_EQ(pane().chart()->current()->efficiencyPct, worst);
}

// The order chosen sorts the designs shown by that aim (then the others),
// keeps the selected design selected, and the first order gives back the
// search's own.
TEST_F(DesignSearch, TheOrderChosenSortsTheDesignsAndKeepsTheSelection) {
    searchToTheEnd();
    ASSERT_TRUE(pane().finished());
    const std::vector<SearchDesign> bySearch = pane().designs();
    ASSERT_FALSE(bySearch.empty());
    const int last = static_cast<int>(bySearch.size()) - 1;
    pane().selectDesign(last);
    const TunerDesign selected = bySearch.back().winding;
    const std::vector<SearchDesign> selectedRows = {bySearch.back()};
    for (const int order : {1, 2}) {
        pane().orderBox()->setCurrentIndex(order);
        const std::vector<SearchDesign>& shown = pane().designs();
        ASSERT_EQ(shown.size(), bySearch.size());
        for (std::size_t k = 1; k < shown.size(); ++k) {
            const SearchDesign& a = shown[k - 1];
            const SearchDesign& b = shown[k];
            if (order == 1) {
                EXPECT_LE(a.maxPeakV, b.maxPeakV) << k;
            } else {
                EXPECT_LE(a.switchPositions, b.switchPositions) << k;
            }
        }
        ASSERT_GE(pane().selectedDesign(), 0);
        const SearchDesign& now = shown[static_cast<std::size_t>(pane().selectedDesign())];
        EXPECT_EQ(now.winding, selected);
        EXPECT_EQ(now.worstEfficiencyPct, selectedRows.front().worstEfficiencyPct);
        EXPECT_EQ(pane().designTable()->rowCount(), static_cast<int>(shown.size()));
    }
    pane().orderBox()->setCurrentIndex(0);
    ASSERT_EQ(pane().designs().size(), bySearch.size());
    for (std::size_t k = 0; k < bySearch.size(); ++k) {
        EXPECT_EQ(pane().designs()[k].winding, bySearch[k].winding) << k;
        EXPECT_EQ(pane().designs()[k].worstEfficiencyPct, bySearch[k].worstEfficiencyPct) << k;
    }
}

TEST_F(DesignSearch, StopANewerStartAndClosingTheWindowCancelTheSearch) {
    // The default space: thousands of windings, seconds of work.
    pane().showSpace(defaultSearchSpace(entriesDesign()));
    pane().start();
    ASSERT_TRUE(pane().running());
    QTest::qWait(50);
    pane().stop();
    EXPECT_FALSE(pane().running());
    // What it found so far stays, marked as a stopped search's.
    EXPECT_EQ(pane().stopped(), !pane().designs().empty());
    const std::size_t kept = pane().designs().size();
    EXPECT_TRUE(pane().messageText().contains(QStringLiteral("oprita")));
    QTest::qWait(300);  // whatever the old search still hands over is dropped
    EXPECT_EQ(pane().designs().size(), kept);
    EXPECT_FALSE(pane().finished());

    // A newer Start cancels the older one: the result is the newer space's.
    pane().start();
    QTest::qWait(20);
    pane().showSpace(smallSpace());
    searchToTheEnd();
    ASSERT_TRUE(pane().finished());
    EXPECT_EQ(pane().designs().size(), searchDesigns(smallDocument(), smallSpace()).designs.size());

    // Closing the window mid-search neither waits for it nor crashes.
    pane().showSpace(defaultSearchSpace(entriesDesign()));
    pane().start();
    window.reset();
    QTest::qWait(100);
}

// Stop keeps the best designs found so far: in the table, marked as a
// stopped search's, on the chart, and "Aplica" takes them.
TEST_F(DesignSearch, StopKeepsTheDesignsFoundSoFarMarked) {
    pane().showSpace(defaultSearchSpace(entriesDesign()));
    pane().start();
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return pane().frontsSeen() > 0 || !pane().running(); }, 60000));
    if (!pane().running()) GTEST_SKIP() << "the search ended before a front arrived";
    pane().stop();
    ASSERT_FALSE(pane().designs().empty());
    EXPECT_TRUE(pane().stopped());
    EXPECT_FALSE(pane().finished());
    EXPECT_EQ(pane().designTable()->rowCount(), static_cast<int>(pane().designs().size()));
    EXPECT_EQ(pane().chart()->points().size(), pane().designs().size());
    EXPECT_TRUE(pane().designTable()->item(0, 0)->text().contains(QStringLiteral("oprit")));
    EXPECT_TRUE(pane().messageText().contains(QStringLiteral("oprita")));
    EXPECT_TRUE(pane().messageText().contains(QString::number(pane().designs().size())));
    EXPECT_EQ(pane().selectedDesign(), 0);
    EXPECT_TRUE(pane().applyButton()->isEnabled());
    // A new Start clears the mark.
    pane().showSpace(smallSpace());
    searchToTheEnd();
    EXPECT_FALSE(pane().stopped());
    EXPECT_FALSE(pane().designTable()->item(0, 0)->text().contains(QStringLiteral("oprit")));
}

// The search is background work: while a search of minutes runs, an edit of
// the design has every row of the table analysed again, without waiting for
// it (with the search on every worker, the table would wait minutes).
TEST_F(DesignSearch, TheTableIsNotStuckBehindASearch) {
    DesignDocument d = smallDocument();
    std::vector<LoadSpec> rows;
    for (int k = 0; k < 4; ++k)
        for (LoadSpec l : d.loads) {
            l.name.push_back(' ');
            l.name.push_back(static_cast<char>('0' + k));
            l.frequencyMhz += 0.1 * k;
            rows.push_back(l);
        }
    d.loads = rows;
    SearchSpace space = defaultSearchSpace(entriesDesign());
    for (std::size_t c = 0; c < 3; ++c) space.coils[c].step = 0.5;
    d.search = space;
    session.replaceDocument(d);
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->upToDate(); }, 10000));
    pane().showSpace(space);
    pane().start();
    ASSERT_TRUE(pane().running()) << pane().messageText().toStdString();
    // The search is under way: it reported progress.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return pane().progress()->value() > 0 || !pane().running(); }, 60000));
    ASSERT_TRUE(pane().running());
    // Row 4 as the table shows it now, and whether it is analysed anew.
    const auto figuresOf = [this] {
        const std::optional<RowAnalysis>& a = window->model().row(4).analysis;
        return a && a->match ? std::array<double, 3>{a->match->c1, a->match->c2, a->match->swr}
                             : std::array<double, 3>{};
    };
    const std::array<double, 3> before = figuresOf();
    entries.change(3, "9");  // L3 gains two turns: every row is analysed again
    const auto analysedAgain = [&] { return window->upToDate() && figuresOf() != before; };
    // (QTest's own checks would end the test without a failure.)
    ASSERT_TRUE(QTest::qWaitFor(analysedAgain, 30000));
    EXPECT_TRUE(pane().running());  // the table did not wait for its end
    pane().stop();
}

// Ratings bound the search: the current design over them is marked on the
// chart with the part and its figure, and the tab says what ratings do.
TEST_F(DesignSearch, TheCurrentDesignOverItsRatingsIsMarkedAsSuch) {
    ASSERT_TRUE(pane().chart()->current().has_value());
    EXPECT_TRUE(pane().chart()->current()->overRatings.isEmpty());
    // C1's rating far below what any matched row puts on it.
    Ratings low;
    low.c1PeakV = 1.0;
    session.setRatings(low);
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->upToDate(); }, 10000));
    ASSERT_TRUE(pane().chart()->current().has_value());
    const QString over = pane().chart()->current()->overRatings;
    EXPECT_TRUE(over.startsWith(QStringLiteral("C1 "))) << over.toStdString();
    EXPECT_TRUE(over.contains(QStringLiteral("> 1 V"))) << over.toStdString();
    // The highest C1 voltage over the matched rows, as the table shows it.
    double highest = 0.0;
    for (int r = 0; r < window->model().rowCount(); ++r) {
        const auto f = window->model().figures(r);
        if (f && f->matched) highest = std::max(highest, f->peakVolts[0]);
    }
    EXPECT_TRUE(over.contains(QString::number(highest, 'f', 0))) << over.toStdString();
    EXPECT_FALSE(over.contains(QStringLiteral("C2")));
    auto* note = pane().findChild<QLabel*>(QStringLiteral("searchRatingsNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->text().contains(QStringLiteral("limite ale cautarii")));
}

TEST_F(DesignSearch, ABadSpaceShowsItsMessageAndStartsNothing) {
    struct Case {
        const char* what;
        int coil;  // 0-based
        CoilRange range;
        SearchProblem problem;
    };
    for (const Case& c :
         {Case{"from above to", 1, {5.0, 2.0, 1.0, false}, SearchProblem::CoilRange},
          Case{"a step of 0.7", 2, {1.0, 3.0, 0.7, false}, SearchProblem::CoilStep},
          Case{"zero turns", 0, {0.0, 3.0, 1.0, false}, SearchProblem::CoilTurns}}) {
        SearchSpace space = smallSpace();
        space.coils[static_cast<std::size_t>(c.coil)] = c.range;
        pane().showSpace(space);
        pane().start();
        EXPECT_FALSE(pane().running()) << c.what;
        EXPECT_TRUE(pane().designs().empty()) << c.what;
        const SearchMessage expected{c.problem, c.coil + 1};
        EXPECT_EQ(pane().messageText(), DesignSearchPane::messageShown(expected)) << c.what;
        EXPECT_TRUE(pane().messageText().startsWith(QStringLiteral("L%1").arg(c.coil + 1)))
            << c.what;
    }
}

// "Aplica n4" with fewer link turns than a row's switch position holds: the
// row keeps its place with its link brought down to n4, in the same undoable
// step, and the rows still have figures.
TEST_F(DesignSearch, ApplyN4BringsARowsSwitchPositionDownWithIt) {
    const TunerDesign d = entriesDesign();
    std::vector<LoadSpec> loads = window->loads();
    ASSERT_GE(loads.size(), 2u);
    loads[0].turns = std::array<double, 5>{d.coils[0].turns, d.coils[1].turns, d.coils[2].turns - 1,
                                           d.coils[3].turns, d.coils[4].turns};
    loads[1].turns = std::array<double, 5>{d.coils[0].turns, d.coils[1].turns, d.coils[2].turns, 1,
                                           d.coils[4].turns};
    DesignDocument doc = smallDocument();
    doc.loads = loads;
    doc.search = smallSpace();
    session.replaceDocument(doc);
    WAIT_UNTIL(window->upToDate(), 10000);
    const std::vector<LoadSpec> loadsBefore = window->loads();
    const EntryTexts textsBefore = entries.texts;
    const int steps = window->undoStack().index();
    const int n4 = 2;
    ASSERT_GT(d.coils[3].turns, n4);
    emit window->linkBar().applyLinkTurns(n4);
    EXPECT_EQ(window->undoStack().index(), steps + 1);
    const EntrySpec& link = *entryNamed("turnsL4");
    EXPECT_EQ(entries.texts[static_cast<std::size_t>(link.edit)], "2");
    ASSERT_TRUE(window->loads()[0].turns.has_value());
    EXPECT_EQ((*window->loads()[0].turns)[3], n4);
    EXPECT_EQ((*window->loads()[0].turns)[2], d.coils[2].turns - 1);
    EXPECT_EQ(window->loads()[1].turns, loadsBefore[1].turns);  // 1 turn still fits
    WAIT_UNTIL(window->upToDate(), 10000);
    for (int r = 0; r < 2; ++r) {
        ASSERT_TRUE(window->model().row(r).analysis.has_value());
        EXPECT_NE(window->model().row(r).analysis->error, RowError::SwitchPosition) << r;
    }
    window->undoStack().undo();
    EXPECT_EQ(window->loads(), loadsBefore);
    EXPECT_EQ(entries.texts, textsBefore);
}

TEST_F(DesignSearch, ApplyWritesTheWindingAndTheTapsAsOneStep) {
    searchToTheEnd();
    ASSERT_TRUE(pane().finished());
    // A design whose rows use more than one switch position, if any.
    int chosen = 0;
    for (int k = 0; k < static_cast<int>(pane().designs().size()); ++k)
        if (pane().designs()[static_cast<std::size_t>(k)].switchPositions > 1) chosen = k;
    pane().selectDesign(chosen);
    const SearchDesign design = pane().designs()[static_cast<std::size_t>(chosen)];
    const EntryTexts textsBefore = entries.texts;
    const std::vector<LoadSpec> loadsBefore = window->loads();
    const int steps = window->undoStack().index();
    QTest::mouseClick(pane().applyButton(), Qt::LeftButton);
    EXPECT_EQ(window->undoStack().index(), steps + 1);
    for (std::size_t k = 0; k < 5; ++k) {
        const EntrySpec& turns = *entryNamed("turnsL" + std::to_string(k + 1));
        EXPECT_EQ(entries.texts[static_cast<std::size_t>(turns.edit)],
                  entryText(design.winding.coils[k].turns).toStdString())
            << k;
    }
    DesignDocument document = smallDocument();
    document.loads = loadsBefore;
    EXPECT_EQ(window->loads(), documentFor(document, design).loads);
    for (std::size_t r = 0; r < design.rows.size(); ++r)
        EXPECT_EQ(window->loads()[r].turns.has_value(), design.rows[r].tapped) << r;
    window->undoStack().undo();
    EXPECT_EQ(entries.texts, textsBefore);
    EXPECT_EQ(window->loads(), loadsBefore);
}

TEST_F(DesignSearch, SpaceEditsAreUndoableAndGoIntoTheDesign) {
    // The document's space shows in the boxes and comes back out.
    auto* from4 = pane().findChild<QDoubleSpinBox*>(QStringLiteral("searchFrom4"));
    auto* tapped2 = pane().findChild<QCheckBox*>(QStringLiteral("searchTapped2"));
    ASSERT_TRUE(from4 && tapped2);
    EXPECT_EQ(from4->value(), 2.0);
    EXPECT_EQ(session.searchSpace(), smallSpace());
    EXPECT_FALSE(session.modified());

    const int steps = window->undoStack().index();
    from4->setValue(3.0);
    tapped2->setChecked(true);
    EXPECT_EQ(window->undoStack().index(), steps + 2);
    ASSERT_TRUE(session.searchSpace().has_value());
    EXPECT_EQ(session.searchSpace()->coils[3].from, 3.0);
    EXPECT_TRUE(session.searchSpace()->coils[1].tapped);
    EXPECT_TRUE(session.modified());
    window->undoStack().undo();
    EXPECT_FALSE(tapped2->isChecked());
    window->undoStack().undo();
    EXPECT_EQ(from4->value(), 2.0);
    EXPECT_EQ(session.searchSpace(), smallSpace());
    EXPECT_FALSE(session.modified());

    // A document without a space shows the default one, and keeps none.
    session.replaceDocument(smallDocument());
    EXPECT_EQ(pane().space(), defaultSearchSpace(entriesDesign()));
    EXPECT_FALSE(session.searchSpace().has_value());
}

TEST_F(DesignSearch, TheTurnsColumnTakesAGoodSwitchPositionAndRefusesOthers) {
    // The winding is 4 3 7 4 0.
    struct Case {
        const char* text;
        std::optional<std::array<double, 5>> turns;  // what the row holds after
        bool taken;
    };
    const std::array<double, 5> tap{4, 3, 5, 2, 0};
    for (const Case& c :
         {Case{"4 3 5 2 0", tap, true},
          Case{"  4 3 5,5 2.5 0 ", std::array<double, 5>{4, 3, 5.5, 2.5, 0}, true},
          Case{"", std::nullopt, true}, Case{"4 3 x 2 0", tap, false}, Case{"4 3 7", tap, false},
          Case{"4 3 5 2 0 1", tap, false}, Case{"4 3 -1 2 0", tap, false},
          Case{"5 3 7 2 0", tap, false}, Case{"4 3 7 4.5 0", tap, false}}) {
        // Each case starts from the row at the tap 4 3 5 2 0.
        LoadSpec start = window->model().row(1).load;
        start.turns = tap;
        session.setLoad(1, start);
        const int steps = window->undoStack().index();
        QSignalSpy refused(&window->model(), &LoadTableModel::editRefused);
        window->model().setData(window->model().index(1, Column::Turns),
                                QString::fromLatin1(c.text), Qt::EditRole);
        EXPECT_EQ(window->model().row(1).load.turns, c.turns) << c.text;
        EXPECT_EQ(refused.count(), c.taken ? 0 : 1) << c.text;
        const bool changed = c.turns != std::optional<std::array<double, 5>>(tap);
        EXPECT_EQ(window->undoStack().index(), steps + (changed ? 1 : 0)) << c.text;
        if (changed) {
            window->undoStack().undo();
            EXPECT_EQ(window->model().row(1).load.turns, tap) << c.text;
        }
    }
    LoadSpec tapped = window->model().row(1).load;
    tapped.turns = tap;
    session.setLoad(1, tapped);
    EXPECT_EQ(window->model().index(1, Column::Turns).data().toString(),
              QStringLiteral("4 3 5 2 0"));
    EXPECT_TRUE(window->model().flags(window->model().index(1, Column::Turns)) &
                Qt::ItemIsEditable);
}

// A row on the whole winding is named so in its cell (its editor starts
// empty, the same position); the copy and the export give the turns in
// circuit of every row, as `tuner --table` does.
TEST_F(DesignSearch, TheTurnsColumnNamesTheWholeWindingAndCopiesTheTurnsInCircuit) {
    LoadSpec whole = window->model().row(0).load;
    whole.turns.reset();
    session.setLoad(0, whole);
    LoadSpec tapped = window->model().row(1).load;
    tapped.turns = std::array<double, 5>{4, 3, 5, 2, 0};
    session.setLoad(1, tapped);
    const QModelIndex cell = window->model().index(0, Column::Turns);
    EXPECT_EQ(cell.data(Qt::DisplayRole).toString(),
              QStringLiteral("toata infasurarea, fara priza"));
    EXPECT_EQ(cell.data(Qt::EditRole).toString(), QString());
    for (const char separator : {',', '\t'}) {
        const QStringList lines =
            QString::fromStdString(window->model().tableText(separator)).split(QLatin1Char('\n'));
        const QStringList header = lines[0].split(QLatin1Char(separator));
        const qsizetype turns = header.indexOf(QStringLiteral("turns"));
        ASSERT_GE(turns, 0);
        EXPECT_EQ(lines[1].split(QLatin1Char(separator))[turns], QStringLiteral("4 3 7 4 0"));
        EXPECT_EQ(lines[2].split(QLatin1Char(separator))[turns], QStringLiteral("4 3 5 2 0"));
    }
}

}  // namespace
}  // namespace tuner::test
