// "Design Filter" against the program's documented examples: element values, positions,
// source resistance and listing, and what stays assigned when a step fails.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/design_filter.h"
#include "calc/generate_table.h"
#include "calc/memory_window.h"
#include "calc/topology_choice.h"
#include "text/errors.h"

namespace tarvo {
namespace {

using ::testing::ElementsAreArray;

// Both flags are copied onto the state after the table is generated. parallel chooses whether
// element 1 is a shunt part, and lowpass chooses between the capacitor and inductor roles.
struct Topology {
    bool parallel;
    bool lowpass;
};

// One element line of the listing: "k      part       conn     value".
std::string elementline(int k, const char* part, const char* conn, const char* value) {
    // The spacing must match the listing exactly: six spaces after the number, seven after the
    // part and five after the connection. For example, elementline(1, "cap", "par", "414.22")
    // gives "1      cap       par     414.22".
    return std::to_string(k) + "      " + part + "       " + conn + "     " + value;
}

struct ElementText {
    const char* part;
    const char* conn;
    const char* value;
};

// n and ripple are the texts typed into Edit1 and Edit2. elements are given in listing order,
// starting from element 1. rsource is the source resistance as the listing prints it, with two
// decimals.
struct DesignRow {
    const char* name;
    const char* n;
    const char* ripple;
    Topology topology;
    std::vector<ElementText> elements;
    const char* rsource;
};

// The odd-order and Butterworth rows are symmetric and end at 50.00 ohms. The even-order Chebyshev
// rows are not symmetric, and they list a source resistance of 25.20 or 99.20 depending on which
// part comes first. A count of 0 lists only the two resistances.
const DesignRow kDesigns[] = {
    {"chebyshev_5_shunt_first_low_pass", "5", "0.1", {true, true},
     {{"cap", "par", "414.22"}, {"ind", "ser", "1238.18"}, {"cap", "par", "713.36"},
      {"ind", "ser", "1238.18"}, {"cap", "par", "414.22"}},
     "50.00"},
    {"chebyshev_5_series_first_low_pass", "5", "0.1", {false, true},
     {{"ind", "ser", "1035.55"}, {"cap", "par", "495.27"}, {"ind", "ser", "1783.39"},
      {"cap", "par", "495.27"}, {"ind", "ser", "1035.55"}},
     "50.00"},
    {"chebyshev_5_shunt_first_high_pass", "5", "0.1", {true, false},
     {{"ind", "par", "611.52"}, {"cap", "ser", "204.58"}, {"ind", "par", "355.09"},
      {"cap", "ser", "204.58"}, {"ind", "par", "611.52"}},
     "50.00"},
    {"even_order_ends_in_series_part", "4", "0.5", {true, true},
     {{"cap", "par", "581.17"}, {"ind", "ser", "1037.37"}, {"cap", "par", "823.28"}, {"ind", "ser", "732.31"}},
     "25.20"},
    {"even_order_ends_in_shunt_part", "4", "0.5", {false, true},
     {{"ind", "ser", "1452.94"}, {"cap", "par", "414.95"}, {"ind", "ser", "2058.20"}, {"cap", "par", "292.92"}},
     "99.20"},
    {"even_order_high_pass", "4", "0.5", {true, false},
     {{"ind", "par", "435.85"}, {"cap", "ser", "244.18"}, {"ind", "par", "307.68"}, {"cap", "ser", "345.90"}},
     "25.20"},
    {"butterworth_3", "3", "0", {true, true},
     {{"cap", "par", "318.31"}, {"ind", "ser", "1591.55"}, {"cap", "par", "318.31"}},
     "50.00"},
    {"negative_ripple_table", "4", "-1", {true, true},
     {{"cap", "par", "318.31"}, {"ind", "ser", "795.77"}, {"cap", "par", "318.31"}, {"ind", "ser", "795.77"}},
     "50.00"},
    {"no_elements", "0", "0", {true, true}, {}, "50.00"},
};

class DesignFilter : public ::testing::TestWithParam<DesignRow> {};

// Rows are run in the order a user would: the count and ripple fields are read by generatetable,
// and then the topology flags are set directly on the state, so each flag applies only to the
// designfilter call that follows. The cutoff and load fields keep the window's defaults, which the
// expected listings show as a 50 ohm load.
TEST_P(DesignFilter, ListsTheDocumentedDesign) {
    const DesignRow& row = GetParam();
    TDesignState state;
    MemoryWindow window;
    window.setfieldtext(Field::Edit1, row.n);
    window.setfieldtext(Field::Edit2, row.ripple);
    generatetable(state, window);
    state.parallel = row.topology.parallel;
    state.lowpass = row.topology.lowpass;

    designfilter(state, window);

    // The listing is the load line, then one line per element numbered from 1, then the source
    // line.
    std::vector<std::string> expected = {"R Load = 50.00"};
    for (std::size_t i = 0; i < row.elements.size(); ++i) {
        const auto& e = row.elements[i];
        expected.push_back(elementline(static_cast<int>(i) + 1, e.part, e.conn, e.value));
    }
    expected.push_back(std::string("R Source = ") + row.rsource);
    EXPECT_THAT(window.lines(List::Memo2), ElementsAreArray(expected));

    // The slots past the designed count, up to kMaxElements, must hold the cleared values.
    // designfilter resets every slot before it fills the new ones, so no value from an earlier,
    // longer design can remain.
    for (int k = static_cast<int>(row.elements.size()) + 1; k <= kMaxElements; ++k) {
        EXPECT_EQ(state.part[k], "---");
        EXPECT_EQ(state.conn[k], "par");
        EXPECT_EQ(state.value[k], 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DesignFilter, ::testing::ValuesIn(kDesigns),
                         [](const auto& info) { return std::string(info.param.name); });

// With the default 5-element 0.1 dB table, the ratio is about 1.13472. A low pass designs at 10 /
// 1.13472 ≈ 8.8128 MHz and a high pass at 10 × 1.13472 ≈ 11.347 MHz, while the entered cutoff fcut
// stays at 10.
TEST(DesignFilterFrequencies, RippleCutoffFollowsTheRatio) {
    TDesignState state;
    MemoryWindow window;
    generatetable(state, window);
    designfilter(state, window);
    EXPECT_NEAR(state.fdesign, 8.812762, 5e-7);
    EXPECT_EQ(state.fcut, 10);
    state.lowpass = false;
    designfilter(state, window);
    EXPECT_NEAR(state.fdesign, 11.34718, 5e-6);
}

// Fields edited after generatetable are ignored. The listing still has 5 elements plus the two
// resistance lines, 7 in all, and its first value is the default table's 414.22.
TEST(DesignFilterState, UsesTheLastGeneratedTableNotTheFields) {
    TDesignState state;
    MemoryWindow window;
    generatetable(state, window);
    window.setfieldtext(Field::Edit1, "3");
    window.setfieldtext(Field::Edit2, "1");
    designfilter(state, window);
    EXPECT_EQ(window.lines(List::Memo2).size(), 7u);
    EXPECT_EQ(window.lines(List::Memo2)[1], elementline(1, "cap", "par", "414.22"));
}

// With no table the ratio is 0. A high pass multiplies by it, so fdesign becomes 0 and no element
// is listed, whereas a low pass divides by it and fails, as tested further down.
TEST(DesignFilterBeforeAnyTable, HighPassListsOnlyTheResistances) {
    TDesignState state;
    MemoryWindow window;
    state.lowpass = false;
    designfilter(state, window);
    EXPECT_THAT(window.lines(List::Memo2), ElementsAreArray({"R Load = 50.00", "R Source = 50.00"}));
    EXPECT_EQ(state.fdesign, 0);
}

// ---- failures ---------------------------------------------------------------------------

// A 5-element 0.1 dB low-pass design at 10 MHz and 50 ohms, to see what a failing
// design leaves behind.
class DesignFilterFailure : public ::testing::Test {
protected:
    // SetUp snapshots the designed state and its listing so that each test can compare them with
    // what a failing designfilter leaves behind.
    void SetUp() override {
        generatetable(state, window);
        designfilter(state, window);
        before = state;
        memo2before = window.lines(List::Memo2);
    }

    // The helper writes the cutoff to Edit4 and the load to Edit5. It returns the error text
    // ending in a full stop, or "no error" if designfilter succeeds.
    std::string failure(const char* cutoff, const char* load) {
        window.setfieldtext(Field::Edit4, cutoff);
        window.setfieldtext(Field::Edit5, load);
        try {
            designfilter(state, window);
        } catch (const Error& error) {
            return withfullstop(error.what());
        }
        return "no error";
    }

    void expectlistingunchanged() { EXPECT_EQ(window.lines(List::Memo2), memo2before); }

    TDesignState state;
    MemoryWindow window;
    TDesignState before;
    std::vector<std::string> memo2before;
};

// The cutoff is parsed first, so a bad cutoff throws before any frequency or element is touched.
TEST_F(DesignFilterFailure, BadCutoffChangesNothing) {
    EXPECT_EQ(failure("ten", "50"), "'ten' is not a valid floating point value.");
    EXPECT_EQ(state.fcut, before.fcut);
    EXPECT_EQ(state.value, before.value);
    expectlistingunchanged();
}

// The cutoff is read and the frequencies are recomputed before the load is parsed. With the same
// ratio, fdesign therefore doubles from the 10 MHz design to the 20 MHz one, while the load, the
// elements and the source keep their old values.
TEST_F(DesignFilterFailure, BadLoadKeepsTheNewFrequencies) {
    EXPECT_EQ(failure("20", "x"), "'x' is not a valid floating point value.");
    EXPECT_EQ(state.fcut, 20);
    EXPECT_EQ(state.fdesign, 2 * before.fdesign);
    EXPECT_EQ(state.rload, before.rload);
    EXPECT_EQ(state.part, before.part);
    EXPECT_EQ(state.value, before.value);
    EXPECT_EQ(state.rsource, before.rsource);
    expectlistingunchanged();
}

// The zero load is stored and the elements are cleared before the first shunt capacitor divides by
// the load. The listing is written only after every element succeeds, so it keeps the earlier
// design.
TEST_F(DesignFilterFailure, ZeroLoadFailsAtTheFirstShuntCapacitorAfterClearing) {
    EXPECT_EQ(failure("10", "0"), "Floating point division by zero.");
    EXPECT_EQ(state.rload, 0);
    EXPECT_EQ(state.part[1], "---");  // cleared, and the failing element is not stored
    EXPECT_EQ(state.value[1], 0);
    expectlistingunchanged();
}

TEST_F(DesignFilterFailure, SeriesFirstZeroLoadFillsTheFirstInductorThenFails) {
    state.parallel = false;
    EXPECT_EQ(failure("10", "0"), "Floating point division by zero.");
    EXPECT_EQ(state.part[1], "ind");  // g · 0 · 10^9 / ω is a valid 0 nH
    EXPECT_EQ(state.value[1], 0);
    EXPECT_EQ(state.part[2], "---");  // 10^12 · g / (0 · ω) fails
    expectlistingunchanged();
}

// omega is stored as 0 before the division that uses it fails.
TEST_F(DesignFilterFailure, ZeroCutoffDividesByZero) {
    EXPECT_EQ(failure("0", "50"), "Floating point division by zero.");
    EXPECT_EQ(state.omega, 0);
    expectlistingunchanged();
}

// When both operands are zero, the error is an invalid operation rather than a division by zero,
// and element 1 is not stored.
TEST_F(DesignFilterFailure, ZeroDividendAndZeroDivisorIsInvalid) {
    state.parallel = false;  // first element: g · 0 · 10^9 / 0
    EXPECT_EQ(failure("0", "0"), "Invalid floating point operation.");
    EXPECT_EQ(state.part[1], "---");
    expectlistingunchanged();
}

// A fresh state keeps the default cutoff of 10 and an fdesign of 0. Even with a zero cutoff, the
// low pass still fails with an ArithmeticError.
TEST(DesignFilterFailureBeforeTable, LowPassDividesByTheMissingRatio) {
    TDesignState state;
    MemoryWindow window;
    try {
        designfilter(state, window);
        FAIL();
    } catch (const ArithmeticError& error) {
        EXPECT_STREQ(error.what(), "Floating point division by zero");
    }
    EXPECT_EQ(state.fcut, 10);
    EXPECT_EQ(state.fdesign, 0);
    window.setfieldtext(Field::Edit4, "0");
    EXPECT_THROW(designfilter(state, window), ArithmeticError);
}

// The failed generatetable call has already stored nelem = 100. designfilter then refuses with a
// StateError before it reads the new cutoff of 20 or changes any part or the listing.
TEST(DesignFilterFailureCount, CountAboveSixtyStopsBeforeAnythingChanges) {
    TDesignState state;
    MemoryWindow window;
    generatetable(state, window);
    designfilter(state, window);
    const TDesignState before = state;
    const auto memo2 = window.lines(List::Memo2);
    window.setfieldtext(Field::Edit1, "100");
    window.setfieldtext(Field::Edit2, "abc");
    EXPECT_THROW(generatetable(state, window), ConversionError);
    ASSERT_EQ(state.nelem, 100);
    window.setfieldtext(Field::Edit4, "20");
    try {
        designfilter(state, window);
        FAIL();
    } catch (const StateError& error) {
        EXPECT_STREQ(error.what(), "The element count is above 60: generate the table again");
    }
    EXPECT_EQ(state.fcut, before.fcut);
    EXPECT_EQ(state.part, before.part);
    EXPECT_EQ(window.lines(List::Memo2), memo2);
}

// A negative load is accepted. The values scale with its sign, so the Butterworth 3 capacitor of
// 318.31 becomes -318.31 and the source becomes -50.00.
TEST(DesignFilterNegative, NegativeValuesAreShownAsTheyCome) {
    TDesignState state;
    MemoryWindow window;
    window.setfieldtext(Field::Edit1, "3");
    window.setfieldtext(Field::Edit2, "0");
    generatetable(state, window);
    window.setfieldtext(Field::Edit5, "-50");
    designfilter(state, window);
    EXPECT_EQ(window.lines(List::Memo2)[0], "R Load = -50.00");
    EXPECT_EQ(window.lines(List::Memo2)[1], elementline(1, "cap", "par", "-318.31"));
    EXPECT_EQ(window.lines(List::Memo2)[4], "R Source = -50.00");
}

// With a count of -3, no element is designed. rsource keeps a fresh state's 0, and the listing
// prints it as 0.00.
TEST(DesignFilterSource, NoElementKeepsTheFormerSourceResistance) {
    TDesignState state;
    MemoryWindow window;
    window.setfieldtext(Field::Edit1, "-3");
    window.setfieldtext(Field::Edit2, "0.5");
    generatetable(state, window);
    designfilter(state, window);
    EXPECT_EQ(state.rsource, 0);
    EXPECT_THAT(window.lines(List::Memo2), ElementsAreArray({"R Load = 50.00", "R Source = 0.00"}));
}

// When parallel is set, odd positions counted from the load are shunt parts. When it is cleared,
// even positions are.
TEST(DesignFilterPosition, ShuntPartsAlternateFromTheLoad) {
    TDesignState state;
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(isshunt(state, k), k % 2 == 1) << k;
    state.parallel = false;
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(isshunt(state, k), k % 2 == 0) << k;
}

// Changing a topology flag sets it and empties the listing. The element values and the source are
// kept, so the elements are listed again only by the next designfilter call.
TEST(TopologyChoice, ClearsTheListingButKeepsTheElements) {
    TDesignState state;
    MemoryWindow window;
    generatetable(state, window);
    designfilter(state, window);
    const TDesignState designed = state;

    chooseparallel(state, window, false);
    EXPECT_FALSE(state.parallel);
    EXPECT_TRUE(window.lines(List::Memo2).empty());
    chooselowpass(state, window, false);
    EXPECT_FALSE(state.lowpass);
    EXPECT_EQ(state.part, designed.part);
    EXPECT_EQ(state.value, designed.value);
    EXPECT_EQ(state.rsource, designed.rsource);
}

}  // namespace
}  // namespace tarvo
