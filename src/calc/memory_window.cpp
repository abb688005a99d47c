#include "calc/memory_window.h"

namespace tarvo {

MemoryWindow::MemoryWindow()
    : fields_{{Field::Edit1, "5"},  {Field::Edit2, "0.1"}, {Field::Edit3, "---"},
              {Field::Edit4, "10"}, {Field::Edit5, "50"},  {Field::Edit7, "250"}},
      lists_{{List::Memo1, {"----", ""}}, {List::Memo2, {"", "", ""}}} {}

std::string MemoryWindow::fieldtext(Field field) const { return fields_.at(field); }

void MemoryWindow::setfieldtext(Field field, const std::string& text) { fields_[field] = text; }

void MemoryWindow::clearlist(List list) { lists_[list].clear(); }

void MemoryWindow::addline(List list, const std::string& line) { lists_[list].push_back(line); }

std::optional<std::string> MemoryWindow::runsavedialog() { return savedialoganswer_; }

void MemoryWindow::showinformation(const std::string& text) { informationshown_.push_back(text); }

const std::vector<std::string>& MemoryWindow::lines(List list) const { return lists_.at(list); }

}  // namespace tarvo
