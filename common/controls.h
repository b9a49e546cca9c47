#pragma once
// What the calculation needs of the window's controls, and nothing more.
// Controls are addressed by the numbers in their names: entry 7 is Edit7,
// label 2 is Label2, radio button 1 is RadioButton1.

#include <string>
#include <string_view>

namespace tuner {

class IControls {
  public:
    virtual ~IControls() = default;
    virtual std::string entryText(int edit) const = 0;
    virtual void setEntryText(int edit, std::string_view text) = 0;
    // The label resizes to its new text.
    virtual void setLabelCaption(int label, std::string_view text) = 0;
    // Shows a control by its name ("Button2", "RadioButton4"); a shown one stays shown.
    virtual void showControl(std::string_view name) = 0;
    // Checks one radio button and unchecks the other three, without running
    // any handler of the program.
    virtual void checkRadioButton(int radio) = 0;
};

}  // namespace tuner
