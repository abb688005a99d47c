#pragma once

#include <optional>
#include <string>

namespace tarvo {

// The main window's controls that the actions read and write, by their control names.
enum class Field { Edit1, Edit2, Edit3, Edit4, Edit5, Edit7 };
enum class List { Memo1, Memo2 };

// The only door between the actions and a window. The real window, the command-line
// program and the tests each implement it. Texts are UTF-8.
class WindowAccess {
public:
    virtual ~WindowAccess() = default;

    virtual std::string fieldtext(Field field) const = 0;
    virtual void setfieldtext(Field field, const std::string& text) = 0;
    virtual void clearlist(List list) = 0;
    virtual void addline(List list, const std::string& line) = 0;
    // Asks for the circuit file's path; nothing when the user cancels or the dialog fails.
    virtual std::optional<std::string> runsavedialog() = 0;
    // The modal information box with one OK button.
    virtual void showinformation(const std::string& text) = 0;
};

const char* controlname(Field field);
const char* controlname(List list);

}  // namespace tarvo
