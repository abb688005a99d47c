#pragma once

#include <cstddef>
#include <string>

// Plain observations on a writer's text, shared by the format targets.
namespace tarvo::fuzz {

// The text holds only digits, "-", "E" and the separator: no grouping character, no
// blank, no "+".
bool onlynumbercharacters(const std::string& text, const std::string& separator);

// Length in characters, the separator counting as one character.
std::size_t charactercount(const std::string& text, const std::string& separator);

// How many significant digits the text shows: from the first nonzero digit before any
// "E" to the last nonzero digit.
std::size_t significantdigits(const std::string& text);

}  // namespace tarvo::fuzz
