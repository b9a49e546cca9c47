#pragma once
// The design's files, as the windows offer them: opening a .tuner file into
// the session (its design into the entries, and a run once, as a press of
// START CALCULE), saving the session to it, the recently used designs and
// the question before unsaved changes are lost. Also the user guide (F1).
// The session holds the document, the file and the modified state, and
// shows them in the windows' titles.
//
// Without a design file the title stays the window's own, and closing asks
// only where something of the band analysis was changed.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "app/files/design_session.h"

class QAction;
class QLineEdit;
class QMenu;
class QTextBrowser;
class QWidget;

namespace tuner {

class DesignFiles : public QObject {
    Q_OBJECT

  public:
    // The actions on `window` (the main window), over `session`; `report`
    // shows a message over the window.
    DesignFiles(QWidget& window, DesignSession& session,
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

    // Opens `path` into the session: the entries and a run once. A bad file
    // changes nothing and shows its message; returns whether the design
    // opened.
    bool open(const QString& path);
    // The open file, or empty.
    QString currentFile() const { return session_.filePath(); }
    // Paths of the recently used designs, the latest first.
    QStringList recentFiles() const;

    // Asks about unsaved changes where there are any; false when the user
    // cancels (or the save fails), and the window must stay.
    bool mayDiscardChanges();

    // The guide's window once shown (null before), its text and its find
    // box (Ctrl+F; Escape closes the window).
    QWidget* guideWindow() const { return guideWindow_.get(); }
    QTextBrowser* guideText() const { return guideText_; }
    QLineEdit* guideFind() const { return guideFind_; }

  public slots:
    void openAsked();
    bool save();
    bool saveAs();
    // F1: the guide at the topic of the window in use, the one its property
    // "guideTopic" names (a heading of the guide), else at its start.
    void showGuide();
    // The guide at the heading `topic` (its start where it has none).
    void showGuideAt(const QString& topic);

  private:
    bool saveTo(const QString& path);
    void remember(const QString& path);
    void forget(const QString& path);

    QWidget& window_;
    DesignSession& session_;
    std::function<void(const QString&)> report_;
    FileAsker askFile_;
    SaveQuestion askSave_;
    QAction* open_ = nullptr;
    QAction* save_ = nullptr;
    QAction* saveAs_ = nullptr;
    QAction* guide_ = nullptr;
    std::unique_ptr<QWidget> guideWindow_;
    QTextBrowser* guideText_ = nullptr;
    QLineEdit* guideFind_ = nullptr;
};

// Where the user guide is: installed beside the program
// (../share/doc/antenna-tuner/user-guide.md), else the copy in the sources
// the program was built from; empty when neither exists.
QString userGuidePath();

}  // namespace tuner
