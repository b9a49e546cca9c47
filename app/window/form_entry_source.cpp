#include "app/window/form_entry_source.h"

#include <QLineEdit>

#include "app/window/form1.h"

namespace tuner {

namespace {

QLineEdit* entryOf(const QWidget& form, int edit) {
    return form.findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(edit));
}

}  // namespace

FormEntrySource::FormEntrySource(TForm1& form) : EntrySource(&form), form_(form) {
    for (int edit = 1; edit <= kEntryCount; ++edit)
        if (QLineEdit* e = entryOf(form_, edit))
            connect(e, &QLineEdit::textChanged, this, &EntrySource::entriesChanged);
}

EntryTexts FormEntrySource::entryTexts() const {
    EntryTexts texts;
    for (int edit = 1; edit <= kEntryCount; ++edit)
        if (const QLineEdit* e = entryOf(form_, edit))
            texts[static_cast<std::size_t>(edit)] = e->text().toStdString();
    return texts;
}

void FormEntrySource::applyEntries(const std::vector<EntryChange>& changes) {
    for (const EntryChange& change : changes)
        if (QLineEdit* e = entryOf(form_, change.edit)) e->setText(change.text);
    form_.Button1Click();
}

}  // namespace tuner
