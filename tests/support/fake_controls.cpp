/*
 * Records the changes that code under test makes to the window's controls. Each setter updates the
 * matching field and also appends one line to log, so a test can check both the final state and
 * the order of the changes.
 */
#include "tests/support/fake_controls.h"

namespace tuner::test {

FakeControls::FakeControls() : entries(defaultEntryTexts()) {
    for (int k = 1; k <= 5; ++k) {
        labels[k + 1] =
            " L" + std::to_string(k) + "  are  D=              ;  l=                ;  n=";
    }
}

void FakeControls::setEntryText(int edit, std::string_view text) {
    // at() throws std::out_of_range for an edit number missing from the default table, so only
    // listed entries can be set.
    entries.at(edit) = std::string(text);
    log.push_back("Edit" + std::to_string(edit) + "=" + std::string(text));
}

void FakeControls::setLabelCaption(int label, std::string_view text) {
    labels[label] = std::string(text);
    log.push_back("Label" + std::to_string(label) + "=" + std::string(text));
}

void FakeControls::showControl(std::string_view name) {
    shown.insert(std::string(name));
    log.push_back("show " + std::string(name));
}

void FakeControls::checkRadioButton(int radio) {
    checkedRadio = radio;
    log.push_back("check " + std::to_string(radio));
}

}  // namespace tuner::test
