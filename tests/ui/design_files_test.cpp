// Design files in the window: opening one (as the command line does and
// through Ctrl+O) fills the entries and runs once; Ctrl+S saves the entries
// to the file; a bad file changes nothing and says what is wrong; the title,
// the question before changes are lost, the right-click menu and the guide.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QUndoStack>
#include <functional>

#include "app/bands/load_table_model.h"
#include "app/bands/workbench_window.h"
#include "app/support/file_saving.h"
#include "design/design_file.h"
#include "model/entries.h"
#include "tests/ui/window_support.h"

namespace tuner::test {
namespace {

class DesignWindow : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        // Clearing the recent designs first keeps files opened by an earlier test out of the
        // right-click menu, whose items TheRightClickMenuOpensOffTheControls compares exactly.
        QSettings().remove(QStringLiteral("recentDesigns"));
        // The file dialog is replaced: each request's kind is recorded in order and answerFile is
        // returned, the path argument being ignored. An empty answerFile stands for a cancelled
        // dialog, as CtrlOAsksForTheFileAndOpensIt and SavingWithoutAFileAsksForAName use it.
        files().setFileAsker([this](DesignFiles::Ask ask, const QString&) {
            asked << ask;
            return answerFile;
        });
        // The question before changes are lost is replaced too: it records the file name it names,
        // empty when no file is open as ClosingAsks expects, and returns answer, which starts as
        // Cancel.
        files().setSaveQuestion([this](const QString& name) {
            questions << name;
            return answer;
        });
        // key() clicks keys into Edit7, so the window must be active before shortcuts such as
        // Ctrl+O and Ctrl+S can reach it.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    DesignFiles& files() { return form->designFiles(); }

    // A design file in the test's folder.
    QString write(const QString& name, const DesignDocument& document) {
        const QString path = folder.filePath(name);
        // No value from saveDesignFile means the file was written; a failure is only a non-fatal
        // expectation and the path is returned either way.
        EXPECT_FALSE(saveDesignFile(path.toStdString(), document).has_value());
        return path;
    }
    // writeText writes raw bytes outside the design format, so broken, truncated or too-new files
    // can be built; the file is closed when QFile leaves scope.
    QString writeText(const QString& name, const QByteArray& text) {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }
    // other() differs from defaultDesign in frequency, antenna R and X, the first coil's turns,
    // power and one load, so the entries and the band analysis can show whether it was read. Built
    // afresh on each call, it gives equal documents to compare against.
    static DesignDocument other() {
        DesignDocument d;
        d.design = defaultDesign();
        d.design.frequencyMhz = 7.1;
        d.design.antennaR = 75;
        d.design.antennaX = -20;
        d.design.coils[0].turns = 5;
        d.powerW = 400;
        d.loads.push_back({"80 m wire", 3.65, 20, 300, std::nullopt});
        return d;
    }
    // Entries are counted from 1 to kEntryCount, the same numbering as entry(k) and the index into
    // entryTextsOf, so index 0 of the texts is never read.
    QStringList entries() const {
        QStringList out;
        for (int k = 1; k <= kEntryCount; ++k) out << entry(k);
        return out;
    }
    // Each entry is compared as text with entryTextsOf's text for the design, so formatting
    // counts, not just the numeric value.
    void expectEntriesShow(const TunerDesign& design) {
        const EntryTexts texts = entryTextsOf(design);
        for (int k = 1; k <= kEntryCount; ++k)
            EXPECT_EQ(entry(k).toStdString(), texts[static_cast<std::size_t>(k)]) << "Edit" << k;
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(control<QLineEdit>("Edit7"), k, modifiers);
    }
    // A mouse context-menu event is sent straight to the window at a point, and the menu that
    // became visible tells which one opened; nullptr means the point lies on a control that opens
    // none. Callers hide the menu before the next call, since a menu still visible would be
    // reported again.
    QMenu* menuAt(QPoint at) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, form->mapToGlobal(at));
        QApplication::sendEvent(form.get(), &event);
        if (form->plotMenu().isVisible()) return &form->plotMenu();
        if (form->windowMenu().isVisible()) return &form->windowMenu();
        return nullptr;
    }
    // The menu's items, one a line.
    static std::string texts(const QMenu& menu, int from = 0) {
        QStringList out;
        for (const QAction* a : menu.actions())
            if (!a->isSeparator()) out << a->text();
        // Separators are dropped before from is applied, so from counts items only; the plot menu
        // passes 2 to skip its two copy items.
        return out.mid(from).join(u'\n').toStdString();
    }

    // The band analysis, opened with Ctrl+B and its figures in.
    WorkbenchWindow* workbench() {
        // Ctrl+B opens the band analysis; its figures are waited for up to ten seconds, and a
        // missing window is a non-fatal failure returning nullptr, which callers assert against.
        QTest::keyClick(form.get(), Qt::Key_B, Qt::ControlModifier);
        auto* w = form->findChild<WorkbenchWindow*>();
        if (w == nullptr) {
            ADD_FAILURE() << "Ctrl+B opened no band analysis";
            return nullptr;
        }
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        EXPECT_TRUE(QTest::qWaitFor([w] { return w->upToDate(); }, 10000));
        return w;
    }

    QTemporaryDir folder;
    QString answerFile;  // what the file dialog answers
    DesignFiles::Answer answer = DesignFiles::Answer::Cancel;
    QList<DesignFiles::Ask> asked;
    QStringList questions;
};

