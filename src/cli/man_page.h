#pragma once

#include <string>

namespace tarvo::cli {

// The manual page of tarvo-cli in roff (man(7) macros), made from its help text so that
// the two never differ. The help text is read in the layout helptext() writes:
//   - "Usage: tarvo-cli ..." and the lines up to the first empty line: the synopsis, a
//     line that starts with the program's name beginning a new form of the command and
//     an indented line continuing the one before;
//   - then paragraphs separated by empty lines, up to "Options:": the description;
//   - then the options, each starting with two blanks and "--", its words up to a gap of
//     two or more blanks (or the whole line) naming it, the rest and the more deeply
//     indented lines that follow describing it;
//   - then paragraphs again: the notes.
// Every "-" and "\" is escaped, and a line that would start with "." or "'" is guarded,
// so the text shows as written. No date: the page is the same for every build.
std::string manpage(const std::string& helpText, const std::string& version);

}  // namespace tarvo::cli
