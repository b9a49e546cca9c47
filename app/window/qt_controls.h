#pragma once
// IControls over the window's widgets: entries EditN, labels LabelN and radio
// buttons RadioButtonN, found by their object names once, at construction.

#include <QWidget>
#include <array>

#include "common/controls.h"

class QLabel;
class QLineEdit;
class QRadioButton;

namespace tuner {

class QtControls final : public IControls {
  public:
    // `form` holds the controls as its children.
    explicit QtControls(QWidget& form);

    std::string entryText(int edit) const override;
    void setEntryText(int edit, std::string_view text) override;
    void setLabelCaption(int label, std::string_view text) override;
    void showControl(std::string_view name) override;
    // setChecked runs no handler of the program: those are bound to mouse
    // presses only. The other radio buttons of the group uncheck themselves.
    void checkRadioButton(int radio) override;
    // Entry `number` (1 .. 22), or nullptr.
    QLineEdit* entryWidget(int number) const;

  private:
    QLineEdit& edit(int number) const;
    QLabel& label(int number) const;

    QWidget& form_;
    std::array<QLineEdit*, 23> edits_{};     // [1] .. [22]
    std::array<QLabel*, 15> labels_{};       // [1] .. [14], no 7
    std::array<QRadioButton*, 5> radios_{};  // [1] .. [4]
};

}  // namespace tuner
