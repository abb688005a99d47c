#include "decimal_separator.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>

namespace tarvo {
namespace {

std::string& separatorstorage() {
    static std::string separator = ".";
    return separator;
}

// Length in bytes of the UTF-8 sequence that starts with lead; a stray byte counts as one.
std::size_t utf8length(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC2 && lead < 0xE0) return 2;
    return 1;
}

}  // namespace

const std::string& decimalseparator() { return separatorstorage(); }

void setdecimalseparator(std::string_view symbol) {
    if (symbol.empty()) {
        separatorstorage().assign(1, '.');
        return;
    }
    const std::size_t length = std::min(utf8length(static_cast<unsigned char>(symbol[0])),
                                        symbol.size());
    separatorstorage() = std::string(symbol.substr(0, length));
}

std::string localedecimalsymbol() {
    locale_t userlocale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (userlocale == static_cast<locale_t>(nullptr)) return ".";
    std::string symbol = nl_langinfo_l(RADIXCHAR, userlocale);
    freelocale(userlocale);
    return symbol.empty() ? std::string(".") : symbol;
}

}  // namespace tarvo
