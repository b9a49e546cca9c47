#include "app/window/form_entry_source.h"

#include "app/window/form1.h"
#include "app/window/qt_controls.h"

namespace tuner {

FormEntrySource::FormEntrySource(TForm1& form, const QtControls& controls) : form_(form) {
    for (int edit = 1; edit <= kEntryCount; ++edit) {
        QLineEdit* e = controls.entryWidget(edit);
        edits_[static_cast<std::size_t>(edit)] = e;
        if (e != nullptr) connect(e, &QLineEdit::textChanged, this, &EntrySource::entriesChanged);
    }
}

EntryTexts FormEntrySource::entryTexts() const {
    EntryTexts texts;
    for (int edit = 1; edit <= kEntryCount; ++edit)
        if (const QLineEdit* e = edits_[static_cast<std::size_t>(edit)])
            texts[static_cast<std::size_t>(edit)] = e->text().toStdString();
    return texts;
}

void FormEntrySource::writeEntries(const std::vector<EntryChange>& changes) {
    for (const EntryChange& change : changes)
        if (change.edit >= 1 && change.edit <= kEntryCount)
            if (QLineEdit* e = edits_[static_cast<std::size_t>(change.edit)])
                e->setText(change.text);
}

void FormEntrySource::run() {
    form_.Button1Click();
}

}  // namespace tuner
