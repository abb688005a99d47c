#include "cli/man_page.h"

#include <sstream>
#include <string_view>
#include <vector>

namespace tarvo::cli {
namespace {

constexpr std::string_view kProgram = "tarvo-cli";

std::vector<std::string> splitlines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// The text as roff shows it literally: a backslash is \e and a dash \- (a minus, not a
// hyphen that could break a line inside an option's name).
std::string escaped(std::string_view text) {
    std::string result;
    for (char c : text) {
        if (c == '\\') {
            result += "\\e";
        } else if (c == '-') {
            result += "\\-";
        } else {
            result += c;
        }
    }
    return result;
}

// A text line: escaped, and guarded by \& where a leading "." or "'" would make it a request.
std::string textline(std::string_view text) {
    const std::string line = escaped(text);
    return (line.starts_with('.') || line.starts_with('\'')) ? "\\&" + line + "\n" : line + "\n";
}

// An option's name in bold, its value's placeholder in italics: "--save FILE".
std::string optionterm(const std::string& term) {
    const auto blank = term.find(' ');
    if (blank == std::string::npos) return "\\fB" + escaped(term) + "\\fR\n";
    return "\\fB" + escaped(term.substr(0, blank)) + "\\fR \\fI" + escaped(trimmed(term.substr(blank))) + "\\fR\n";
}

}  // namespace

std::string manpage(const std::string& helpText, const std::string& version) {
    const std::vector<std::string> lines = splitlines(helpText);
    std::size_t i = 0;
    std::string page = ".TH TARVO\\-CLI 1 \"\" \"" + escaped(std::string(kProgram) + " " + version) +
                       "\" \"User Commands\"\n"
                       ".SH NAME\n"
                       "tarvo\\-cli \\- design passive LC ladder filters\n";

    // Each form of the command, its continuation lines joined to it.
    std::vector<std::string> forms;
    for (; i < lines.size() && !lines[i].empty(); ++i) {
        std::string_view line = lines[i];
        if (line.starts_with("Usage:")) line.remove_prefix(6);
        const std::string words = trimmed(line);
        if (words.starts_with(kProgram) || forms.empty()) {
            forms.push_back(words);
        } else {
            forms.back() += " " + words;
        }
    }
    page += ".SH SYNOPSIS\n";
    for (std::size_t k = 0; k < forms.size(); ++k) {
        if (k > 0) page += ".br\n";
        std::string_view form = forms[k];
        if (form.starts_with(kProgram)) {
            form.remove_prefix(kProgram.size());
            page += "\\fB" + escaped(kProgram) + "\\fR" + escaped(form) + "\n";
        } else {
            page += textline(form);
        }
    }

    // Paragraphs up to "Options:", then the options, then paragraphs again. The options
    // may come in groups, each after a paragraph of its own: everything up to the last
    // option's entry belongs to the options.
    std::size_t lastOption = i;
    for (std::size_t k = i; k < lines.size(); ++k) {
        if (lines[k].starts_with("  --")) lastOption = k;
    }
    enum class Part { Description, Options, Notes };
    Part part = Part::Description;
    page += ".SH DESCRIPTION\n";
    bool sectionEmpty = true;   // no paragraph yet in the section: it needs no .PP
    bool paragraphOpen = false;
    for (; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty()) {
            paragraphOpen = false;
            if (part == Part::Options && i > lastOption) part = Part::Notes;
        } else if (part == Part::Description && line == "Options:") {
            part = Part::Options;
            page += ".SH OPTIONS\n";
        } else if (part == Part::Options && line.starts_with("  --")) {
            const auto gap = line.find("  ", 2);
            page += ".TP\n" + optionterm(trimmed(std::string_view(line).substr(0, gap)));
            if (gap != std::string::npos) page += textline(trimmed(std::string_view(line).substr(gap)));
            paragraphOpen = false;  // a paragraph after the entry starts afresh, not inside it
        } else if (part == Part::Options && !line.starts_with(" ")) {
            // The paragraph that heads a group of options.
            if (!paragraphOpen) page += ".PP\n";
            paragraphOpen = true;
            page += textline(trimmed(line));
        } else {
            if (part == Part::Notes && sectionEmpty) page += ".SH NOTES\n";
            if (part != Part::Options && !paragraphOpen) {
                if (!sectionEmpty) page += ".PP\n";
                paragraphOpen = true;
            }
            sectionEmpty = false;
            page += textline(trimmed(line));
        }
        if (part == Part::Options) sectionEmpty = true;
    }
    return page;
}

}  // namespace tarvo::cli
