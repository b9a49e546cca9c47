// The "Analiza pe benzi" window over the main window: opened with Ctrl+B, a
// row edited through the table shows new figures, "Aplica" fills the main
// window's entries and draws, the band's numbers are the main window's, and
// bad pastes and files change nothing. Also its SWR chart, its export, its
// coverage map and link suggestion, and a test double behind the entry
// interface.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QUndoStack>
#include <cstdlib>

#include "app/bands/coverage_pane.h"
#include "app/bands/link_suggestion.h"
#include "app/bands/load_table_model.h"
#include "app/bands/smith_chart.h"
#include "app/bands/swr_chart.h"
#include "app/bands/workbench_window.h"
#include "app/files/entry_source.h"
#include "app/support/translations.h"
#include "entry/entry.h"
#include "loads/cables.h"
#include "loads/table.h"
#include "match/match.h"
#include "report/match_report.h"
#include "tests/ui/fake_entries.h"
#include "tests/ui/window_support.h"

namespace tuner::test {
namespace {

using Column = LoadTableModel::Column;

class Workbench : public WindowTest {
  protected:
    WorkbenchWindow* open() {
        QTest::keyClick(form.get(), Qt::Key_B, Qt::ControlModifier);
        auto* w = form->findChild<WorkbenchWindow*>();
        if (w == nullptr) {
            ADD_FAILURE() << "Ctrl+B opened no workbench";
            return nullptr;
        }
        w->setMessageReporter([this](const QString&, const QString& text) { messages << text; });
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        settle(w);
        return w;
    }
    static void settle(WorkbenchWindow* w) { WAIT_UNTIL(w->upToDate(), 10000); }
    static void settleLink(WorkbenchWindow* w) { WAIT_UNTIL(w->linkTurnsUpToDate(), 20000); }
    // The map of the present design at `frequencyMhz`, once computed.
    static void settleMap(WorkbenchWindow* w, double frequencyMhz) {
        WAIT_UNTIL(!w->coverage().busy() && w->coverage().map() != nullptr &&
                       w->coverage().map()->frequencyMhz == frequencyMhz,
                   20000);
    }
    static QString cell(WorkbenchWindow* w, int row, int column) {
        return w->model().index(row, column).data().toString();
    }
    // Types into a cell as a user does: select it, start editing, type, Enter.
    static void type(WorkbenchWindow* w, int row, int column, const QString& text) {
        QTableView& view = w->table();
        const QModelIndex index = w->model().index(row, column);
        view.setCurrentIndex(index);
        view.edit(index);
        auto* editor = view.viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The view takes the text on its next pass of the event loop.
        WAIT_UNTIL(!view.viewport()->findChild<QLineEdit*>() ||
                       !view.viewport()->findChild<QLineEdit*>()->isVisible(),
                   2000);
    }

