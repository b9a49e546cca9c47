// Under an English system everything beyond the designed main window speaks
// English: the main window's copy items, the band analysis (its widgets, its
// table, its charts as they are painted, its messages in every state) and the
// buttons of Qt's own dialogs, whose catalogue is installed with the
// program's.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTranslator>

#include "app/bands/coverage_pane.h"
#include "app/bands/design_search_pane.h"
#include "app/bands/link_suggestion.h"
#include "app/bands/load_table_model.h"
#include "app/bands/smith_chart.h"
#include "app/bands/swr_chart.h"
#include "app/bands/workbench_window.h"
#include "app/support/translations.h"
#include "tests/ui/text_recorder.h"
#include "tests/ui/window_support.h"

namespace tuner::test {
namespace {

// Words of the program's Romanian that no English text of it has.
QSet<QString> romanianWords() {
    // Every word is lower case and has no diacritics, because romanianIn lowers each word before
    // the lookup and cuts words at any character outside A–Z. A word written with a diacritic
    // would therefore never match. Words listed twice, such as "domeniile" and "cauta", collapse
    // into one entry of the set.
    const QString words = QStringLiteral(
        "adauga duplica sterge sus jos lipeste importa exporta aplica aplicat "
        "copiaza putere bobine bobinele linie linia liniei liniilor lungime "
        "viteza acordor acordorului antena antenei adaptat adaptare adaptarea "
        "adapteaza adaptabila adaptabile randament randamentul pierderi "
        "pierderile peste nume eroare frecventa frecventei harta hartii sarcina "
        "sarcini sarcinile rand randul randuri randului legatura niciun nicio "
        "niciuna fara alta da nu si sau din de cu la pe este sunt care se "
        "calculeaza calculata tabelul valorilor imaginea graficului analiza benzi "
        "alegeti cifre curba banda zona zonei setare setarea domeniul domeniile "
        "condensatoarelor puncte diagramei implicit marcate impedanta impedantele "
        "tinuta constanta constantele prin aratat rotita grafic fisier fisierul "
        "fisierele toate proiect proiectul proiecte recente intrarile ferestrei "
        "principale actualizat recalculare recalculeaza fereastra principala "
        "bobinajul bobina spire spirele comutat comutate comutatorului cautarea cauta "
        "proiectare pozitii gata oprita pana prea mare domeniile decizii "
        "limita uvarf mai decat valoare valori numar trebuie dupa cauta afara "
        "valida cere poate baleierea inductantele proprii mutuale punctul "
        "functionare rezistentele infasurarilor geometria larga calculat deschide "
        "salveaza ghidul iesire");
    const QStringList list = words.split(QLatin1Char(' '));
    return QSet<QString>(list.begin(), list.end());
}

// The texts among `texts` with a Romanian word, each with that word.
QStringList romanianIn(const QStringList& texts) {
    // Both statics are built on the first call and reused by every later call in the process.
    static const QSet<QString> romanian = romanianWords();
    // Any run of characters other than ASCII letters separates words, so digits, punctuation and
    // accented letters all break a word: "Rotire in sus" gives Rotire, in and sus.
    static const QRegularExpression words(QStringLiteral("[^A-Za-z]+"));
    QStringList found;
    // At most one entry per text: the first listed word found is reported, with its original case,
    // and the break moves on to the next text. Example: "Sterge randul" gives "\"Sterge randul\"
    // (Sterge)".
    for (const QString& text : texts)
        for (const QString& word : text.split(words, Qt::SkipEmptyParts))
            if (romanian.contains(word.toLower())) {
                found << QStringLiteral("\"%1\" (%2)").arg(text, word);
                break;
            }
    return found;
}

// Every text a window shows: its widgets' properties, its tables' headers
// and cells, its actions, and whatever it paints.
QStringList textsOf(QWidget& root) {
    QStringList out;
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    // The root goes first so that its own title and tips are collected along with its
    // descendants'.
    widgets.prepend(&root);
    for (QWidget* w : widgets) {
        // These four are taken from every widget, even when empty; empty ones are dropped at the
        // end.
        out << w->windowTitle() << w->toolTip() << w->statusTip() << w->whatsThis();
        if (auto* l = qobject_cast<QLabel*>(w)) out << l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) out << b->text();
        if (auto* e = qobject_cast<QLineEdit*>(w)) out << e->text() << e->placeholderText();
        if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) out << s->text();
        if (auto* p = qobject_cast<QProgressBar*>(w)) out << p->text();
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int k = 0; k < c->count(); ++k)
                out << c->itemText(k) << c->itemData(k, Qt::ToolTipRole).toString();
        if (auto* t = qobject_cast<QTabWidget*>(w))
            for (int k = 0; k < t->count(); ++k) out << t->tabText(k) << t->tabToolTip(k);
        // The model is read as it is at the time of the call, so a pane yields its busy or done
        // texts only if it is called in that state. Only horizontal headers are read, each in its
        // display and tooltip roles, followed by every cell in the same two roles.
        if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model()) {
            const QAbstractItemModel& m = *v->model();
            for (int c = 0; c < m.columnCount(); ++c)
                for (const int role : {Qt::DisplayRole, Qt::ToolTipRole})
                    out << m.headerData(c, Qt::Horizontal, role).toString();
            for (int r = 0; r < m.rowCount(); ++r)
                for (int c = 0; c < m.columnCount(); ++c)
                    for (const int role : {Qt::DisplayRole, Qt::ToolTipRole})
                        out << m.index(r, c).data(role).toString();
        }
        // Actions attached to a widget, such as its context-menu items, carry texts that no widget
        // property holds.
        for (QAction* a : w->actions()) out << a->text() << a->toolTip();
    }
    // Painted texts are appended after all property texts.
    for (const DrawnText& t : textsPainted(root)) out << t.text;
    // QString's comparison treats null and empty strings as equal, so both are removed. The count
    // checked by the callers then counts only real texts.
    out.removeAll(QString());
    return out;
}