TEST_F(DesignWindow, OpeningAFileFillsTheEntriesAndRunsOnce) {
    const QString path = write(QStringLiteral("forty.tuner"), other());
    // As the command line opens it.
    ASSERT_TRUE(files().open(path));
    // open returns true on success; the title carries the file name with the [*] placeholder,
    // which Qt hides while the window is unmodified.
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    expectEntriesShow(other().design);
    // The frequency entry of 7.1 MHz reaches the run as 7.1e6 Hz, so the run came after the
    // entries were filled.
    EXPECT_NEAR(form->calcState().freq, 7.1e6, 1e-3);  // the run read the entries
    EXPECT_NE(form->viewState().quantity, '\0');
    EXPECT_GT(countPixels(plot(), QRect(QPoint(0, 0), kFrame.size()), isInk), 1000);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("forty.tuner[*] - Form1"));
    EXPECT_FALSE(form->isWindowModified());
    EXPECT_EQ(files().currentFile(), QFileInfo(path).absoluteFilePath());
}

TEST_F(DesignWindow, CtrlOAsksForTheFileAndOpensIt) {
    answerFile = write(QStringLiteral("asked.tuner"), other());
    key(Qt::Key_O, Qt::ControlModifier);
    // asked holds exactly one Open request: with nothing changed, no question came before the
    // dialog.
    ASSERT_EQ(asked, QList<DesignFiles::Ask>{DesignFiles::Ask::Open});
    EXPECT_TRUE(errors.isEmpty());
    expectEntriesShow(other().design);
    EXPECT_NEAR(form->calcState().freq, 7.1e6, 1e-3);

    // Cancelled: nothing changes.
    answerFile.clear();
    setEntry(12, QStringLiteral("100"));
    // Discard lets the question pass so the dialog is reached; answerFile is empty, so the dialog
    // counts as cancelled and entry 12 keeps the typed 100.
    answer = DesignFiles::Answer::Discard;
    key(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(questions.size(), 1);  // the changed entry was asked about first
    EXPECT_EQ(entry(12), QStringLiteral("100"));
}

TEST_F(DesignWindow, CtrlSSavesTheEntriesToTheOpenFile) {
    const QString path = write(QStringLiteral("saved.tuner"), other());
    ASSERT_TRUE(files().open(path));
    setEntry(7, QStringLiteral("10.5"));
    setEntry(13, QStringLiteral("-35.5"));
    EXPECT_TRUE(form->isWindowModified());

    // With a file open Ctrl+S writes to it directly; the coil turns and the load list come from
    // the opened document, since the typed entries changed only frequency and antenna X.
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(asked.isEmpty());  // the open file, without asking
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_FALSE(form->isWindowModified());
    const DesignRead read = readDesignFile(path.toStdString());
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.document->design.frequencyMhz, 10.5);
    EXPECT_EQ(read.document->design.antennaX, -35.5);
    EXPECT_EQ(read.document->design.coils[0].turns, 5);
    // The workbench's part of the file stays.
    EXPECT_EQ(read.document->powerW, 400);
    EXPECT_EQ(read.document->loads, other().loads);
    // The entries are left as typed.
    EXPECT_EQ(entry(7), QStringLiteral("10.5"));

    // What is saved is what a run reads: two decimals.
    setEntry(7, QStringLiteral("10.125"));
    // 10.125 typed is saved as 10.13, the two-decimal value a run reads, while the entry keeps the
    // typed text.
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(readDesignFile(path.toStdString()).document->design.frequencyMhz, 10.13);
}