    QStringList messages;
};

TEST_F(Workbench, OpensOnCtrlBWithTheNineBands) {
    WorkbenchWindow* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Analiza pe benzi"));
    EXPECT_TRUE(w->isWindow());
    ASSERT_EQ(w->model().rowCount(), 9);
    const std::vector<LoadSpec> bands = defaultLoads(defaultDesign());
    for (int r = 0; r < 9; ++r) {
        EXPECT_EQ(w->model().row(r).load, bands[static_cast<std::size_t>(r)]);
        EXPECT_FALSE(cell(w, r, Column::C1).isEmpty());
    }
    // A second Ctrl+B raises the same window.
    QTest::keyClick(form.get(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(form->findChildren<WorkbenchWindow*>().size(), 1);
}

TEST_F(Workbench, EditingARowsResistanceChangesItsFigures) {
    WorkbenchWindow* w = open();
    ASSERT_NE(w, nullptr);
    const int row = 4;  // 20 m
    const QString c1Before = cell(w, row, Column::C1);
    const QString swrBefore = cell(w, row, Column::Swr);
    // At the edit the row is stale, greyed, until its figures arrive.
    bool staleAtEdit = false;
    QObject::connect(&w->model(), &LoadTableModel::loadsEdited, w, [&] {
        staleAtEdit = w->model().row(row).stale &&
                      w->model().index(row, Column::C1).data(Qt::ForegroundRole).isValid();
    });
    type(w, row, Column::AntennaR, QStringLiteral("50"));
    EXPECT_EQ(w->model().row(row).load.antennaR, 50.0);
    EXPECT_TRUE(staleAtEdit);
    settle(w);
    EXPECT_NE(cell(w, row, Column::C1), c1Before);
    EXPECT_NE(cell(w, row, Column::Swr) + cell(w, row, Column::C1), swrBefore + c1Before);
    // The figures are those of one analysis of that load.
    LoadSpec l = defaultLoads(defaultDesign())[row];
    l.antennaR = 50;
    const RowFigures f = figuresAt(analyzeRow(defaultDesign(), l), 100);
    EXPECT_EQ(cell(w, row, Column::C1), QString::number(f.c1Pf, 'f', 2));
    // Other rows were not recalculated and kept their figures.
    EXPECT_EQ(w->model().row(0).analysis->match->c1,
              analyzeRow(defaultDesign(), defaultLoads(defaultDesign())[0]).match->c1);
    // A bad value is refused with a reason; the row keeps its load, and the
    // text stays in its editor until Escape.
    QTableView& view = w->table();
    view.setCurrentIndex(w->model().index(row, Column::Frequency));
    view.edit(view.currentIndex());
    auto* editor = view.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("abc"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->text(), QStringLiteral("abc"));
    EXPECT_EQ(w->model().row(row).load.frequencyMhz, l.frequencyMhz);
    EXPECT_TRUE(w->statusText().contains(QStringLiteral("abc")));
    QTest::keyClick(editor, Qt::Key_Escape);
    WAIT_UNTIL(!view.viewport()->findChild<QLineEdit*>() ||
                   !view.viewport()->findChild<QLineEdit*>()->isVisible(),
               2000);
    EXPECT_EQ(w->model().row(row).load.frequencyMhz, l.frequencyMhz);
}

TEST_F(Workbench, AplicaFillsTheMainWindowsEntriesAndDraws) {
    WorkbenchWindow* w = open();
    ASSERT_NE(w, nullptr);
    const int row = 2;  // 40 m, through 30 m of RG-213
    w->model().setData(w->model().index(row, Column::Cable), QStringLiteral("RG-213"),
                       Qt::EditRole);
    type(w, row, Column::LineLength, QStringLiteral("30"));
    settle(w);
    const std::complex<double> atTuner = w->model().row(row).analysis->atTuner;
    w->table().selectRow(row);
    const QImage before = plot();
    const QString frequencyBefore = entry(7);
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("apply")), Qt::LeftButton);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral("; ")).toStdString();
    // The run normalised the written values, as it does typed ones.
    EXPECT_EQ(entry(7), QString::fromStdString(conversie("7.1")));
    EXPECT_EQ(entry(12),
              QString::fromStdString(conversie(entryText(atTuner.real()).toStdString())));
    EXPECT_EQ(entry(13),
              QString::fromStdString(conversie(entryText(atTuner.imag()).toStdString())));
    EXPECT_EQ(form->calcState().freq, 7.1e6);
    EXPECT_NE(plot(), before);  // the plot shows that row
    EXPECT_GT(countPixels(surface(), kFrame, isInk), 100);
    // The entries changed, so the workbench follows them (its rows keep their own loads).
    settle(w);
    EXPECT_EQ(w->model().row(row).load.frequencyMhz, 7.1);
    // Undone, the entries take their former texts and the run follows.
    w->undoStack().undo();
    EXPECT_EQ(entry(7), QString::fromStdString(conversie(frequencyBefore.toStdString())));
    EXPECT_EQ(form->calcState().freq, defaultDesign().frequencyMhz * 1e6);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral("; ")).toStdString();
    settle(w);
}