// Only translators that are children of the application object are found. Each one is taken out of
// the lookup and then deleted, so translation falls back to the source texts until new ones are
// installed.
void removeTranslators() {
    for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

// The main window under the program's English and Qt's (the stand-in).
class English : public WindowTest {
  protected:
    void SetUp() override {
        // Translators left by an earlier test would otherwise stay in the lookup alongside the new
        // ones.
        removeTranslators();
        // The English catalogues are installed before WindowTest::SetUp builds the window, so its
        // texts are translated as it is made; an ASSERT failing here stops SetUp before any window
        // exists.
        ASSERT_TRUE(installTranslations(*QCoreApplication::instance(),
                                        QLocale(QLocale::English, QLocale::UnitedKingdom),
                                        QStringLiteral(":/qt_i18n")));
        WindowTest::SetUp();
    }
    void TearDown() override {
        // The window is destroyed first, and only then are the translators removed, so the tests
        // that follow start untranslated.
        WindowTest::TearDown();
        removeTranslators();
    }
};

TEST_F(English, TheCopyMenuTheBandAnalysisAndItsChartsHaveNoRomanianWord) {
    QStringList texts;
    // The plot's menu after a run: its copy items in English.
    pressStart();
    ASSERT_TRUE(errors.isEmpty());
    const QPoint onPlot = kFrame.center();
    // The event carries the point both in the window's coordinates and in global coordinates.
    // sendEvent delivers it at once, so the menu is open when the next line checks it.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, onPlot, form->mapToGlobal(onPlot));
    QApplication::sendEvent(form.get(), &menuEvent);
    ASSERT_TRUE(form->plotMenu().isVisible());
    QStringList menu;
    for (QAction* a : form->plotMenu().actions())
        if (!a->isSeparator()) menu << a->text();
    // The menu is hidden again so that it does not stay open over the rest of the test.
    form->plotMenu().hide();
    EXPECT_TRUE(menu.contains(QStringLiteral("Copy the table of values")))
        << menu.join(", ").toStdString();
    EXPECT_TRUE(menu.contains(QStringLiteral("Copy the plot's image")))
        << menu.join(", ").toStdString();
    texts << menu;

    // The band analysis with its SWR chart, the read-out under the pointer.
    QTest::keyClick(form.get(), Qt::Key_B, Qt::ControlModifier);
    auto* w = form->findChild<WorkbenchWindow*>();
    ASSERT_NE(w, nullptr);
    // Messages are recorded, title and text, instead of being shown, so every message the band
    // analysis reports also goes through the Romanian check.
    w->setMessageReporter(
        [&](const QString& title, const QString& text) { texts << title << text; });
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // The texts are read only once the figures and then the link turns are in; read earlier, they
    // would be the texts of the waiting state.
    WAIT_UNTIL(w->upToDate(), 10000);
    WAIT_UNTIL(w->linkTurnsUpToDate(), 20000);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Band analysis"));
    // Selecting row 4 needs at least five rows in the table.
    w->table().selectRow(4);
    SwrChart& swr = w->chart();
    ASSERT_TRUE(swr.curve().ok);
    // Moving the pointer over the chart's centre makes the read-out under it part of what is
    // painted; readoutAt asks for the same point directly.
    QTest::mouseMove(&swr, QPoint(swr.width() / 2, swr.height() / 2));
    texts << textsOf(*w) << swr.readoutAt(swr.width() / 2) << swr.bandwidthText() << w->statusText()
          << w->linkBar().text() << LoadTableModel::cableChoices();

    // The coverage map: while it is computed, and done, with the read-out
    // inside and outside the region.
    w->showCoverage();
    CoveragePane& pane = w->coverage();
    // Waiting until the pane is busy lets the texts of the computing state be collected before it
    // finishes.
    WAIT_UNTIL(pane.busy(), 5000);
    texts << textsOf(pane);
    WAIT_UNTIL(!pane.busy() && pane.map() != nullptr, 20000);
    SmithChart& smith = *pane.chart();
    const CoveragePoint* inside = nullptr;
    const CoveragePoint* outside = nullptr;
    // The first matched point and the first unmatched point are kept, because the read-out text
    // differs inside and outside the region.
    for (const CoveragePoint& p : pane.map()->points) {
        if (p.matched && !inside) inside = &p;
        if (!p.matched && !outside) outside = &p;
    }
    ASSERT_TRUE(inside && outside);
    QTest::mouseMove(&smith, smith.toWidget(inside->gamma).toPoint());
    EXPECT_TRUE(smith.readOut(inside->gamma).contains(QStringLiteral("efficiency")));
    texts << textsOf(*w) << smith.readOut(inside->gamma) << smith.readOut(outside->gamma);
    auto* frequency = w->findChild<QDoubleSpinBox*>(QStringLiteral("mapFrequency"));
    ASSERT_NE(frequency, nullptr);
    // A new frequency starts a new computation at once, which the assertion after it relies on;
    // the wait after that keeps the pane from computing when the test ends.
    frequency->setValue(21.0);
    ASSERT_TRUE(pane.busy());
    texts << textsOf(pane);
    WAIT_UNTIL(!pane.busy(), 20000);

    // The design search: its space, a search done with a design chosen and
    // its rows, and every refusal it can show.
    w->showDesignSearch();
    DesignSearchPane& search = w->designSearch();
    SearchSpace space = w->searchSpace();
    EntryTexts entryTexts = defaultEntryTexts();
    const TunerDesign design = normaliseEntries(entryTexts);
    // Each of the five coils is pinned, with both of its first two numbers set to the design's own
    // turns. Coil 3 alone spans 2 to 4 in steps of 1, which keeps the set of designs small enough
    // for the search to end within the wait.
    for (std::size_t k = 0; k < 5; ++k) {
        const double turns = design.coils[k].turns;
        space.coils[k] = {turns, turns, 1.0, false};
    }
    space.coils[3] = {2.0, 4.0, 1.0, true};
    search.showSpace(space);
    texts << textsOf(*w);
    search.start();
    WAIT_UNTIL(!search.running(), 20000);
    ASSERT_FALSE(search.designs().empty()) << search.messageText().toStdString();
    search.selectDesign(0);
    texts << textsOf(*w) << search.messageText();
    search.stop();
    // messageShown is static, so the refusal text of every problem kind can be formatted from the
    // same figures without driving the pane into each state.
    for (const SearchProblem p :
         {SearchProblem::NoRows, SearchProblem::CoilRange, SearchProblem::CoilStep,
          SearchProblem::CoilTurns, SearchProblem::NoPitch, SearchProblem::TooManyTaps,
          SearchProblem::TooLarge, SearchProblem::CapacitorRange, SearchProblem::RangeMargin})
        texts << DesignSearchPane::messageShown({p, 2, 0, 2048, 1024});

    const QStringList romanian = romanianIn(texts);
    EXPECT_TRUE(romanian.isEmpty()) << romanian.join(QStringLiteral("\n")).toStdString();
    // Without this bound, a collection that gathered almost nothing would pass the Romanian check
    // without checking anything.
    EXPECT_GT(texts.size(), 300);
}

// The states the band analysis above did not pass through: a map that
// cannot be made, a curve that cannot be computed, bands of every kind, a
// link bar without rows.
TEST_F(English, EveryStateOfTheChartsAndPanesHasNoRomanianWord) {
    QStringList texts;
    {
        // The pane is used on its own, without the window, so that it can be given frequencies the
        // window would not pass it.
        CoveragePane pane;
        pane.resize(640, 480);
        QSignalSpy ready(&pane, &CoveragePane::mapReady);
        pane.show();
        // Both frequencies, 0 and 1e305, are expected to yield no map, so the texts recorded are
        // those of a map that could not be made.
        for (const double f : {0.0, 1e305}) {
            // Clearing the spy makes each wait depend on this frequency's own signal rather than
            // an earlier one.
            ready.clear();
            pane.setFrequency(f);
            WAIT_UNTIL(ready.count() > 0, 20000);
            EXPECT_EQ(pane.map(), nullptr);
            texts << textsOf(pane);
        }
        EXPECT_TRUE(pane.findChild<QLabel*>()->text().contains(QStringLiteral("operating point")))
            << pane.findChild<QLabel*>()->text().toStdString();
    }
    {
        SwrChart chart;
        chart.resize(640, 320);
        chart.show();
        texts << textsOf(chart);
        SwrCurve curve;
        // The curve has 21 points from 7.0 to 7.2 MHz, a parabola whose lowest value is 1.2 at
        // 7.1. At k = ±10 it reaches 1.2 + 0.01·100 = 2.2.
        for (int k = -10; k <= 10; ++k)
            curve.points.push_back({7.1 + 0.01 * k, 1.2 + 0.01 * k * k});
        curve.ok = true;
        const Bandwidth none{};
        const Bandwidth open{true, 7.0, 7.2, true, false};
        const Bandwidth closed{true, 7.02, 7.15, false, false};
        // The three pairs give the bandwidth text with neither bandwidth, with closed and open at
        // the two levels, and with them swapped.
        for (const auto& [a, b] :
             {std::pair{none, none}, std::pair{closed, open}, std::pair{open, closed}}) {
            curve.at1_5 = a;
            curve.at2 = b;
            chart.setCurve(curve, QStringLiteral("40 m"), true);
            texts << chart.bandwidthText() << textsOf(chart);
        }
        // With ok false and the last argument false, the chart shows its state for a curve that
        // could not be computed.
        curve.ok = false;
        chart.setCurve(curve, QStringLiteral("40 m"), false);
        texts << textsOf(chart);
    }
    {
        LinkSuggestionBar bar;
        // An empty list of loads gives the bar's state with no rows.
        bar.setLoads({});
        texts << textsOf(bar);
    }
    const QStringList romanian = romanianIn(texts);
    EXPECT_TRUE(romanian.isEmpty()) << romanian.join(QStringLiteral("\n")).toStdString();
}

// Qt's own catalogue comes with the program's for English and not for
// another language: the file dialog's buttons take their texts from it.
TEST(QtCatalogue, InstalledWithTheProgramsEnglishForTheDialogsButtons) {
    // The test starts with no translator, so the dialog's texts are Qt's own.
    removeTranslators();
    // A non-native dialog is used because only then are its buttons Qt widgets that can be read.
    // The lambda returns an empty text if there is no button box or no Cancel button.
    const auto cancelOfAFileDialog = [] {
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        auto* box = dialog.findChild<QDialogButtonBox*>();
        return box && box->button(QDialogButtonBox::Cancel)
                   ? box->button(QDialogButtonBox::Cancel)->text()
                   : QString();
    };
    QCoreApplication& app = *QCoreApplication::instance();
    // installTranslations reports false for Romanian, and the dialog's Cancel keeps Qt's source
    // text.
    EXPECT_FALSE(installTranslations(app, QLocale(QLocale::Romanian), QStringLiteral(":/qt_i18n")));
    EXPECT_EQ(cancelOfAFileDialog(), QStringLiteral("Cancel"));
    ASSERT_TRUE(installTranslations(app, QLocale(QLocale::English, QLocale::UnitedStates),
                                    QStringLiteral(":/qt_i18n")));
    // The text expected here differs from Qt's source text, which shows that the catalogue from
    // the resource is the one answering.
    EXPECT_EQ(cancelOfAFileDialog(), QStringLiteral("Cancel (Qt catalogue)"));
    // The program's own English is there too.
    EXPECT_EQ(QCoreApplication::translate("tuner::WorkbenchWindow", "Analiza pe benzi"),
              QStringLiteral("Band analysis"));
    // The installed translators are removed so that the other tests do not inherit them.
    removeTranslators();
}

}  // namespace
}  // namespace tuner::test
