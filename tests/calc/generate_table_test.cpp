// "Generate G(n) table" against the program's documented examples: the table lines, the
// cutoff ratio, the termination factor, the corrections of the N and ripple fields, and
// exactly what stays assigned when a step fails.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calc/generate_table.h"
#include "calc/memory_window.h"
#include "support/separator_guard.h"
#include "text/errors.h"

namespace tarvo {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

std::string line(int k, const char* value) { return std::to_string(k) + std::string(15, ' ') + value; }

std::vector<std::string> lines(const std::vector<const char*>& values) {
    std::vector<std::string> result;
    for (std::size_t i = 0; i < values.size(); ++i) result.push_back(line(static_cast<int>(i) + 1, values[i]));
    return result;
}

struct TableRow {
    const char* name;
    const char* n;
    const char* ripple;
    std::vector<const char*> g;  // every line's value, in order
    const char* ratio;
    double gterm;  // 0: not checked (Butterworth leaves it as it was)
    const char* edit1;
    const char* edit2;
};

const TableRow kTables[] = {
    {"chebyshev_5_at_0_1_db", "5", "0.1", {"1.146813", "1.371213", "1.975003", "1.371213", "1.146813"},
     "1.134718", 1, "5", "0.1"},
    {"chebyshev_4_at_0_5_db", "4", "0.5", {"1.670306", "1.192565", "2.366115", "0.841864"}, "1.093102",
     0.5040181, "4", "0.5"},
    {"chebyshev_6_at_1_db", "6", "1", {"2.154590", "1.104133", "3.063421", "1.151782", "2.936688", "0.810081"},
     "1.023442", 0.3759791, "6", "1"},
    {"butterworth_3", "3", "0", {"1.000000", "2.000000", "1.000000"}, "1.000000", 0, "3", "0"},
    {"single_element", "1", "0.5", {"0.698623"}, "2.862775", 1, "1", "0.5"},
    {"negative_zero_ripple_is_butterworth", "5", "-0", {"0.618034", "1.618034", "2.000000", "1.618034", "0.618034"},
     "1.000000", 0, "5", "-0"},
    {"negative_ripple_gives_ones", "5", "-1", {"1.000000", "1.000000", "1.000000", "1.000000", "1.000000"},
     "1.000000", 1, "5", "-1"},
    {"ripple_above_3_db_is_limited", "5", "3.5", {"3.481288", "0.761919", "4.537546", "0.761919", "3.481288"},
     "1.000095", 1, "5", "3.000"},
    {"zero_count_butterworth", "0", "0", {}, "1.000000", 0, "0", "0"},
    {"negative_count_butterworth", "-4", "0", {}, "1.000000", 0, "-4", "0"},
    {"zero_count_negative_ripple", "0", "-2", {}, "1.000000", 1, "0", "-2"},
    {"negative_odd_count_chebyshev", "-3", "0.5", {}, "1.167485", 1, "-3", "0.5"},
};

class GenerateTable : public ::testing::TestWithParam<TableRow> {};

TEST_P(GenerateTable, ShowsTheDocumentedTable) {
    const TableRow& row = GetParam();
    TDesignState state;
    MemoryWindow window;
    window.setfieldtext(Field::Edit1, row.n);
    window.setfieldtext(Field::Edit2, row.ripple);

    generatetable(state, window);

    EXPECT_THAT(window.lines(List::Memo1), ElementsAreArray(lines(row.g)));
    EXPECT_EQ(window.fieldtext(Field::Edit3), row.ratio);
    EXPECT_EQ(window.fieldtext(Field::Edit1), row.edit1);
    EXPECT_EQ(window.fieldtext(Field::Edit2), row.edit2);
    if (row.gterm != 0) {
        EXPECT_NEAR(state.gterm, row.gterm, 5e-8);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, GenerateTable, ::testing::ValuesIn(kTables),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GenerateTableLimits, SixtyOneElementsBecomeSixty) {
    TDesignState state;
    MemoryWindow window;
    window.setfieldtext(Field::Edit1, "61");
    generatetable(state, window);
    EXPECT_EQ(state.nelem, 60);
    EXPECT_EQ(window.fieldtext(Field::Edit1), "60");
    const auto& shown = window.lines(List::Memo1);
    ASSERT_EQ(shown.size(), 60u);
    EXPECT_EQ(shown.front(), line(1, "1.217761"));
    EXPECT_EQ(shown.back(), line(60, "0.898477"));
    EXPECT_EQ(window.fieldtext(Field::Edit3), "1.000915");
    EXPECT_NEAR(state.gterm, 0.7378106, 5e-8);
}

TEST(GenerateTableLimits, SixtyElementsAtSmallRipple) {
    TDesignState state;
    MemoryWindow window;
    window.setfieldtext(Field::Edit1, "60");
    window.setfieldtext(Field::Edit2, "0.01");
    generatetable(state, window);
    const auto& shown = window.lines(List::Memo1);
    ASSERT_EQ(shown.size(), 60u);
    EXPECT_EQ(shown.front(), line(1, "0.841610"));
    EXPECT_EQ(shown.back(), line(60, "0.764581"));
    EXPECT_EQ(window.fieldtext(Field::Edit3), "1.001932");
    EXPECT_NEAR(state.gterm, 0.9084741, 5e-8);
}

TEST(GenerateTableLimits, NegativeOddCountHasTheRatioOfItsMagnitude) {
    TDesignState state;
    MemoryWindow window;
    window.setfieldtext(Field::Edit1, "3");
    window.setfieldtext(Field::Edit2, "0.5");
    generatetable(state, window);
    const std::string ratiofor3 = window.fieldtext(Field::Edit3);
    window.setfieldtext(Field::Edit1, "-3");
    generatetable(state, window);
    EXPECT_EQ(window.fieldtext(Field::Edit3), ratiofor3);
    EXPECT_THAT(window.lines(List::Memo1), IsEmpty());
    EXPECT_EQ(state.gterm, 1);
}

// ---- failures -------------------------------------------------------------------------

// A state and window after a good 5-element 0.1 dB generation, to see what a failing
// generation leaves behind.
class GenerateTableFailure : public ::testing::Test {
protected:
    void SetUp() override {
        generatetable(state, window);
        before = state;
        memo1before = window.lines(List::Memo1);
    }

    std::string failure(const char* n, const char* ripple) {
        window.setfieldtext(Field::Edit1, n);
        window.setfieldtext(Field::Edit2, ripple);
        try {
            generatetable(state, window);
        } catch (const Error& error) {
            return withfullstop(error.what());
        }
        return "no error";
    }

    void expecttableunchanged() {
        EXPECT_EQ(state.g, before.g);
        EXPECT_EQ(state.fratio, before.fratio);
        EXPECT_EQ(window.lines(List::Memo1), memo1before);
        EXPECT_EQ(window.fieldtext(Field::Edit3), "1.134718");
    }

    TDesignState state;
    MemoryWindow window;
    TDesignState before;
    std::vector<std::string> memo1before;
};

TEST_F(GenerateTableFailure, BadCountChangesNothing) {
    EXPECT_EQ(failure("abc", "0.1"), "'abc' is not a valid integer value.");
    EXPECT_EQ(state.nelem, 5);
    EXPECT_EQ(state.ripple, before.ripple);
    expecttableunchanged();
}

TEST_F(GenerateTableFailure, BadRippleKeepsTheNewCountUnlimited) {
    EXPECT_EQ(failure("100", "abc"), "'abc' is not a valid floating point value.");
    EXPECT_EQ(state.nelem, 100);
    EXPECT_EQ(window.fieldtext(Field::Edit1), "100");
    expecttableunchanged();

    EXPECT_EQ(failure("7", "x"), "'x' is not a valid floating point value.");
    EXPECT_EQ(state.nelem, 7);
    expecttableunchanged();
}

TEST_F(GenerateTableFailure, RippleBeyondDoubleRangeStoresNothing) {
    EXPECT_EQ(failure("5", "1E400"), "Floating point overflow.");
    EXPECT_EQ(state.ripple, before.ripple);
    expecttableunchanged();
}

TEST_F(GenerateTableFailure, ZeroCountWithRippleDividesByZeroAfterStoringTheCorrection) {
    EXPECT_EQ(failure("0", "0.5"), "Floating point division by zero.");
    EXPECT_EQ(state.nelem, 0);
    EXPECT_EQ(state.ripple, 0.5);
    expecttableunchanged();

    EXPECT_EQ(failure("0", "4"), "Floating point division by zero.");
    EXPECT_EQ(state.ripple, 3);
    EXPECT_EQ(window.fieldtext(Field::Edit2), "3.000");
    expecttableunchanged();
}

TEST_F(GenerateTableFailure, VanishingRippleFailsOnEpsilonOrOnCoth) {
    // 10^(ripple/10) rounds to 1: ε = 0 and 1/ε divides by zero.
    EXPECT_EQ(failure("5", "1E-19"), "Floating point division by zero.");
    expecttableunchanged();
    // ε is tiny but nonzero; e^h rounds to 1 at step 6, after fratio was stored.
    EXPECT_EQ(failure("5", "3E-19"), "Floating point division by zero.");
    EXPECT_NE(state.fratio, before.fratio);
    EXPECT_EQ(window.fieldtext(Field::Edit3), "1.134718");
    EXPECT_EQ(window.lines(List::Memo1), memo1before);
}

TEST(GenerateTableSeparator, CommaUserMustTypeComma) {
    testing::SeparatorGuard guard(",");
    TDesignState state;
    MemoryWindow window;
    try {
        generatetable(state, window);
        FAIL() << "the initial ripple text read with ','";
    } catch (const ConversionError& error) {
        EXPECT_STREQ(error.what(), "'0.1' is not a valid floating point value");
    }
    window.setfieldtext(Field::Edit2, "3,5");
    generatetable(state, window);
    EXPECT_EQ(window.fieldtext(Field::Edit2), "3.000");
    EXPECT_EQ(window.lines(List::Memo1).front(), line(1, "3,481288"));
    EXPECT_THROW(generatetable(state, window), ConversionError);  // "3.000" does not read with ','
}

TEST(GenerateTableRerun, EntriesAboveTheNewCountKeepOlderValues) {
    TDesignState state;
    MemoryWindow window;
    window.setfieldtext(Field::Edit1, "6");
    generatetable(state, window);
    const double sixth = state.g[6];
    window.setfieldtext(Field::Edit1, "3");
    generatetable(state, window);
    EXPECT_EQ(state.g[6], sixth);
    EXPECT_EQ(window.lines(List::Memo1).size(), 3u);
}

}  // namespace
}  // namespace tarvo
