#include "errors.h"

namespace tarvo {

std::string withfullstop(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        std::string shown = message;
        shown.push_back('.');
        return shown;
    }
    return message;
}

}  // namespace tarvo
