// Nothing silent: an entry whose text a run read as something other than
// the number it is not is marked, with a tip saying what was read and what
// was ignored, until its text changes; a clean number keeps the entry's
// look. Message boxes bear the program's name; F1 opens the guide at the
// topic of the window or tab in use, where Ctrl+F finds and Escape closes.

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>

#include "app/bands/design_search_pane.h"
#include "app/bands/workbench_window.h"
#include "app/files/design_files.h"
#include "app/support/translations.h"
#include "app/window/form_entry_source.h"
#include "model/entries.h"
#include "tests/ui/window_support.h"

namespace tuner::test {
namespace {

using EntryMarks = WindowTest;

TEST_F(EntryMarks, AnEntryReadAsSomethingElseIsMarkedUntilTypedAgain) {
    const QPalette clean = control<QLineEdit>("Edit1")->palette();
    struct Case {
        int edit;
        const char* typed;
        bool marked;
        const char* read;     // what the tip says was read
        const char* ignored;  // what it says was ignored, or null
    };
    const Case cases[] = {
        {7, "3.55 MHz", true, "3.00", "\"MHz\""}, {12, "3,55 MHz", true, "3.00", "\"MHz\""},
        {13, "", true, "0.00", nullptr},          {8, "-12a", true, "12.00", "\"-\", \"a\""},
        {3, " 7 ", false, nullptr, nullptr},      {9, "1000", false, nullptr, nullptr},
        {10, "25,5", false, nullptr, nullptr},    {1, "4", false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        if (*c.typed == '\0')  // typing nothing over a selection deletes nothing
            control<QLineEdit>(qPrintable(QStringLiteral("Edit%1").arg(c.edit)))->clear();
        else
            setEntry(c.edit, QString::fromUtf8(c.typed));
    }
    pressStart();
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral("; ")).toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Edit" << c.edit << " \"" << c.typed << "\"");
        auto* e = control<QLineEdit>(qPrintable(QStringLiteral("Edit%1").arg(c.edit)));
        const QString tip = form->entrySource().readingTip(c.edit);
        EXPECT_EQ(!tip.isEmpty(), c.marked);
        EXPECT_EQ(e->property("readAsOther").toBool(), c.marked);
        if (!c.marked) {
            // A clean number keeps the entry's look.
            EXPECT_EQ(e->palette(), clean);
            EXPECT_TRUE(e->toolTip().isEmpty());
            continue;
        }
        EXPECT_NE(e->palette().color(QPalette::Base), clean.color(QPalette::Base));
        EXPECT_EQ(e->toolTip(), tip);
        EXPECT_TRUE(tip.contains(QString::fromUtf8(c.typed))) << tip.toStdString();
        EXPECT_TRUE(tip.contains(QString::fromLatin1(c.read))) << tip.toStdString();
        if (c.ignored != nullptr) {
            EXPECT_TRUE(tip.contains(QString::fromLatin1(c.ignored))) << tip.toStdString();
        }
    }
    // The value read is the one the window has always read from such a text.
    EXPECT_EQ(entry(7), QStringLiteral("  3.00"));
    EXPECT_EQ(form->calcState().freq, 3e6);
    // A second run over the normalised texts keeps the marks it cannot
    // renew (the texts are unchanged); typing again takes a mark away.
    setEntry(7, QStringLiteral("3.55"));
    EXPECT_TRUE(form->entrySource().readingTip(7).isEmpty());
    EXPECT_EQ(control<QLineEdit>("Edit7")->palette(), clean);
    pressStart();
    EXPECT_TRUE(form->entrySource().readingTip(7).isEmpty());
    EXPECT_EQ(form->calcState().freq, 3.55e6);
}

// Every one of the 22 entries, the three whose text a run replaces by
// another's included.
TEST_F(EntryMarks, EveryEntryIsMarked) {
    for (int edit = 1; edit <= kEntryCount; ++edit) setEntry(edit, QStringLiteral("5 x"));
    pressStart();
    for (int edit = 1; edit <= kEntryCount; ++edit)
        EXPECT_FALSE(form->entrySource().readingTip(edit).isEmpty()) << "Edit" << edit;
}

TEST_F(EntryMarks, MessageBoxesBearTheProgramsName) {
    TForm1 own;  // with its own error box
    own.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&own));
    auto* first = own.findChild<QLineEdit*>(QStringLiteral("Edit1"));
    first->setText(QStringLiteral("1e400"));  // overflows: the error box
    QString title;
    QTimer::singleShot(0, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            title = box->windowTitle();
            box->close();
        }
    });
    own.Button1Click();
    EXPECT_EQ(title, programName());
    EXPECT_EQ(own.windowTitle(), QStringLiteral("Form1"));  // the window keeps its caption
}

TEST_F(EntryMarks, F1OpensTheGuideAtTheTopicInUseWithFindAndEscape) {
    DesignFiles& files = form->designFiles();
    if (userGuidePath().isEmpty()) GTEST_SKIP() << "no user guide";
    const auto shownTopic = [&] { return files.guideText()->textCursor().block().text(); };
    // The main window's topic.
    files.showGuideAt(form->property("guideTopic").toString());
    ASSERT_NE(files.guideWindow(), nullptr);
    EXPECT_EQ(shownTopic(), QStringLiteral("The entries"));
    EXPECT_TRUE(files.guideWindow()->windowTitle().contains(programName()));
    // The band analysis: the table, and each tab once the focus is in it.
    QTest::keyClick(form.get(), Qt::Key_B, Qt::ControlModifier);
    auto* w = form->findChild<WorkbenchWindow*>();
    ASSERT_NE(w, nullptr);
    w->show();
    w->table().setFocus();
    QApplication::processEvents();
    QStringList topics{w->property("guideTopic").toString()};
    auto* tabs = w->findChild<QTabWidget*>(QStringLiteral("panes"));
    ASSERT_NE(tabs, nullptr);
    for (int k = 0; k < tabs->count(); ++k) {
        tabs->setCurrentIndex(k);
        tabs->currentWidget()->setFocus();
        tabs->tabBar()->setFocus();
        QApplication::processEvents();
        topics << w->property("guideTopic").toString();
    }
    EXPECT_EQ(topics, (QStringList{QStringLiteral("Band analysis: every load at once"),
                                   QStringLiteral("SWR around the match"),
                                   QStringLiteral("The coverage map and the link suggestion"),
                                   QStringLiteral("Designing the tuner: the \"Proiectare\" tab")}));
    // Each is a heading of the guide.
    for (const QString& topic : topics) {
        files.showGuideAt(topic);
        EXPECT_EQ(shownTopic(), topic);
    }

    // Ctrl+F opens the find box; typing finds; Escape closes the guide.
    QWidget* guide = files.guideWindow();
    guide->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(guide));
    QTest::keyClick(guide, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(files.guideFind()->isVisible());
    QTest::keyClicks(files.guideFind(), QStringLiteral("coverage map"));
    EXPECT_EQ(files.guideText()->textCursor().selectedText().toLower(),
              QStringLiteral("coverage map"));
    QTest::keyClick(files.guideFind(), Qt::Key_Escape);
    EXPECT_FALSE(guide->isVisible());
}

}  // namespace
}  // namespace tuner::test
