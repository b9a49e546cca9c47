/*
 * Gives the main window its design-file actions and the user guide window. Opening and saving go
 * through DesignSession, which holds the document, the file and the modified state. This class
 * asks for paths through askFile_, asks about unsaved changes through askSave_, reports failures
 * through report_ and keeps up to five recent paths in QSettings. Opening from the dialog or the
 * recent list first calls mayDiscardChanges. A successful open or save moves the file to the front
 * of the recent list, and the guide window is built on first use and then reused.
 */
#include "app/files/design_files.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>
#include <optional>
#include <stdexcept>

#include "app/files/design_messages.h"
#include "app/support/file_saving.h"
#include "app/support/screen_fit.h"
#include "app/support/translations.h"

namespace tuner {

namespace {

// Both the recent-files menu and the stored list are cut to this many paths.
constexpr int kRecentCount = 5;
const QString kRecentKey = QStringLiteral("recentDesigns");
const QString kSuffix = QStringLiteral(".tuner");

}  // namespace

QString userGuidePath() {
    const QString installed =
        QDir(QCoreApplication::applicationDirPath())
            .filePath(QStringLiteral("../share/doc/antenna-tuner/user-guide.md"));
    if (QFileInfo::exists(installed)) return QDir::cleanPath(installed);
    const QString source = QStringLiteral(TUNER_SOURCE_DIR "/docs/user-guide.md");
    if (QFileInfo::exists(source)) return source;
    return {};
}

DesignFiles::DesignFiles(QWidget& window, DesignSession& session,
                         std::function<void(const QString&)> report)
    : QObject(nullptr), window_(window), session_(session), report_(std::move(report)) {
    // Dialogs are reached only through askFile_ and askSave_, so an asker set with setFileAsker or
    // setSaveQuestion takes them over completely.
    askFile_ = [this](Ask ask, const QString& suggestion) {
        const QString filter = tr("Proiecte de tuner (*.tuner);;Toate fisierele (*)");
        if (ask == Ask::Open)
            return QFileDialog::getOpenFileName(&window_, tr("Deschide proiect"), suggestion,
                                                filter);
        return QFileDialog::getSaveFileName(&window_, tr("Salveaza proiectul"), suggestion, filter);
    };
    askSave_ = [this](const QString& fileName) {
        QMessageBox box(QMessageBox::Question, programName(), tr("Salvati modificarile?"),
                        QMessageBox::NoButton, &window_);
        box.setInformativeText(fileName.isEmpty()
                                   ? tr("Analiza pe benzi are modificari nesalvate.")
                                   : tr("Proiectul %1 a fost modificat.").arg(fileName));
        QPushButton* saveButton = box.addButton(tr("Salveaza"), QMessageBox::AcceptRole);
        QPushButton* discardButton = box.addButton(tr("Nu salva"), QMessageBox::DestructiveRole);
        box.addButton(tr("Anuleaza"), QMessageBox::RejectRole);
        box.setDefaultButton(saveButton);
        box.exec();
        // Any outcome other than the two buttons counts as Cancel, including the cancel button or
        // closing the box.
        if (box.clickedButton() == saveButton) return Answer::Save;
        if (box.clickedButton() == discardButton) return Answer::Discard;
        return Answer::Cancel;
    };

    // Each action belongs to this object and is added to the window with Qt::WindowShortcut, so
    // its shortcut works only while the main window is active.
    auto action = [this](const QString& text, const QKeySequence& keys, auto slot) {
        auto* a = new QAction(text, this);
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, slot);
        window_.addAction(a);
        return a;
    };
    open_ = action(tr("Deschide proiect..."), QKeySequence(Qt::CTRL | Qt::Key_O),
                   &DesignFiles::openAsked);
    save_ =
        action(tr("Salveaza proiectul"), QKeySequence(Qt::CTRL | Qt::Key_S), &DesignFiles::save);
    saveAs_ = action(tr("Salveaza proiectul ca..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
                     &DesignFiles::saveAs);
    guide_ = action(tr("Ghidul utilizatorului"), QKeySequence(Qt::Key_F1), &DesignFiles::showGuide);
}

DesignFiles::~DesignFiles() = default;

void DesignFiles::addToMenu(QMenu& menu) {
    menu.addAction(open_);
    menu.addAction(save_);
    menu.addAction(saveAs_);
    // The recent paths are read from settings when the menu is built, so a menu built earlier does
    // not show later changes.
    const QStringList recent = recentFiles();
    if (!recent.isEmpty()) {
        menu.addSeparator();
        int number = 0;
        for (const QString& path : recent) {
            ++number;
            QAction* a = menu.addAction(
                QStringLiteral("&%1 %2").arg(number).arg(QFileInfo(path).fileName()));
            a->setToolTip(QDir::toNativeSeparators(path));
            // The path is captured by value. The unsaved-changes question comes first, and Cancel
            // leaves the session as it was.
            connect(a, &QAction::triggered, this, [this, path] {
                if (mayDiscardChanges()) open(path);
            });
        }
        menu.setToolTipsVisible(true);
    }
    menu.addSeparator();
    menu.addAction(guide_);
}

bool DesignFiles::open(const QString& path) {
    if (const std::optional<DesignMessage> failure = session_.open(path)) {
        // An unreadable file is dropped from the recent list, while a file that reads but is not a
        // valid design stays in it.
        if (failure->problem == DesignProblem::Unreadable) forget(path);
        report_(DesignMessages::text(*failure));
        return false;
    }
    // Only a successful open reaches the recent list.
    remember(session_.filePath());
    return true;
}

void DesignFiles::openAsked() {
    if (!mayDiscardChanges()) return;
    const QString file = session_.filePath();
    // The dialog starts in the folder of the open file, or with no suggestion when no file is
    // open.
    const QString path = askFile_(Ask::Open, file.isEmpty() ? QString() : QFileInfo(file).path());
    if (!path.isEmpty()) open(path);
}

bool DesignFiles::save() {
    // With no file yet, saving asks for a name, just as save as does.
    if (session_.filePath().isEmpty()) return saveAs();
    return saveTo(session_.filePath());
}

bool DesignFiles::saveAs() {
    QString path = askFile_(Ask::Save, session_.filePath());
    if (path.isEmpty()) return false;
    // Only a name with no suffix gets ".tuner": "dipole" becomes "dipole.tuner", while
    // "dipole.txt" is kept as typed.
    if (QFileInfo(path).suffix().isEmpty()) path += kSuffix;
    return saveTo(path);
}

bool DesignFiles::saveTo(const QString& path) {
    if (const std::optional<DesignSession::SaveFailure> failure = session_.saveTo(path)) {
        // A failure that carries a file message is worded as a design message. Otherwise the
        // entries could not be read as a design, and their error text is shown instead.
        report_(failure->file ? DesignMessages::text(*failure->file)
                              : tr("Proiectul nu poate fi salvat: %1").arg(failure->entries));
        return false;
    }
    remember(session_.filePath());
    return true;
}

// Returns true when nothing is modified or the user discards the changes. A Save answer returns
// the result of save(), so a cancelled name dialog or a failed write keeps both the changes and
// the caller's window.
bool DesignFiles::mayDiscardChanges() {
    if (!session_.modified()) return true;
    const QString file = session_.filePath();
    switch (askSave_(file.isEmpty() ? QString() : QFileInfo(file).fileName())) {
        case Answer::Save:
            return save();
        case Answer::Discard:
            return true;
        case Answer::Cancel:
            break;
    }
    return false;
}

QStringList DesignFiles::recentFiles() const {
    QStringList list = QSettings().value(kRecentKey).toStringList();
    // Settings may hold more than kRecentCount paths, and only the first ones up to that count are
    // used.
    if (list.size() > kRecentCount) list.resize(kRecentCount);
    return list;
}

// Moves the path to the front without duplicates and keeps five. With a to e stored, remembering c
// gives c, a, b, d, e, and remembering f gives f, a, b, c, d.
void DesignFiles::remember(const QString& path) {
    QStringList list = recentFiles();
    list.removeAll(path);
    list.prepend(path);
    if (list.size() > kRecentCount) list.resize(kRecentCount);
    QSettings().setValue(kRecentKey, list);
}

void DesignFiles::forget(const QString& path) {
    QStringList list = recentFiles();
    // Compares the absolute form of the path and writes settings only when something was removed.
    if (list.removeAll(QFileInfo(path).absoluteFilePath()) > 0)
        QSettings().setValue(kRecentKey, list);
}

void DesignFiles::showGuide() {
    QWidget* active = QApplication::activeWindow();
    // With no active window, or with the guide itself active, the main window's topic is used.
    if (active == nullptr || active == guideWindow_.get()) active = &window_;
    showGuideAt(active->property("guideTopic").toString());
}

void DesignFiles::showGuideAt(const QString& topic) {
    const QString path = userGuidePath();
    if (path.isEmpty()) {
        report_(tr("Ghidul utilizatorului nu a fost gasit (user-guide.md)."));
        return;
    }
    // Built only once. guideText_ and guideFind_ are owned by the guide window through its layout
    // and live as long as it does.
    if (!guideWindow_) {
        // A window of its own, not a child of the main window: the text, and
        // under it a find box that Ctrl+F opens; Escape closes the window.
        guideWindow_ = std::make_unique<QWidget>();
        guideWindow_->setObjectName(QStringLiteral("guide"));
        guideWindow_->setWindowTitle(tr("Ghidul utilizatorului - %1").arg(programName()));
        guideText_ = new QTextBrowser;
        guideText_->setOpenExternalLinks(true);
        guideText_->setSearchPaths({QFileInfo(path).path()});
        guideText_->setSource(QUrl::fromLocalFile(path), QTextDocument::MarkdownResource);
        guideFind_ = new QLineEdit;
        guideFind_->setObjectName(QStringLiteral("guideFind"));
        guideFind_->setPlaceholderText(
            tr("Cauta in ghid (Enter: urmatorul, Shift+Enter: anteriorul)"));
        guideFind_->setClearButtonEnabled(true);
        guideFind_->hide();
        auto* layout = new QVBoxLayout(guideWindow_.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(2);
        layout->addWidget(guideText_, 1);
        layout->addWidget(guideFind_);
        QTextBrowser* text = guideText_;
        QLineEdit* find = guideFind_;
        // The next match from the cursor, round to the start (or the end).
        const auto findNext = [text, find](bool backward) {
            const QString wanted = find->text();
            if (wanted.isEmpty()) return;
            const QTextDocument::FindFlags flags =
                backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
            if (text->find(wanted, flags)) return;
            QTextCursor from(text->document());
            if (backward) from.movePosition(QTextCursor::End);
            text->setTextCursor(from);
            text->find(wanted, flags);
        };
        connect(find, &QLineEdit::textEdited, guideWindow_.get(), [text, findNext] {
            // Typing searches from the start of the current match.
            QTextCursor at = text->textCursor();
            // Collapsing the cursor to the start of the match lets longer text grow the same match
            // instead of jumping past it, for example "an" then "ant".
            at.setPosition(at.selectionStart());
            text->setTextCursor(at);
            findNext(false);
        });
        connect(find, &QLineEdit::returnPressed, guideWindow_.get(), [findNext] {
            // Holding Shift with Enter searches backward.
            findNext((QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) != 0);
        });
        auto* findKey = new QShortcut(QKeySequence::Find, guideWindow_.get());
        connect(findKey, &QShortcut::activated, guideWindow_.get(), [find] {
            find->show();
            find->setFocus();
            find->selectAll();
        });
        auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), guideWindow_.get());
        connect(close, &QShortcut::activated, guideWindow_.get(), &QWidget::close);
        // The size is fitted only when the window is created, so later shows keep whatever size
        // the window has by then.
        fitToScreen(*guideWindow_, QSize(900, 700));
    }
    guideWindow_->show();
    guideWindow_->raise();
    guideWindow_->activateWindow();
    // The topic's heading at the top of the view, laid out at the shown width.
    const QTextDocument* document = guideText_->document();
    // Takes the first heading block whose trimmed text equals the topic and scrolls its top to the
    // top of the view. With no such heading, the cursor and scroll position stay as they were.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 0 || block.text().trimmed() != topic) continue;
        QTextCursor at(block);
        guideText_->setTextCursor(at);
        guideText_->verticalScrollBar()->setValue(
            qRound(document->documentLayout()->blockBoundingRect(block).top()));
        break;
    }
}

}  // namespace tuner