TEST_F(Workbench, ARowOfTheMainWindowsLoadShowsTheBandsNumbers) {
    WorkbenchWindow* w = open();
    ASSERT_NE(w, nullptr);
    LoadSpec same;
    same.name = "band";
    same.frequencyMhz = 14.25;
    same.antennaR = 200;
    same.antennaX = 0;
    w->session().insertLoads(0, {same});
    settle(w);
    pressStart();
    ASSERT_TRUE(errors.isEmpty());
    const TMatch m = findMatch(form->calcState());
    const TStress s = tunerStress(form->calcState(), m.c1, m.c2);
    const RowFigures f = *w->model().figures(0);
    EXPECT_EQ(f.c1Pf, m.c1 * 1e12);
    EXPECT_EQ(f.c2Pf, m.c2 * 1e12);
    EXPECT_EQ(f.swr, m.swr);
    EXPECT_EQ(f.efficiencyPct, s.efficiencyRf);
    EXPECT_EQ(f.efficiencyDcPct, s.efficiencyDc);
    EXPECT_EQ(f.peakVolts, s.peakVolts);
    EXPECT_EQ(cell(w, 0, Column::C1), QString::number(m.c1 * 1e12, 'f', 2));
}

// The main window's band states its figures at the band analysis's power:
// a new power writes the band again at once, and an undo takes it back.
TEST_F(Workbench, TheMatchingBandStatesTheDesignsPower) {
    const QRect band(640, 50, 370, 50);
    pressStart();
    ASSERT_TRUE(errors.isEmpty());
    const QImage at100 = region(surface(), band);
    WorkbenchWindow* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(region(surface(), band), at100);  // 100 W: nothing to write again
    w->findChild<QDoubleSpinBox*>(QStringLiteral("power"))->setValue(400);
    const QImage at400 = region(surface(), band);
    EXPECT_NE(at400, at100);
    // It is the band at 400 W: drawing that again changes no pixel.
    const TMatch m = findMatch(form->calcState());
    const TStress s = tunerStress(form->calcState(), m.c1, m.c2);
    drawMatchReport(form->canvas(), m, &s, 400);
    EXPECT_EQ(region(surface(), band), at400);
    w->undoStack().undo();
    EXPECT_EQ(region(surface(), band), at100);
    // A run keeps the power.
    w->undoStack().redo();
    pressStart();
    EXPECT_EQ(region(surface(), band), at400);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral("; ")).toStdString();
}

TEST_F(Workbench, PowerAndRatingsFollowWithoutANewAnalysis) {
    WorkbenchWindow* w = open();
    ASSERT_NE(w, nullptr);
    const double v100 = w->model().figures(4)->peakVolts[0];
    w->findChild<QDoubleSpinBox*>(QStringLiteral("power"))->setValue(400);
    EXPECT_TRUE(w->upToDate());
    EXPECT_DOUBLE_EQ(w->model().figures(4)->peakVolts[0], 2 * v100);
    w->findChild<QDoubleSpinBox*>(QStringLiteral("c1Volts"))->setValue(v100);
    w->findChild<QCheckBox*>(QStringLiteral("rateC1"))->setChecked(true);
    EXPECT_TRUE(cell(w, 4, Column::Over).contains(QStringLiteral("C1")));
    EXPECT_TRUE(w->model().index(4, Column::VoltsC1).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(w->powerW(), 400);
}

// The SWR target judges every row as the figures are shown, without a new
// analysis; it is undone like any change and goes into the design file.
TEST_F(Workbench, TheSwrTargetJudgesEveryRow) {
    WorkbenchWindow* w = open();
    ASSERT_NE(w, nullptr);
    auto* target = w->findChild<QDoubleSpinBox*>(QStringLiteral("swrTarget"));
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->value(), kDefaultSwrTarget);
    auto matchedAt = [&](double swr) {
        int count = 0;
        for (int r = 0; r < w->model().rowCount(); ++r) {
            const auto f = w->model().figures(r);
            EXPECT_TRUE(f.has_value());
            EXPECT_EQ(cell(w, r, Column::Matched), f->swr <= swr ? "da" : "nu") << r;
            count += f->swr <= swr ? 1 : 0;
        }
        return count;
    };
    const int at15 = matchedAt(1.5);
    target->setValue(3.0);
    EXPECT_TRUE(w->upToDate());
    EXPECT_GE(matchedAt(3.0), at15);
    EXPECT_EQ(w->session().document().swrTarget, 3.0);
    EXPECT_TRUE(w->session().modified());
    w->undoStack().undo();
    EXPECT_EQ(target->value(), kDefaultSwrTarget);
    EXPECT_EQ(matchedAt(1.5), at15);
    EXPECT_FALSE(w->session().modified());
}

