#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "calc/window_access.h"

namespace tarvo {

// The main window's fields and lists held in memory, starting with the texts the
// window shows at start-up. The command-line program and the tests drive the actions
// through it; its save dialog answers with a preset path.
class MemoryWindow : public WindowAccess {
public:
    MemoryWindow();

    std::string fieldtext(Field field) const override;
    void setfieldtext(Field field, const std::string& text) override;
    void clearlist(List list) override;
    void addline(List list, const std::string& line) override;
    std::optional<std::string> runsavedialog() override;
    void showinformation(const std::string& text) override;

    const std::vector<std::string>& lines(List list) const;
    // The path the save dialog answers with; nothing makes it cancel.
    void setsavedialoganswer(std::optional<std::string> path) { savedialoganswer_ = std::move(path); }
    // Every text shown in the information box, oldest first.
    const std::vector<std::string>& informationshown() const { return informationshown_; }

private:
    std::map<Field, std::string> fields_;
    std::map<List, std::vector<std::string>> lists_;
    std::optional<std::string> savedialoganswer_;
    std::vector<std::string> informationshown_;
};

}  // namespace tarvo