TEST_F(DesignWindow, SavingWithoutAFileAsksForAName) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Form1"));
    answerFile.clear();
    // Without a file Ctrl+S asks for a name; the empty answer is a cancel, so nothing is written
    // to the folder.
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(asked, QList<DesignFiles::Ask>{DesignFiles::Ask::Save});
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList());

    answerFile = folder.filePath(QStringLiteral("new"));  // the suffix is added
    // Ctrl+Shift+S asks again; the answer "new" gains the .tuner suffix, and the untouched window
    // saves exactly defaultDesign.
    key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(asked.size(), 2);
    const DesignRead read =
        readDesignFile(folder.filePath(QStringLiteral("new.tuner")).toStdString());
    ASSERT_TRUE(read.ok()) << englishText(read.message);
    EXPECT_EQ(read.document->design, defaultDesign());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("new.tuner[*] - Form1"));
}

// A bad file leaves the entries and the drawing as they were and says what
// is wrong, naming the file.
TEST_F(DesignWindow, ABadFileChangesNothingAndSaysWhy) {
    // pressStart gives a drawing, and the surface copy taken before lets each bad open be checked
    // for leaving the entries, the drawing and the title as they were.
    pressStart();
    setEntry(7, QStringLiteral("21.2"));
    const QStringList before = entries();
    const QImage drawing = surface().copy();
    // Each case pairs a file's text with a fragment its error must hold; the short case takes a
    // valid file written from other() and cuts the list [50, 1000] to [50].
    const struct {
        const char* name;
        QByteArray text;
        const char* says;
    } cases[] = {
        {"syntax.tuner", "{\n  \"antenna-tuner\": 1,\n  x\n}", "linia 3, coloana 3"},
        {"missing.tuner", "{\"antenna-tuner\": 1}", "\"coils\""},
        {"newer.tuner", "{\"antenna-tuner\": 3}", "versiunea 3"},
        {"short.tuner", QByteArray(writeDesign(other()).c_str()).replace("[50, 1000]", "[50]"),
         "\"c1_pf\" trebuie sa fie o lista de 2 numere, nu 1 valori"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // errors is emptied per case so that exactly one message per failed open is counted.
        errors.clear();
        EXPECT_FALSE(files().open(writeText(QString::fromLatin1(c.name), c.text)));
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains(QString::fromLatin1(c.name))) << errors[0].toStdString();
        EXPECT_TRUE(errors[0].contains(QString::fromUtf8(c.says))) << errors[0].toStdString();
        EXPECT_EQ(entries(), before);
        EXPECT_EQ(surface(), drawing);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Form1"));
    }
    errors.clear();
    // A path never written fails the same way, its single message naming the file.
    EXPECT_FALSE(files().open(folder.filePath(QStringLiteral("none.tuner"))));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("none.tuner")));
}

TEST_F(DesignWindow, ClosingWithChangesAsks) {
    // Without a file closing asks nothing.
    setEntry(7, QStringLiteral("3.5"));
    // With no file open a changed entry closes without a question; show() follows each close that
    // succeeded so the next step has a window.
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(questions.isEmpty());
    form->show();

    const QString path = write(QStringLiteral("closing.tuner"), other());
    ASSERT_TRUE(files().open(path));
    EXPECT_TRUE(form->close());  // unchanged
    EXPECT_TRUE(questions.isEmpty());
    form->show();

    setEntry(7, QStringLiteral("3.5"));
    answer = DesignFiles::Answer::Cancel;
    // Cancel keeps the window: close returns false and the question names the open file.
    EXPECT_FALSE(form->close());
    EXPECT_EQ(questions, QStringList{QStringLiteral("closing.tuner")});
    EXPECT_TRUE(form->isVisible());

    answer = DesignFiles::Answer::Save;
    EXPECT_TRUE(form->close());
    // Save writes the changed entry into the file before the window closes.
    EXPECT_EQ(readDesignFile(path.toStdString()).document->design.frequencyMhz, 3.5);

    // Typing the file's text back is no change.
    form->show();
    // The mark is judged against the file's content, not by counting edits: after the save above
    // the file holds 3.5, so passing through 7 and the old text and ending at 3.5 leaves the
    // window unmodified.
    setEntry(7, QStringLiteral("7"));
    setEntry(7, QString::fromStdString(entryTextsOf(other().design)[7]));
    setEntry(7, QStringLiteral("3.5"));
    EXPECT_FALSE(form->isWindowModified());
}

// A change of the band analysis's table, power or ratings is asked about
// before closing, with a file open or none; undone, there is nothing to ask.
struct BandChange {
    const char* name;
    // make applies one change to the open band analysis; name becomes part of the test name and of
    // what PrintTo shows.
    std::function<void(WorkbenchWindow&)> make;
};

