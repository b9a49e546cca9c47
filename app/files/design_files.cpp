#include "app/files/design_files.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>
#include <optional>
#include <stdexcept>

#include "app/files/design_messages.h"
#include "app/support/file_saving.h"
#include "app/support/screen_fit.h"
#include "common/controls.h"
#include "common/fp.h"

namespace tuner {

namespace {

constexpr int kRecentCount = 5;
const QString kRecentKey = QStringLiteral("recentDesigns");
const QString kSuffix = QStringLiteral(".tuner");

std::filesystem::path nativePath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString utf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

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

DesignFiles::DesignFiles(QWidget& window, IControls& controls, std::function<void()> run,
                         std::function<void(const QString&)> report)
    : QObject(nullptr),
      window_(window),
      controls_(controls),
      run_(std::move(run)),
      report_(std::move(report)),
      baseTitle_(window.windowTitle()) {
    askFile_ = [this](Ask ask, const QString& suggestion) {
        const QString filter = tr("Proiecte de tuner (*.tuner);;Toate fisierele (*)");
        if (ask == Ask::Open)
            return QFileDialog::getOpenFileName(&window_, tr("Deschide proiect"), suggestion,
                                                filter);
        return QFileDialog::getSaveFileName(&window_, tr("Salveaza proiectul"), suggestion, filter);
    };
    askSave_ = [this](const QString& fileName) {
        QMessageBox box(QMessageBox::Question, baseTitle_, tr("Salvati modificarile?"),
                        QMessageBox::NoButton, &window_);
        box.setInformativeText(fileName.isEmpty()
                                   ? tr("Analiza pe benzi are modificari nesalvate.")
                                   : tr("Proiectul %1 a fost modificat.").arg(fileName));
        QPushButton* saveButton = box.addButton(tr("Salveaza"), QMessageBox::AcceptRole);
        QPushButton* discardButton = box.addButton(tr("Nu salva"), QMessageBox::DestructiveRole);
        box.addButton(tr("Anuleaza"), QMessageBox::RejectRole);
        box.setDefaultButton(saveButton);
        box.exec();
        if (box.clickedButton() == saveButton) return Answer::Save;
        if (box.clickedButton() == discardButton) return Answer::Discard;
        return Answer::Cancel;
    };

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

    for (int k = 1; k <= kEntryCount; ++k)
        if (auto* edit = window_.findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(k)))
            connect(edit, &QLineEdit::textChanged, this, &DesignFiles::refreshTitle);
}

DesignFiles::~DesignFiles() = default;

void DesignFiles::addToMenu(QMenu& menu) {
    menu.addAction(open_);
    menu.addAction(save_);
    menu.addAction(saveAs_);
    const QStringList recent = recentFiles();
    if (!recent.isEmpty()) {
        menu.addSeparator();
        int number = 0;
        for (const QString& path : recent) {
            ++number;
            QAction* a = menu.addAction(
                QStringLiteral("&%1 %2").arg(number).arg(QFileInfo(path).fileName()));
            a->setToolTip(QDir::toNativeSeparators(path));
            connect(a, &QAction::triggered, this, [this, path] {
                if (mayDiscardChanges()) open(path);
            });
        }
        menu.setToolTipsVisible(true);
    }
    menu.addSeparator();
    menu.addAction(guide_);
}

EntryTexts DesignFiles::currentTexts() const {
    EntryTexts texts;
    for (int k = 1; k <= kEntryCount; ++k)
        texts[static_cast<std::size_t>(k)] = controls_.entryText(k);
    return texts;
}

bool DesignFiles::modified() const {
    // Typing in the entries without a file asks nothing, as ever; a band
    // analysis that was changed does, file or not.
    if (workbench_.modified && workbench_.modified()) return true;
    return !file_.isEmpty() && currentTexts() != savedTexts_;
}

void DesignFiles::linkWorkbench(WorkbenchLink link) {
    workbench_ = std::move(link);
}

void DesignFiles::workbenchChanged() {
    refreshTitle();
}

void DesignFiles::refreshTitle() {
    if (file_.isEmpty()) {
        window_.setWindowTitle(baseTitle_);
        window_.setWindowModified(false);
        return;
    }
    window_.setWindowTitle(
        QStringLiteral("%1[*] - %2").arg(QFileInfo(file_).fileName(), baseTitle_));
    window_.setWindowModified(modified());
}

bool DesignFiles::open(const QString& path) {
    const DesignRead read = readDesignFile(nativePath(path));
    if (!read.ok()) {
        if (read.message.problem == DesignProblem::Unreadable) forget(path);
        report_(DesignMessages::text(read.message));
        return false;
    }
    document_ = *read.document;
    // The design as the entries will show it, as the command line takes it.
    document_.design = asEntriesShow(document_.design);
    savedTexts_ = entryTextsOf(document_.design);
    for (int k = 1; k <= kEntryCount; ++k)
        controls_.setEntryText(k, savedTexts_[static_cast<std::size_t>(k)]);
    file_ = QFileInfo(path).absoluteFilePath();
    if (workbench_.show) workbench_.show(document_);
    remember(file_);
    refreshTitle();
    emit documentOpened();
    run_();
    return true;
}

void DesignFiles::openAsked() {
    if (!mayDiscardChanges()) return;
    const QString path = askFile_(Ask::Open, file_.isEmpty() ? QString() : QFileInfo(file_).path());
    if (!path.isEmpty()) open(path);
}

bool DesignFiles::save() {
    if (file_.isEmpty()) return saveAs();
    return saveTo(file_);
}

bool DesignFiles::saveAs() {
    QString path = askFile_(Ask::Save, file_);
    if (path.isEmpty()) return false;
    if (QFileInfo(path).suffix().isEmpty()) path += kSuffix;
    return saveTo(path);
}

bool DesignFiles::saveTo(const QString& path) {
    // What a run would read from the entries, without touching them.
    const EntryTexts texts = currentTexts();
    EntryTexts normalised = texts;
    DesignDocument document = document_;
    // The band analysis's rows, power and ratings go into the file once they
    // were changed; until then the file keeps what it held (no rows: the
    // nine default bands).
    if (workbench_.modified && workbench_.collect && workbench_.modified())
        workbench_.collect(document);
    try {
        document.design = normaliseEntries(normalised);
    } catch (const std::exception& e) {
        report_(tr("Proiectul nu poate fi salvat: %1").arg(utf8(e.what())));
        return false;
    }
    // The same save as the command line's: atomic, through links to the file
    // they name, never over a file the user may not write, a full disk named,
    // and nothing written that the reader would refuse.
    if (const std::optional<DesignMessage> failure = saveDesignFile(nativePath(path), document)) {
        report_(DesignMessages::text(*failure));
        return false;
    }
    document_ = document;
    savedTexts_ = texts;
    if (workbench_.saved) workbench_.saved();
    file_ = QFileInfo(path).absoluteFilePath();
    remember(file_);
    refreshTitle();
    return true;
}

bool DesignFiles::mayDiscardChanges() {
    if (!modified()) return true;
    switch (askSave_(QFileInfo(file_).fileName())) {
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
    if (list.size() > kRecentCount) list.resize(kRecentCount);
    return list;
}

void DesignFiles::remember(const QString& path) {
    QStringList list = recentFiles();
    list.removeAll(path);
    list.prepend(path);
    if (list.size() > kRecentCount) list.resize(kRecentCount);
    QSettings().setValue(kRecentKey, list);
}

void DesignFiles::forget(const QString& path) {
    QStringList list = recentFiles();
    if (list.removeAll(QFileInfo(path).absoluteFilePath()) > 0)
        QSettings().setValue(kRecentKey, list);
}

void DesignFiles::showGuide() {
    const QString path = userGuidePath();
    if (path.isEmpty()) {
        report_(tr("Ghidul utilizatorului nu a fost gasit (user-guide.md)."));
        return;
    }
    if (!guideWindow_) {
        // A window of its own, not a child of the main window.
        guideWindow_ = std::make_unique<QTextBrowser>();
        guideWindow_->setWindowTitle(tr("Ghidul utilizatorului"));
        guideWindow_->setOpenExternalLinks(true);
        fitToScreen(*guideWindow_, QSize(900, 700));
        guideWindow_->setSearchPaths({QFileInfo(path).path()});
        guideWindow_->setSource(QUrl::fromLocalFile(path), QTextDocument::MarkdownResource);
    }
    guideWindow_->show();
    guideWindow_->raise();
    guideWindow_->activateWindow();
}

}  // namespace tuner
