// The full-stop rule of the error box.
#include <gtest/gtest.h>

#include "text/errors.h"

namespace tarvo {
namespace {

struct FullStopRow {
    const char* name;
    const char* message;
    const char* shown;
};

const FullStopRow kRows[] = {
    {"ends_in_letter", "Floating point overflow", "Floating point overflow."},
    {"ends_in_digit", "I/O error 36", "I/O error 36."},
    {"ends_in_quote_before_letter", "'abc' is not a valid integer value",
     "'abc' is not a valid integer value."},
    {"ends_in_full_stop", "Done.", "Done."},
    {"ends_in_blank", "Done ", "Done "},
    {"ends_in_bang", "Done!", "Done!"},
    {"ends_in_parenthesis", "Done)", "Done)"},
    {"ends_in_comma", "Done,", "Done,"},
    {"ends_in_hyphen", "Done-", "Done-"},
    {"ends_in_slash", "Done/", "Done/."},  // '/' sorts after '.'
    {"ends_in_non_ascii_byte", "Gr\xC3\xBC\xC3\x9F", "Gr\xC3\xBC\xC3\x9F."},
    {"empty", "", ""},
};

class FullStop : public ::testing::TestWithParam<FullStopRow> {};

TEST_P(FullStop, AppendsWhenTheLastByteSortsAfterPoint) {
    EXPECT_EQ(withfullstop(GetParam().message), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Table, FullStop, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvo
