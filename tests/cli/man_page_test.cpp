// The manual page made from the help text: the sections a help text of each shape gives,
// roff's special characters shown as written, and every option of the real help.
#include "cli/man_page.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "cli/command_line.h"

namespace tarvo::cli {
namespace {

constexpr const char* kHeader =
    ".TH TARVO\\-CLI 1 \"\" \"tarvo\\-cli 2.3.4\" \"User Commands\"\n"
    ".SH NAME\n"
    "tarvo\\-cli \\- design passive LC ladder filters\n";

struct PageRow {
    const char* name;
    const char* help;
    const char* expectedAfterHeader;
};

const PageRow kPages[] = {
    {"every_part",
     "Usage: tarvo-cli [--n TEXT]\n"
     "                 [--json]\n"
     "       tarvo-cli --help\n"
     "\n"
     "First paragraph,\n"
     "two lines.\n"
     "\n"
     "Second paragraph.\n"
     "\n"
     "Options:\n"
     "  --n TEXT        number of elements\n"
     "                  (default 5)\n"
     "  --response FILE\n"
     "                  the sweep as CSV\n"
     "  --json          print JSON\n"
     "\n"
     "A note.\n"
     "\n"
     "Another note.\n",
     ".SH SYNOPSIS\n"
     "\\fBtarvo\\-cli\\fR [\\-\\-n TEXT] [\\-\\-json]\n"
     ".br\n"
     "\\fBtarvo\\-cli\\fR \\-\\-help\n"
     ".SH DESCRIPTION\n"
     "First paragraph,\n"
     "two lines.\n"
     ".PP\n"
     "Second paragraph.\n"
     ".SH OPTIONS\n"
     ".TP\n"
     "\\fB\\-\\-n\\fR \\fITEXT\\fR\n"
     "number of elements\n"
     "(default 5)\n"
     ".TP\n"
     "\\fB\\-\\-response\\fR \\fIFILE\\fR\n"
     "the sweep as CSV\n"
     ".TP\n"
     "\\fB\\-\\-json\\fR\n"
     "print JSON\n"
     ".SH NOTES\n"
     "A note.\n"
     ".PP\n"
     "Another note.\n"},
    {"a_group_of_options_after_its_own_paragraph",
     "Usage: tarvo-cli --help\n"
     "\n"
     "Options:\n"
     "  --help          show this help\n"
     "\n"
     "Standard values,\n"
     "after a design.\n"
     "  --c-series E    the series\n"
     "                  of the capacitors\n"
     "\n"
     "A note.\n",
     ".SH SYNOPSIS\n"
     "\\fBtarvo\\-cli\\fR \\-\\-help\n"
     ".SH DESCRIPTION\n"
     ".SH OPTIONS\n"
     ".TP\n"
     "\\fB\\-\\-help\\fR\n"
     "show this help\n"
     ".PP\n"
     "Standard values,\n"
     "after a design.\n"
     ".TP\n"
     "\\fB\\-\\-c\\-series\\fR \\fIE\\fR\n"
     "the series\n"
     "of the capacitors\n"
     ".SH NOTES\n"
     "A note.\n"},
    // The help has such paragraphs after a group's last option, with more options below.
    {"a_paragraph_right_after_an_option_entry",
     "Usage: tarvo-cli --help\n"
     "\n"
     "Options:\n"
     "Standard values.\n"
     "  --c-series E    the series\n"
     "A series prints the parts.\n"
     "  --json          print JSON\n",
     ".SH SYNOPSIS\n"
     "\\fBtarvo\\-cli\\fR \\-\\-help\n"
     ".SH DESCRIPTION\n"
     ".SH OPTIONS\n"
     ".PP\n"
     "Standard values.\n"
     ".TP\n"
     "\\fB\\-\\-c\\-series\\fR \\fIE\\fR\n"
     "the series\n"
     ".PP\n"
     "A series prints the parts.\n"
     ".TP\n"
     "\\fB\\-\\-json\\fR\n"
     "print JSON\n"},
    {"no_notes_no_empty_section",
     "Usage: tarvo-cli --help\n"
     "\n"
     "Options:\n"
     "  --help          show this help\n",
     ".SH SYNOPSIS\n"
     "\\fBtarvo\\-cli\\fR \\-\\-help\n"
     ".SH DESCRIPTION\n"
     ".SH OPTIONS\n"
     ".TP\n"
     "\\fB\\-\\-help\\fR\n"
     "show this help\n"},
    {"special_characters_show_as_written",
     "Usage: tarvo-cli\n"
     "\n"
     "A backslash \\ and a minus -1;\n"
     ".a line that starts with a dot\n"
     "'and one with a quote\n",
     ".SH SYNOPSIS\n"
     "\\fBtarvo\\-cli\\fR\n"
     ".SH DESCRIPTION\n"
     "A backslash \\e and a minus \\-1;\n"
     "\\&.a line that starts with a dot\n"
     "\\&'and one with a quote\n"},
};

class ManPage : public ::testing::TestWithParam<PageRow> {};

TEST_P(ManPage, GivesTheSectionsOfTheHelp) {
    EXPECT_EQ(manpage(GetParam().help, "2.3.4"), std::string(kHeader) + GetParam().expectedAfterHeader);
}

INSTANTIATE_TEST_SUITE_P(Table, ManPage, ::testing::ValuesIn(kPages),
                         [](const auto& info) { return std::string(info.param.name); });

// Every option the help explains is an entry of the page, in the help's order, and no
// text line of the page could be read as a request.
TEST(ManPageOfTheHelp, HasAnEntryForEveryOption) {
    const std::string page = manpage(helptext(), "1.0");
    std::istringstream help(helptext());
    std::string line;
    std::size_t searchFrom = page.find(".SH OPTIONS\n");
    ASSERT_NE(searchFrom, std::string::npos);
    int options = 0;
    while (std::getline(help, line)) {
        if (!line.starts_with("  --")) continue;
        std::string name = line.substr(2, line.find(' ', 2) - 2);
        std::string entry = ".TP\n\\fB";
        for (char c : name) entry += c == '-' ? std::string("\\-") : std::string(1, c);
        const auto found = page.find(entry + "\\fR", searchFrom);
        EXPECT_NE(found, std::string::npos) << name;
        if (found != std::string::npos) searchFrom = found;
        ++options;
    }
    EXPECT_GT(options, 0);  // the help's layout is still the one the page reads

    std::istringstream lines(page);
    while (std::getline(lines, line)) {
        if (!line.starts_with('.') && !line.starts_with('\'')) continue;
        const std::string request = line.substr(0, 3);
        EXPECT_TRUE(request == ".TH" || request == ".SH" || request == ".TP" || request == ".PP" || request == ".br")
            << line;
    }
}

}  // namespace
}  // namespace tarvo::cli
