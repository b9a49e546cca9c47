#pragma once
// The window's design files: opening a .tuner file into the entries (and
// running once, as a press of START CALCULE), saving the entries to it,
// the recently used designs, the title with its modified marker and the
// question before unsaved changes are lost. Also the user guide (F1).
//
// Without a design file the title stays the window's own, and closing asks
// only where the band analysis's table, power or ratings were changed.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "design/design_file.h"
#include "model/entries.h"

class QAction;
class QMenu;
class QTextBrowser;
class QWidget;

namespace tuner {

class IControls;

class DesignFiles : public QObject {
    Q_OBJECT

  public:
    // `run` presses START CALCULE; `report` shows a message over the window.
    DesignFiles(QWidget& window, IControls& controls, std::function<void()> run,
                std::function<void(const QString&)> report);
    ~DesignFiles() override;

    // Asks for a file to open or a name to save under; empty when the user
    // cancels. The default shows the file dialog; tests put their own here.
    enum class Ask { Open, Save };
    using FileAsker = std::function<QString(Ask ask, const QString& suggestion)>;
    void setFileAsker(FileAsker asker) { askFile_ = std::move(asker); }

    // Asks whether to save the changes before they would be lost.
    enum class Answer { Save, Discard, Cancel };
    using SaveQuestion = std::function<Answer(const QString& fileName)>;
    void setSaveQuestion(SaveQuestion question) { askSave_ = std::move(question); }

    // The actions, with their shortcuts on the window.
    QAction& openAction() { return *open_; }
    QAction& saveAction() { return *save_; }
    QAction& saveAsAction() { return *saveAs_; }
    QAction& guideAction() { return *guide_; }
    // Open, save, save as, the recent designs and the guide, appended.
    void addToMenu(QMenu& menu);

    // Opens `path` into the entries and runs once. A bad file changes
    // nothing and shows its message; returns whether the design opened.
    bool open(const QString& path);
    // The open file, or empty.
    QString currentFile() const { return file_; }
    // Whether an entry differs from the open file, or the band analysis's
    // part from what it last showed or saved.
    bool modified() const;
    // Paths of the recently used designs, the latest first.
    QStringList recentFiles() const;

    // The band analysis's part of the document (loads, power, ratings).
    // Until it is linked, the file's are kept as they were read.
    struct WorkbenchLink {
        // Writes its present state into a document.
        std::function<void(DesignDocument&)> collect;
        // Shows the document of a file just opened, as unmodified.
        std::function<void(const DesignDocument&)> show;
        // Whether it differs from what it last showed or saved.
        std::function<bool()> modified;
        // What it shows was saved.
        std::function<void()> saved;
    };
    void linkWorkbench(WorkbenchLink link);
    // What the file holds beside the entries.
    const DesignDocument& document() const { return document_; }

    // Asks about unsaved changes where there are any; false when the user
    // cancels (or the save fails), and the window must stay.
    bool mayDiscardChanges();

  signals:
    // A file was opened: its entries are shown, and the run follows.
    void documentOpened();

  public slots:
    void openAsked();
    bool save();
    bool saveAs();
    void showGuide();
    // The loads, the power or the ratings were edited in the band analysis.
    void workbenchChanged();

  private:
    bool saveTo(const QString& path);
    void remember(const QString& path);
    void forget(const QString& path);
    void refreshTitle();
    EntryTexts currentTexts() const;

    QWidget& window_;
    IControls& controls_;
    std::function<void()> run_;
    std::function<void(const QString&)> report_;
    FileAsker askFile_;
    SaveQuestion askSave_;
    QString baseTitle_;
    QString file_;             // the open design, or empty
    DesignDocument document_;  // what it holds beside the entries (power, loads)
    EntryTexts savedTexts_;    // the entries as the file holds them
    WorkbenchLink workbench_;
    QAction* open_ = nullptr;
    QAction* save_ = nullptr;
    QAction* saveAs_ = nullptr;
    QAction* guide_ = nullptr;
    std::unique_ptr<QTextBrowser> guideWindow_;
};

// Where the user guide is: installed beside the program
// (../share/doc/antenna-tuner/user-guide.md), else the copy in the sources
// the program was built from; empty when neither exists.
QString userGuidePath();

}  // namespace tuner