TEST_F(Workbench, BadPastesAndFilesChangeNothing) {
    WorkbenchWindow* w = open();
    ASSERT_NE(w, nullptr);
    const std::vector<LoadSpec> before = w->loads();
    QApplication::clipboard()->setText(QStringLiteral("a\t7\t50\t0\nb\t7\tfifty\t0\n"));
    w->pasteRows();
    EXPECT_EQ(w->loads(), before);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("linia 2"))) << messages[0].toStdString();

    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("bad.s1p"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("# MHz S XY R 50\n7 0 0\n");
    f.close();
    EXPECT_FALSE(w->importFrom(bad));
    EXPECT_FALSE(w->importFrom(dir.filePath(QStringLiteral("missing.csv"))));
    EXPECT_EQ(w->loads(), before);
    ASSERT_EQ(messages.size(), 3);
    EXPECT_TRUE(messages[1].startsWith(QStringLiteral("bad.s1p: linia 1")));
    EXPECT_TRUE(messages[2].startsWith(QStringLiteral("missing.csv")));

    // A good paste and a good file add their rows.
    QApplication::clipboard()->setText(QStringLiteral("vertical\t28.5\t36\t-12\n"));
    w->table().selectRow(8);
    w->pasteRows();
    ASSERT_EQ(w->model().rowCount(), 10);
    EXPECT_EQ(w->model().row(9).load.name, "vertical");
    const QString good = dir.filePath(QStringLiteral("aa.s1p"));
    QFile g(good);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write("# MHz S RI R 50\n7.0 0.4 0.2\n7.2 0 0\n");
    g.close();
    EXPECT_TRUE(w->importFrom(good));
    ASSERT_EQ(w->model().rowCount(), 12);
    EXPECT_EQ(w->model().row(10).load.name, "aa 7 MHz");
    settle(w);
}

TEST_F(Workbench, RowsAreAddedDuplicatedMovedAndRemoved) {
    WorkbenchWindow* w = open();
    ASSERT_NE(w, nullptr);
    w->table().selectRow(0);
    w->duplicateRow();
    ASSERT_EQ(w->model().rowCount(), 10);
    EXPECT_EQ(w->model().row(1).load, w->model().row(0).load);
    w->moveDown();  // the copy goes below 80 m
    EXPECT_EQ(w->model().row(2).load.name, "160 m");
    EXPECT_EQ(w->model().row(1).load.name, "80 m");
    w->moveUp();
    EXPECT_EQ(w->model().row(1).load.name, "160 m");
    w->removeRows();
    EXPECT_EQ(w->model().rowCount(), 9);
    w->addRow();
    EXPECT_EQ(w->model().rowCount(), 10);
    settle(w);
}

TEST_F(Workbench, ChartAndExport) {
    WorkbenchWindow* w = open();
    ASSERT_NE(w, nullptr);
    w->table().selectRow(4);
    const SwrChart& chart = w->chart();
    ASSERT_TRUE(chart.curve().ok);
    EXPECT_EQ(chart.curve().points[chart.curve().points.size() / 2].frequencyMhz, 14.175);
    EXPECT_TRUE(chart.bandwidthText().contains(QStringLiteral("kHz")));
    EXPECT_TRUE(chart.readoutAt(chart.width() / 2).startsWith(QStringLiteral("f = ")));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bands.csv"));
    ASSERT_TRUE(w->exportCsvTo(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines =
        QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 10);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral(
        "name,frequency_mhz,r_ohm,x_ohm,matched,c1_pf,c2_pf,swr,limit,efficiency_pct,loss_w,")));
    EXPECT_TRUE(lines[5].startsWith(QStringLiteral("20 m,14.175,200,0,")));
}

