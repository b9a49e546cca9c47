// One design session seen by both windows: an edit in the band analysis
// and a typed entry of the main window mark both titles modified, and
// taking it back clears both; opening a file replaces the document and
// leaves nothing to undo; saving under a new name renames both titles; a
// save that fails leaves the design modified and the file as it was.

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <functional>
#include <ostream>

#include "app/bands/design_search_pane.h"
#include "app/bands/load_table_model.h"
#include "app/bands/workbench_window.h"
#include "design/design_file.h"
#include "model/entries.h"
#include "tests/ui/window_support.h"

namespace tuner::test {
namespace {

class Session : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        QSettings().remove(QStringLiteral("recentDesigns"));
        form->designFiles().setFileAsker(
            [this](DesignFiles::Ask, const QString&) { return answerFile; });
        form->designFiles().setSaveQuestion(
            [](const QString&) { return DesignFiles::Answer::Cancel; });
    }

    DesignSession& session() { return form->session(); }

    static DesignDocument fileDocument(double powerW) {
        DesignDocument d;
        d.design = defaultDesign();
        d.design.frequencyMhz = 7.1;
        d.powerW = powerW;
        d.loads = {{"40 m", 7.1, 60, -20, std::nullopt}, {"80 m", 3.6, 20, 300, std::nullopt}};
        return d;
    }
    QString write(const QString& name, const DesignDocument& document) {
        const QString path = folder.filePath(name);
        EXPECT_FALSE(saveDesignFile(path.toStdString(), document).has_value());
        return path;
    }
    static QByteArray bytesOf(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Opens `path` and the band analysis over it, its figures in.
    WorkbenchWindow* openWithBandAnalysis(const QString& path) {
        EXPECT_TRUE(form->designFiles().open(path));
        form->openWorkbench();
        auto* w = form->findChild<WorkbenchWindow*>();
        if (w == nullptr) return nullptr;
        w->setMessageReporter([this](const QString&, const QString& text) { errors << text; });
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        EXPECT_TRUE(QTest::qWaitFor([w] { return w->upToDate(); }, 10000));
        return w;
    }

    // Each window's title, marker and file path, as one text to compare.
    static QString titleOf(const QWidget& window) {
        return QStringLiteral("%1 | %2 | %3")
            .arg(window.windowTitle(),
                 window.isWindowModified() ? QStringLiteral("modified") : QStringLiteral("clean"),
                 window.windowFilePath());
    }
    void expectTitles(const QWidget& band, const QString& file, bool modified) {
        const QString state = modified ? QStringLiteral("modified") : QStringLiteral("clean");
        const QString path = QFileInfo(file).absoluteFilePath();
        const QString name = QFileInfo(file).fileName();
        EXPECT_EQ(titleOf(*form), QStringLiteral("%1[*] - Form1 | %2 | %3").arg(name, state, path));
        EXPECT_EQ(titleOf(band),
                  QStringLiteral("%1[*] - Analiza pe benzi | %2 | %3").arg(name, state, path));
        EXPECT_EQ(session().modified(), modified);
    }

    QTemporaryDir folder;
    QString answerFile;
};

// Every kind of edit of the band analysis is one undoable step of the
// session: both titles show it, and undone to where the file was, neither.
struct BandEdit {
    const char* name;
    std::function<void(WorkbenchWindow&)> make;
};

void PrintTo(const BandEdit& e, std::ostream* os) {
    *os << e.name;
}

class BandEdits : public Session, public ::testing::WithParamInterface<BandEdit> {};

TEST_P(BandEdits, MarkBothTitlesUntilUndone) {
    const QString path = write(QStringLiteral("both.tuner"), fileDocument(100));
    WorkbenchWindow* w = openWithBandAnalysis(path);
    ASSERT_NE(w, nullptr);
    expectTitles(*w, path, false);
    const DesignDocument opened = session().document();

    GetParam().make(*w);
    expectTitles(*w, path, true);
    EXPECT_NE(session().document(), opened);

    w->undoStack().undo();
    expectTitles(*w, path, false);
    EXPECT_EQ(session().document(), opened);
    EXPECT_EQ(w->model().loads(), opened.loads);  // the table shows the session's rows
    w->undoStack().redo();
    expectTitles(*w, path, true);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, BandEdits,
    ::testing::Values(
        BandEdit{"Cell",
                 [](WorkbenchWindow& w) {
                     ASSERT_TRUE(w.model().setData(w.model().index(1, LoadTableModel::AntennaR),
                                                   QStringLiteral("75"), Qt::EditRole));
                 }},
        BandEdit{"RemoveRow",
                 [](WorkbenchWindow& w) {
                     w.table().selectRow(0);
                     w.removeRows();
                 }},
        BandEdit{"Power",
                 [](WorkbenchWindow& w) {
                     w.findChild<QDoubleSpinBox*>(QStringLiteral("power"))->setValue(250);
                 }},
        BandEdit{"SwrTarget",
                 [](WorkbenchWindow& w) {
                     w.findChild<QDoubleSpinBox*>(QStringLiteral("swrTarget"))->setValue(2.0);
                 }},
        BandEdit{"Rating",
                 [](WorkbenchWindow& w) {
                     w.findChild<QCheckBox*>(QStringLiteral("rateC1"))->setChecked(true);
                 }},
        BandEdit{
            "SearchSpace",
            [](WorkbenchWindow& w) {
                w.designSearch().findChild<QCheckBox*>(QStringLiteral("searchTapped2"))->toggle();
            }}),
    [](const ::testing::TestParamInfo<BandEdit>& test) { return std::string(test.param.name); });

// The main window's entries are no undoable edit: a typed entry marks the
// design modified, and typing the file's text back clears it.
TEST_F(Session, ATypedEntryMarksBothTitlesUntilTypedBack) {
    const QString path = write(QStringLiteral("typed.tuner"), fileDocument(100));
    WorkbenchWindow* w = openWithBandAnalysis(path);
    ASSERT_NE(w, nullptr);
    const QString fileText = entry(7);
    setEntry(7, QStringLiteral("3.5"));
    expectTitles(*w, path, true);
    EXPECT_EQ(w->undoStack().count(), 0);
    setEntry(7, fileText);
    expectTitles(*w, path, false);
}

// Opening a file replaces the whole document, whatever was edited, and
// leaves nothing to undo.
TEST_F(Session, OpeningReplacesTheDocumentAndClearsTheUndoStack) {
    const QString first = write(QStringLiteral("first.tuner"), fileDocument(100));
    WorkbenchWindow* w = openWithBandAnalysis(first);
    ASSERT_NE(w, nullptr);
    w->findChild<QDoubleSpinBox*>(QStringLiteral("power"))->setValue(250);
    w->table().selectRow(0);
    w->removeRows();
    ASSERT_EQ(w->undoStack().count(), 2);

    DesignDocument other = fileDocument(400);
    other.loads.push_back({"20 m", 14.2, 30, 10, std::nullopt});
    other.swrTarget = 2.0;
    const QString second = write(QStringLiteral("second.tuner"), other);
    ASSERT_TRUE(form->designFiles().open(second));
    EXPECT_EQ(w->undoStack().count(), 0);
    EXPECT_FALSE(w->undoStack().canUndo());
    EXPECT_EQ(session().document().loads, other.loads);
    EXPECT_EQ(session().powerW(), 400);
    EXPECT_EQ(session().swrTarget(), 2.0);
    // Both views show it.
    EXPECT_EQ(w->model().loads(), other.loads);
    EXPECT_EQ(w->findChild<QDoubleSpinBox*>(QStringLiteral("power"))->value(), 400);
    expectTitles(*w, second, false);
}

// Saved under a new name, both windows name the new file; the old one is
// left as it was.
TEST_F(Session, SaveAsRenamesBothTitles) {
    const QString path = write(QStringLiteral("old.tuner"), fileDocument(100));
    WorkbenchWindow* w = openWithBandAnalysis(path);
    ASSERT_NE(w, nullptr);
    const QByteArray oldBytes = bytesOf(path);
    w->findChild<QDoubleSpinBox*>(QStringLiteral("power"))->setValue(250);
    answerFile = folder.filePath(QStringLiteral("new"));
    ASSERT_TRUE(form->designFiles().saveAs());
    const QString saved = folder.filePath(QStringLiteral("new.tuner"));
    expectTitles(*w, saved, false);
    EXPECT_EQ(form->designFiles().currentFile(), QFileInfo(saved).absoluteFilePath());
    EXPECT_EQ(bytesOf(path), oldBytes);
    const DesignRead read = readDesignFile(saved.toStdString());
    ASSERT_TRUE(read.ok()) << englishText(read.message);
    EXPECT_EQ(read.document->powerW, 250);
    // Undone past the save, the design differs from the file again.
    w->undoStack().undo();
    expectTitles(*w, saved, true);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// A save that fails says why, keeps the design modified under its old name
// and leaves the file as it was.
TEST_F(Session, AFailedSaveLeavesTheDesignModifiedAndTheFileIntact) {
    const struct {
        const char* name;
        std::function<void()> breakSave;  // after a change of the power
        const char* says;
    } cases[] = {
        {"NoSuchFolder",
         [this] {
             // A folder that is a file: no file can be made in it.
             answerFile = write(QStringLiteral("plain.tuner"), fileDocument(100)) +
                          QStringLiteral("/inside.tuner");
         },
         "inside.tuner"},
        {"EntryOverflows",
         [this] {
             answerFile = folder.filePath(QStringLiteral("other.tuner"));
             setEntry(7, QStringLiteral("1e400"));
         },
         "Proiectul nu poate fi salvat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write(QStringLiteral("kept.tuner"), fileDocument(100));
        WorkbenchWindow* w = openWithBandAnalysis(path);
        ASSERT_NE(w, nullptr);
        const QByteArray before = bytesOf(path);
        w->findChild<QDoubleSpinBox*>(QStringLiteral("power"))->setValue(250);
        c.breakSave();
        errors.clear();
        EXPECT_FALSE(form->designFiles().saveAs());
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains(QString::fromUtf8(c.says))) << errors[0].toStdString();
        expectTitles(*w, path, true);
        EXPECT_EQ(bytesOf(path), before);
        EXPECT_FALSE(QFileInfo::exists(answerFile));
        EXPECT_FALSE(form->designFiles().mayDiscardChanges());  // still asks
    }
}

}  // namespace
}  // namespace tuner::test
