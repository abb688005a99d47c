#include "window_access.h"

namespace tarvo {

const char* controlname(Field field) {
    switch (field) {
        case Field::Edit1: return "Edit1";
        case Field::Edit2: return "Edit2";
        case Field::Edit3: return "Edit3";
        case Field::Edit4: return "Edit4";
        case Field::Edit5: return "Edit5";
        case Field::Edit7: return "Edit7";
    }
    return "";
}

const char* controlname(List list) {
    switch (list) {
        case List::Memo1: return "Memo1";
        case List::Memo2: return "Memo2";
    }
    return "";
}

}  // namespace tarvo