// Pixels of the map's shading: strongly coloured, unlike the grid's greys.
bool isShading(QRgb pixel) {
    const QColor c(pixel);
    return c.saturation() > 120 && c.value() > 100;
}

TEST_F(Workbench, TheCoverageTabMapsTheDesignAtTheSelectedRowsFrequency) {
    WorkbenchWindow* w = open();
    ASSERT_NE(w, nullptr);
    w->table().clearSelection();
    w->table().selectRow(4);  // 20 m
    w->showCoverage();
    EXPECT_EQ(w->tabs().tabText(w->tabs().currentIndex()), QStringLiteral("Harta de acoperire"));
    settleMap(w, 14.175);
    EXPECT_EQ(w->coverage().design(), defaultDesign());
    EXPECT_GT(w->coverage().map()->matchedCount, 100);
    // The table's one load at that frequency is marked.
    {
        const std::vector<SmithLoadPoint>& marked = w->coverage().chart()->loadPoints();
        ASSERT_EQ(marked.size(), 1u);
        EXPECT_EQ(marked[0].name, QStringLiteral("20 m"));
        EXPECT_EQ(marked[0].impedance, std::complex<double>(200, 0));
    }
    EXPECT_GT(countDevicePixels(w->coverage().chart()->grab().toImage(), isShading), 5000);
    // The guide's picture of the window, where asked for.
    if (const char* dir = std::getenv("TUNER_SCREENSHOT_DIR")) {
        w->resize(1100, 840);  // as it opens on a screen of 1080 lines
        settleLink(w);
        QTest::qWait(100);  // the new size laid out
        EXPECT_TRUE(w->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/workbench.png")));
    }

    // Another row: the map goes to its frequency, and a load behind a line is
    // marked where the tuner sees it.
    const int row = 2;  // 40 m, through 30 m of RG-213
    w->model().setData(w->model().index(row, Column::Cable), QStringLiteral("RG-213"),
                       Qt::EditRole);
    type(w, row, Column::LineLength, QStringLiteral("30"));
    w->showCoverage();  // typing went through the table
    w->table().selectRow(row);
    settle(w);
    settleMap(w, 7.1);
    {
        const std::vector<SmithLoadPoint>& marked = w->coverage().chart()->loadPoints();
        ASSERT_EQ(marked.size(), 1u);
        const std::complex<double> atTuner = w->model().row(row).analysis->atTuner;
        EXPECT_NE(atTuner, std::complex<double>(200, 0));
        EXPECT_EQ(marked[0].impedance, atTuner);
    }

    // A typed frequency holds while the row stays; none of the loads is at it.
    auto* frequency = w->findChild<QDoubleSpinBox*>(QStringLiteral("mapFrequency"));
    ASSERT_NE(frequency, nullptr);
    EXPECT_DOUBLE_EQ(frequency->value(), 7.1);
    frequency->setValue(21.0);
    settleMap(w, 21.0);
    EXPECT_TRUE(w->coverage().chart()->loadPoints().empty());

    // A change of the main window's entries gives the map of the new design,
    // still at the typed frequency.
    const int before = w->coverage().map()->matchedCount;
    setEntry(4, QStringLiteral("2"));  // two turns on the link
    WAIT_UNTIL(w->coverage().design() != defaultDesign(), 5000);
    settleMap(w, 21.0);
    EXPECT_EQ(w->coverage().design().coils[3].turns, 2.0);
    EXPECT_NE(w->coverage().map()->matchedCount, before);
    settle(w);
}

TEST_F(Workbench, TheLinkBarSuggestsN4ForTheRowsAndAplicaN4RunsIt) {
    WorkbenchWindow* w = open();
    ASSERT_NE(w, nullptr);
    settleLink(w);
    std::vector<LinkLoad> loads;
    for (const LoadSpec& l : defaultLoads(defaultDesign()))
        loads.push_back({l.frequencyMhz, l.antennaR, l.antennaX});
    const LinkSuggestion want = suggestLinkTurns(defaultDesign(), loads);
    ASSERT_GT(want.bestN4, 0);
    ASSERT_NE(want.bestN4, defaultDesign().coils[3].turns);  // else the press shows nothing
    EXPECT_EQ(w->linkBar().text(), QStringLiteral("Legatura: n4 = %1 adapteaza %2 din 9 antene")
                                       .arg(want.bestN4)
                                       .arg(want.bestAntennas));
    // Each row's own matching n4, and in the export.
    for (int r = 0; r < 9; ++r)
        EXPECT_EQ(cell(w, r, Column::LinkTurns),
                  QString::fromStdString(linkTurnsText(want.rows[static_cast<std::size_t>(r)])))
            << "row " << r;
    w->copyTable();
    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    const qsizetype linkColumn =
        lines[0].split(QLatin1Char('\t')).indexOf(QStringLiteral("link_turns"));
    ASSERT_GT(linkColumn, 0);
    EXPECT_EQ(lines[5].split(QLatin1Char('\t'))[linkColumn], cell(w, 4, Column::LinkTurns));

    // "Aplica n4" writes the turns into Edit4 and runs there.
    auto* apply = w->linkBar().findChild<QPushButton*>();
    ASSERT_NE(apply, nullptr);
    ASSERT_TRUE(apply->isEnabled());
    const QImage before = plot();
    QTest::mouseClick(apply, Qt::LeftButton);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(entry(4), QString::fromStdString(conversie(std::to_string(want.bestN4))));
    EXPECT_NE(plot(), before);
    EXPECT_GT(countPixels(surface(), kFrame, isInk), 100);
    // The workbench follows: with that link its rows match as the
    // suggestion said, and the suggestion is the same.
    settle(w);
    settleLink(w);
    int matched = 0;
    for (int r = 0; r < 9; ++r) matched += w->model().figures(r)->matched ? 1 : 0;
    EXPECT_EQ(matched, want.bestCount);
    EXPECT_EQ(w->linkBar().suggestion().bestN4, want.bestN4);
}

// Figures on their way for a load that was edited since are not taken: the
// row stays stale until the analysis of its present load arrives.
TEST(LoadTable, AnAnalysisOfAFormerLoadIsDropped) {
    LoadTableModel model;
    model.setLoads(defaultLoads(defaultDesign()));
    const std::uint64_t before = model.row(3).id;
    const RowAnalysis old = analyzeRow(defaultDesign(), model.row(3).load);
    ASSERT_TRUE(
        model.setData(model.index(3, Column::AntennaX), QStringLiteral("-25"), Qt::EditRole));
    EXPECT_FALSE(model.setAnalysis(before, old));
    EXPECT_TRUE(model.row(3).stale);
    const std::vector<RowJob> jobs = model.staleJobs();
    ASSERT_FALSE(jobs.empty());
    EXPECT_EQ(jobs.front().id, model.row(3).id);  // the edited row goes first
    EXPECT_TRUE(model.setAnalysis(model.row(3).id, analyzeRow(defaultDesign(), jobs[0].load)));
    EXPECT_FALSE(model.row(3).stale);
    // A new name changes no figure: the row keeps them.
    ASSERT_TRUE(
        model.setData(model.index(3, Column::Name), QStringLiteral("30 m dipol"), Qt::EditRole));
    EXPECT_FALSE(model.row(3).stale);
}

// The interface alone: a test double stands for the main window.
TEST(WorkbenchOnItsOwn, FollowsTheEntriesAndSaysWhenTheyCannotBeRead) {
    FakeEntries entries;
    DesignSession session{entries};
    WorkbenchWindow w(session);
    w.setMessageReporter([](const QString&, const QString&) {});
    w.show();  // the link suggestion and the map are sought while it shows
    WAIT_UNTIL(w.upToDate(), 10000);
    const double c1 = w.model().row(4).analysis->match->c1;
    entries.change(3, "9");  // L3 gains two turns: every row is analysed again
    EXPECT_FALSE(w.upToDate());
    WAIT_UNTIL(w.upToDate(), 10000);
    EXPECT_NE(w.model().row(4).analysis->match->c1, c1);
    entries.change(7, "1e400");
    WAIT_UNTIL(w.statusText().contains(QStringLiteral("nu se pot citi")), 5000);
    // Neither the link suggestion nor the map is offered for entries that
    // cannot be read.
    EXPECT_FALSE(w.linkBar().isEnabled());
    EXPECT_FALSE(w.coverage().isEnabled());
    w.table().selectRow(1);
    w.applySelected();
    ASSERT_EQ(entries.applied.size(), 1u);
    EXPECT_EQ(entries.applied[0], loadEntryChanges(3.65, 200.0, 0.0));
    entries.change(7, "14.25");
    WAIT_UNTIL(w.linkTurnsUpToDate() && w.linkBar().isEnabled(), 20000);
    ASSERT_GT(w.linkBar().suggestion().bestN4, 0);
    const int n4 = w.linkBar().suggestion().bestN4;
    QTest::mouseClick(w.linkBar().findChild<QPushButton*>(), Qt::LeftButton);
    ASSERT_EQ(entries.applied.size(), 2u);
    EXPECT_EQ(entries.applied[1], (std::vector<EntryChange>{{4, QString::number(n4)}}));
}

// A closed window keeps its rows up to date but seeks no link turns; once it
// shows, it catches up.
TEST(WorkbenchOnItsOwn, SeeksTheLinkOnlyWhileItShows) {
    FakeEntries entries;
    DesignSession session{entries};
    WorkbenchWindow w(session);
    WAIT_UNTIL(w.upToDate(), 10000);
    QTest::qWait(50);
    EXPECT_FALSE(w.linkBar().busy());
    EXPECT_EQ(w.linkBar().suggestion().bestN4, 0);
    w.show();
    WAIT_UNTIL(w.linkTurnsUpToDate() && w.linkBar().suggestion().bestN4 > 0, 20000);
    EXPECT_FALSE(w.model().row(4).linkTurns.empty());
}

TEST(WorkbenchTranslation, EnglishWhenTheSystemIsEnglish) {
    QCoreApplication* app = QCoreApplication::instance();
    EXPECT_FALSE(installTranslations(*app, QLocale(QLocale::Romanian)));
    ASSERT_TRUE(installTranslations(*app, QLocale(QLocale::English, QLocale::UnitedKingdom)));
    FakeEntries entries;
    DesignSession session{entries};
    {
        WorkbenchWindow w(session);
        w.show();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Band analysis"));
        EXPECT_EQ(w.model().headerData(LoadTableModel::Efficiency, Qt::Horizontal, Qt::DisplayRole),
                  QStringLiteral("Efficiency (%)"));
        EXPECT_EQ(w.tabs().tabText(1), QStringLiteral("Coverage map"));
        WAIT_UNTIL(w.upToDate(), 10000);
        WAIT_UNTIL(w.linkTurnsUpToDate(), 20000);
        EXPECT_TRUE(w.linkBar().text().startsWith(QStringLiteral("Link: n4 = ")))
            << w.linkBar().text().toStdString();
        w.showCoverage();
        WAIT_UNTIL(!w.coverage().busy() && w.coverage().map(), 20000);
        EXPECT_TRUE(w.coverage().findChild<QLabel*>()->text().startsWith(
            QStringLiteral("Matchable loads at 1.9 MHz")))
            << w.coverage().findChild<QLabel*>()->text().toStdString();
        const QString centre = w.coverage().chart()->readOut({0.0, 0.0});
        EXPECT_TRUE(centre.contains(QStringLiteral("efficiency")) ||
                    centre.contains(QStringLiteral("outside")))
            << centre.toStdString();
    }
    for (QTranslator* t : app->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

}  // namespace
}  // namespace tuner::test