// Lets gtest print the parameter by its name.
void PrintTo(const BandChange& c, std::ostream* os) {
    *os << c.name;
}

class ClosingAsks : public DesignWindow,
                    public ::testing::WithParamInterface<std::tuple<BandChange, bool>> {};

TEST_P(ClosingAsks, AfterAChangeOfTheBandAnalysis) {
    const auto& [change, withFile] = GetParam();
    QString path;
    if (withFile) {
        path = write(QStringLiteral("closing.tuner"), other());
        ASSERT_TRUE(files().open(path));
    }
    WorkbenchWindow* w = workbench();
    ASSERT_NE(w, nullptr);
    // The band analysis open but unchanged asks nothing on closing.
    EXPECT_TRUE(form->close());  // nothing changed yet
    EXPECT_TRUE(questions.isEmpty());
    form->show();

    change.make(*w);
    answer = DesignFiles::Answer::Cancel;
    EXPECT_FALSE(form->close());
    // Without a file the question is asked with an empty name.
    EXPECT_EQ(questions, QStringList{withFile ? QStringLiteral("closing.tuner") : QString()});
    EXPECT_TRUE(form->isVisible());

    // Undo brings back the unchanged state, so closing asks nothing and questions stays at one.
    w->undoStack().undo();
    EXPECT_TRUE(form->close());
    EXPECT_EQ(questions.size(), 1);
    form->show();

    // Saved, the change is in the file.
    w->undoStack().redo();
    // Redo applies the change again; Save then writes to the open file, or without one asks for a
    // name and writes answerFile.
    answer = DesignFiles::Answer::Save;
    answerFile = folder.filePath(QStringLiteral("asked.tuner"));
    EXPECT_TRUE(form->close());
    EXPECT_EQ(questions.size(), 2);
    // The file read is the open one or the one named in the dialog, depending on withFile.
    const DesignRead read = readDesignFile((withFile ? path : answerFile).toStdString());
    ASSERT_TRUE(read.ok()) << englishText(read.message);
    EXPECT_EQ(read.document->loads, w->loads());
    EXPECT_EQ(read.document->powerW, w->powerW());
    EXPECT_EQ(read.document->ratings, w->ratings());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// Three changes, each with and without a file, make six cases named like Cell_WithAFile.
INSTANTIATE_TEST_SUITE_P(
    TableCellPowerRatings, ClosingAsks,
    ::testing::Combine(
        ::testing::Values(
            BandChange{"Cell",
                       [](WorkbenchWindow& w) {
                           // The table's row 0 gets 75 in its AntennaR column, as an edit in the
                           // table would set it.
                           ASSERT_TRUE(
                               w.model().setData(w.model().index(0, LoadTableModel::AntennaR),
                                                 QStringLiteral("75"), Qt::EditRole));
                       }},
            BandChange{"Power",
                       [](WorkbenchWindow& w) {
                           // The band analysis's controls are found by the object names power and
                           // rateCoils.
                           w.findChild<QDoubleSpinBox*>(QStringLiteral("power"))->setValue(250);
                       }},
            BandChange{"Ratings",
                       [](WorkbenchWindow& w) {
                           w.findChild<QCheckBox*>(QStringLiteral("rateCoils"))->setChecked(true);
                       }}),
        ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<BandChange, bool>>& test) {
        return std::string(std::get<0>(test.param).name) +
               (std::get<1>(test.param) ? "_WithAFile" : "_WithoutAFile");
    });

// Ctrl+S, Ctrl+Shift+S and Ctrl+O in the band analysis act on the same
// design as in the main window.
TEST_F(DesignWindow, TheBandAnalysisSavesAndOpensTheDesign) {
    WorkbenchWindow* w = workbench();
    ASSERT_NE(w, nullptr);
    w->findChild<QDoubleSpinBox*>(QStringLiteral("power"))->setValue(250);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    const auto key = [w](Qt::Key k, Qt::KeyboardModifiers modifiers) {
        // The table gets focus before each click, so the shortcuts are those of the band analysis
        // window rather than the main window.
        w->table().setFocus();
        QTest::keyClick(&w->table(), k, modifiers);
    };

    answerFile = folder.filePath(QStringLiteral("from-band.tuner"));
    // No file is open yet, so Ctrl+S asks for a name; afterwards the written file is the current
    // one.
    key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(asked, QList<DesignFiles::Ask>{DesignFiles::Ask::Save});
    DesignRead read = readDesignFile(answerFile.toStdString());
    ASSERT_TRUE(read.ok()) << englishText(read.message);
    EXPECT_EQ(read.document->powerW, 250);
    EXPECT_EQ(read.document->loads, w->loads());
    EXPECT_EQ(files().currentFile(), QFileInfo(answerFile).absoluteFilePath());

    // Saved to the open file, without asking.
    w->findChild<QDoubleSpinBox*>(QStringLiteral("power"))->setValue(300);
    // Now the file is open, so asked stays at one.
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(readDesignFile(answerFile.toStdString()).document->powerW, 300);

    answerFile = folder.filePath(QStringLiteral("copy.tuner"));
    // Ctrl+Shift+S asks each time, even with a file open.
    key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(asked.size(), 2);
    EXPECT_TRUE(readDesignFile(answerFile.toStdString()).ok());

    // Another design opened from the band analysis: its loads and power there.
    answerFile = write(QStringLiteral("forty.tuner"), other());
    // Opening from the band analysis fills its loads and power and the main window's entries, and
    // leaves the session unmodified.
    key(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(asked.size(), 3);
    EXPECT_EQ(w->loads(), other().loads);
    EXPECT_EQ(w->powerW(), 400);
    expectEntriesShow(other().design);
    EXPECT_FALSE(form->session().modified());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// Writing to a full disk says so, where the toolkit alone said "Unknown error".
TEST(FileSaving, AFullDiskIsSaidSo) {
    QFile full(QStringLiteral("/dev/full"));
    // /dev/full opens for writing but fails writes for lack of space; where it does not exist the
    // test is skipped.
    if (!full.open(QIODevice::WriteOnly)) GTEST_SKIP() << "no /dev/full";
    const QByteArray text(100000, 'x');
    EXPECT_EQ(writeAndFlush(full, text), QStringLiteral("discul este plin"));
}

TEST_F(DesignWindow, TheRightClickMenuOpensOffTheControls) {
    // The design files' items, then the band analysis.
    const std::string fileItems =
        "Deschide proiect...\nSalveaza proiectul\nSalveaza proiectul ca...\nGhidul "
        "utilizatorului\nAnaliza pe benzi...";
    pressStart();  // shows the view controls
    // On the schematic and on the empty window: the design files' menu.
    for (const QPoint at : {QPoint(100, 600), QPoint(300, 60)}) {
        QMenu* menu = menuAt(at);
        ASSERT_EQ(menu, &form->windowMenu());
        EXPECT_EQ(texts(*menu), fileItems);
        menu->hide();
    }
    // On an entry, a button or a radio button: none.
    for (const char* name : {"Button1", "Button4", "RadioButton2"}) {
        SCOPED_TRACE(name);
        const QWidget* w = control(name);
        // At each control's centre no menu opens.
        EXPECT_EQ(menuAt(w->geometry().center()), nullptr);
    }
    // Over the plot: the copy items first.
    QMenu* plot = menuAt(QPoint(700, 400));
    ASSERT_EQ(plot, &form->plotMenu());
    EXPECT_EQ(texts(*plot, 2), fileItems);
    plot->hide();

    // The recent designs, the latest first.
    const QString first = write(QStringLiteral("first.tuner"), other());
    const QString second = write(QStringLiteral("second.tuner"), other());
    // Opened first then second, second is numbered &1 and first &2.
    ASSERT_TRUE(files().open(first));
    ASSERT_TRUE(files().open(second));
    QMenu* menu = menuAt(QPoint(300, 60));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(texts(*menu),
              "Deschide proiect...\nSalveaza proiectul\nSalveaza proiectul ca...\n"
              "&1 second.tuner\n&2 first.tuner\nGhidul utilizatorului\nAnaliza pe benzi...");
    // Index counts the separator: 0 to 2 are the file items, 3 the separator, 4 second and 5
    // first, so this opens first and moves it to the front of the recent list.
    menu->actions()[5]->trigger();  // after the separator
    menu->hide();
    EXPECT_EQ(files().currentFile(), QFileInfo(first).absoluteFilePath());
    EXPECT_EQ(files().recentFiles().front(), QFileInfo(first).absoluteFilePath());
}

TEST_F(DesignWindow, F1ShowsTheGuide) {
    key(Qt::Key_F1, Qt::NoModifier);
    EXPECT_TRUE(errors.isEmpty());
    QTextBrowser* guide = nullptr;
    // The guide is sought among all visible top-level windows holding a QTextBrowser, as it is not
    // reached through the form.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = w->findChild<QTextBrowser*>(); b && w->isVisible()) guide = b;
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->toPlainText().startsWith(QStringLiteral("User guide")));
    EXPECT_TRUE(guide->toPlainText().contains(QStringLiteral("Glossary of the window texts")));
}

}  // namespace
}  // namespace tuner::test
