#pragma once

#include <string>
#include <string_view>

// The process-wide decimal separator: the only character the number readers accept
// and the writers produce as a decimal point. It is one character (held as its UTF-8
// bytes), "." until the program reads the user's locale.
//
// The program sets it once at start-up and again whenever the desktop announces
// changed regional settings; all of this happens on the user-interface thread.
namespace tarvo {

const std::string& decimalseparator();

// Keeps the first character of symbol; an empty symbol gives ".".
void setdecimalseparator(std::string_view symbol);

// The decimal symbol of the user's locale as the C library sees it (LC_ALL,
// LC_NUMERIC, LANG), or "." when the locale cannot be loaded.
std::string localedecimalsymbol();

}  // namespace tarvo
