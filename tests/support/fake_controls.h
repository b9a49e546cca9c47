#pragma once
// The window's controls as plain data: the design texts of the 22 entries and
// the five coil labels, which controls were shown, which radio button is checked,
// and a log of every change in order.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/controls.h"
#include "tests/support/fixtures.h"

namespace tuner::test {

class FakeControls : public IControls {
  public:
    FakeControls();

    std::string entryText(int edit) const override { return entries.at(edit); }
    void setEntryText(int edit, std::string_view text) override;
    void setLabelCaption(int label, std::string_view text) override;
    void showControl(std::string_view name) override;
    void checkRadioButton(int radio) override;

    std::map<int, std::string> entries;  // Edit1 .. Edit22
    std::map<int, std::string> labels;   // Label2 .. Label6 design captions, then as set
    std::set<std::string> shown;
    int checkedRadio = 1;
    std::vector<std::string> log;  // "Edit7= 14.25", "Label2=...", "show Button2", "check 1"
};

}  // namespace tuner::test
