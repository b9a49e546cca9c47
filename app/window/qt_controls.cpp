/*
 * Gives the program numbered access to a form's entries, labels and radio buttons. The constructor
 * fills each array once with the direct children named by prefix and number. Later calls index
 * these arrays through pick, which throws std::out_of_range for a number outside the array or for
 * a slot that no child filled. Only showControl searches the form by name, at each call.
 */
#include "app/window/qt_controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <stdexcept>
#include <string>

namespace tuner {

namespace {

QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

template <class Widget, std::size_t N>
void collect(QWidget& form, const char* prefix, std::array<Widget*, N>& into) {
    // Slot 0 stays null, so the first number is 1: for edits_ of 23 slots this asks for Edit1 to
    // Edit22, and a name the form lacks leaves its slot null.
    for (std::size_t k = 1; k < N; ++k)
        into[k] = form.findChild<Widget*>(QString::fromLatin1(prefix) + QString::number(k),
                                          Qt::FindDirectChildrenOnly);
}

template <class Widget, std::size_t N>
Widget& pick(const std::array<Widget*, N>& from, int number, const char* prefix) {
    if (number > 0 && static_cast<std::size_t>(number) < N &&
        from[static_cast<std::size_t>(number)])
        return *from[static_cast<std::size_t>(number)];
    throw std::out_of_range(std::string("no control ") + prefix + std::to_string(number));
}

}  // namespace

QtControls::QtControls(QWidget& form) : form_(form) {
    collect(form, "Edit", edits_);
    collect(form, "Label", labels_);
    collect(form, "RadioButton", radios_);
}

QLineEdit& QtControls::edit(int number) const {
    return pick(edits_, number, "Edit");
}
// Unlike edit, an unknown number gives nullptr instead of throwing, and a slot that no child
// filled is null too.
QLineEdit* QtControls::entryWidget(int number) const {
    if (number <= 0 || static_cast<std::size_t>(number) >= edits_.size()) return nullptr;
    return edits_[static_cast<std::size_t>(number)];
}

QLabel& QtControls::label(int number) const {
    return pick(labels_, number, "Label");
}

std::string QtControls::entryText(int number) const {
    return edit(number).text().toStdString();
}

// The entry shows the beginning of its new text, the sign included, also
// where the text is wider than the entry. An entry whose text and cursor
// stay as they are is left alone: it need not paint again.
void QtControls::setEntryText(int number, std::string_view text) {
    QLineEdit& e = edit(number);
    const QString shown = qs(text);
    if (e.text() != shown) e.setText(shown);
    if (e.cursorPosition() != 0) e.setCursorPosition(0);
}

void QtControls::setLabelCaption(int number, std::string_view text) {
    QLabel& l = label(number);
    l.setText(qs(text));
    // The label resizes to its new text, so a longer caption is not cut off.
    l.adjustSize();
}

void QtControls::showControl(std::string_view name) {
    QWidget* control = form_.findChild<QWidget*>(qs(name), Qt::FindDirectChildrenOnly);
    if (!control) throw std::out_of_range("no control " + std::string(name));
    control->show();
}

void QtControls::checkRadioButton(int radio) {
    pick(radios_, radio, "RadioButton").setChecked(true);
}

}  // namespace tuner
