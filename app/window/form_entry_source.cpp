/*
 * Puts the main window's line edits behind EntrySource. The constructor keeps each edit by its
 * number 1 .. kEntryCount, with its own tooltip, and ties its textChanged both to entriesChanged
 * and to unmarking that entry. entryTexts and writeEntries read and write the edits by number, and
 * run goes through the window's Button1Click. markReadings compares the texts after a run with
 * those typed before it, and tints each entry whose changed text came from something other than a
 * whole number; the mark lasts until that entry's text changes.
 */
#include "app/window/form_entry_source.h"

#include "app/window/form1.h"
#include "app/window/qt_controls.h"
#include "entry/entry.h"

#include <QPalette>
#include <QStringList>

namespace tuner {

FormEntrySource::FormEntrySource(TForm1& form, const QtControls& controls) : form_(form) {
    for (int edit = 1; edit <= kEntryCount; ++edit) {
        QLineEdit* e = controls.entryWidget(edit);
        edits_[static_cast<std::size_t>(edit)] = e;
        // An edit the controls do not have stays null, and every loop over edits_ skips it.
        if (e == nullptr) continue;
        // Kept so that unmark can restore the tip a mark replaced.
        ownTips_[static_cast<std::size_t>(edit)] = e->toolTip();
        connect(e, &QLineEdit::textChanged, this, &EntrySource::entriesChanged);
        // Another text, typed or written, is no longer the one the mark describes.
        connect(e, &QLineEdit::textChanged, this, [this, edit] { unmark(edit); });
    }
}

void FormEntrySource::unmark(int edit) {
    const auto k = static_cast<std::size_t>(edit);
    // Nothing to undo for an unmarked entry, so its palette is not reset on every keystroke.
    if (!marked_[k]) return;
    marked_[k] = false;
    QLineEdit* e = edits_[k];
    e->setToolTip(ownTips_[k]);
    e->setPalette(QPalette());
    e->setProperty("readAsOther", false);
}

void FormEntrySource::markReadings(const EntryTexts& typed) {
    for (int edit = 1; edit <= kEntryCount; ++edit) {
        const auto k = static_cast<std::size_t>(edit);
        QLineEdit* e = edits_[k];
        if (e == nullptr) continue;
        const std::string now = e->text().toStdString();
        // An entry the run did not reach (it failed before) keeps its text:
        // it was not read. A text that is one number is read as written.
        if (now == typed[k]) continue;
        const EntryReading reading = entryReading(typed[k]);
        if (reading.wholeNumber) continue;
        QStringList ignored;
        // Each ignored part is quoted, so parts a and b end the tip as "a", "b".
        for (const std::string& part : reading.ignored)
            ignored << QStringLiteral("\"%1\"").arg(QString::fromStdString(part));
        const QString was = QString::fromStdString(typed[k]);
        const QString read = e->text().trimmed();
        QString tip = ignored.isEmpty() ? tr("\"%1\" nu este un numar: s-a citit %2").arg(was, read)
                                        : tr("\"%1\" nu este un numar: s-a citit %2, fara %3")
                                              .arg(was, read, ignored.join(QStringLiteral(", ")));
        // A subtle mark: the entry's ground tinted, its tip saying why.
        QPalette tinted = e->palette();
        tinted.setColor(QPalette::Base, QColor(255, 236, 200));
        e->setPalette(tinted);
        e->setToolTip(tip);
        e->setProperty("readAsOther", true);
        marked_[k] = true;
    }
}

QString FormEntrySource::readingTip(int edit) const {
    // Out of range or unmarked gives an empty string.
    if (edit < 1 || edit > kEntryCount || !marked_[static_cast<std::size_t>(edit)]) return {};
    return edits_[static_cast<std::size_t>(edit)]->toolTip();
}

EntryTexts FormEntrySource::entryTexts() const {
    EntryTexts texts;
    for (int edit = 1; edit <= kEntryCount; ++edit)
        if (const QLineEdit* e = edits_[static_cast<std::size_t>(edit)])
            texts[static_cast<std::size_t>(edit)] = e->text().toStdString();
    return texts;
}

void FormEntrySource::writeEntries(const std::vector<EntryChange>& changes) {
    // setText fires textChanged, so each written entry also reports entriesChanged and loses its
    // mark.
    for (const EntryChange& change : changes)
        if (change.edit >= 1 && change.edit <= kEntryCount)
            if (QLineEdit* e = edits_[static_cast<std::size_t>(change.edit)])
                e->setText(change.text);
}

void FormEntrySource::run() {
    form_.Button1Click();
}

}  // namespace tuner
