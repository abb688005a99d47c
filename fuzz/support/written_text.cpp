#include "written_text.h"

namespace tarvo::fuzz {

bool onlynumbercharacters(const std::string& text, const std::string& separator) {
    for (std::size_t at = 0; at < text.size();) {
        if (text.compare(at, separator.size(), separator) == 0) {
            at += separator.size();
        } else if ((text[at] >= '0' && text[at] <= '9') || text[at] == '-' || text[at] == 'E') {
            ++at;
        } else {
            return false;
        }
    }
    return true;
}

std::size_t charactercount(const std::string& text, const std::string& separator) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++count) {
        at += text.compare(at, separator.size(), separator) == 0 ? separator.size() : 1;
    }
    return count;
}

std::size_t significantdigits(const std::string& text) {
    const std::string mantissa = text.substr(0, text.find('E'));
    const std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string::npos) return 0;
    const std::size_t last = mantissa.find_last_of("123456789");
    std::size_t count = 0;
    for (std::size_t at = first; at <= last; ++at) {
        if (mantissa[at] >= '0' && mantissa[at] <= '9') ++count;
    }
    return count;
}

}  // namespace tarvo::fuzz
