// The circuit file for the analysis program, byte for byte, and the save around it:
// the Q read at save time, the confirmation, and that a failing save loses no file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "calc/design_filter.h"
#include "calc/generate_table.h"
#include "calc/memory_window.h"
#include "circuit/circuit_file.h"
#include "support/separator_guard.h"
#include "support/temporary_folder.h"
#include "text/errors.h"

namespace tarvo {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using testing::readbytes;
using testing::TemporaryFolder;
using testing::writebytes;

std::string crlf(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

struct FileRow {
    const char* name;
    std::function<void(TDesignState&, MemoryWindow&)> prepare;
    std::vector<std::string> lines;
};

void table(TDesignState& state, MemoryWindow& window, const char* n, const char* ripple) {
    window.setfieldtext(Field::Edit1, n);
    window.setfieldtext(Field::Edit2, ripple);
    generatetable(state, window);
}

// N = 4, 0.5 dB, 10 MHz, 50 ohms, shunt first, low pass, Q 250: the 15-digit values hold
// for extended-precision arithmetic (plain double arithmetic gives "581.174742471188").
const std::vector<std::string> kChebyshev4Lines = {
    "5", "250", "25.2009056071034", "50", "0", "0.01", "30", "1", "10", "60", "10",
    "cap", "par", "581.174742471189", "ind", "ser", "1037.36780446593",
    "cap", "par", "823.278195346702", "ind", "ser", "732.306491312452", "rlb"};

void chebyshev4design(TDesignState& state, MemoryWindow& window) {
    table(state, window, "4", "0.5");
    designfilter(state, window);
}

const FileRow kFiles[] = {
    {"chebyshev_4_design_extended_digits", chebyshev4design, kChebyshev4Lines},
    {"table_without_design_writes_empty_elements",
     [](TDesignState& s, MemoryWindow& w) { table(s, w, "5", "0.1"); },
     {"6", "250", "0", "0", "0", "0", "0", "0", "0", "60", "10",
      "", "", "0", "", "", "0", "", "", "0", "", "", "0", "", "", "0", "rlb"}},
    {"negative_count_keeps_start_source_resistance",
     [](TDesignState& s, MemoryWindow& w) {
         table(s, w, "-3", "0.5");
         designfilter(s, w);
     },
     {"-2", "250", "0", "50", "0", "0.01", "30", "1", "10", "60", "10", "rlb"}},
    {"before_any_table", [](TDesignState&, MemoryWindow&) {},
     {"1", "250", "0", "0", "0", "0", "0", "0", "0", "60", "10", "rlb"}},
    {"q_is_read_at_save_time",
     [](TDesignState&, MemoryWindow& w) { w.setfieldtext(Field::Edit7, " 1.5e2 "); },
     {"1", "150", "0", "0", "0", "0", "0", "0", "0", "60", "10", "rlb"}},
    {"high_pass_butterworth_closed_form_value",
     [](TDesignState& s, MemoryWindow& w) {
         table(s, w, "2", "0");
         s.lowpass = false;
         designfilter(s, w);
     },
     {"3", "250", "50", "50", "0", "0.01", "30", "1", "10", "60", "10",
      // 50 · 10^9 / (2π · 10^7 · sqrt 2) = 562.69769759819129..., 10^12 / (sqrt 2 · 50 · 2π · 10^7) = 225.07907903927651...
      "ind", "par", "562.697697598191", "cap", "ser", "225.079079039277", "rlb"}},
};

class CircuitFile : public ::testing::TestWithParam<FileRow> {};

TEST_P(CircuitFile, WritesTheDocumentedBytes) {
    TemporaryFolder folder;
    TDesignState state;
    MemoryWindow window;
    GetParam().prepare(state, window);
    window.setsavedialoganswer(folder.file("design.cir"));

    saveas(state, window);

    EXPECT_EQ(readbytes(folder.file("design.cir")), crlf(GetParam().lines));
    EXPECT_THAT(window.informationshown(), ElementsAre("Circuit saved for analysis with VRTA.exe"));
    EXPECT_EQ(state.filename, folder.file("design.cir"));
}

INSTANTIATE_TEST_SUITE_P(Table, CircuitFile, ::testing::ValuesIn(kFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CircuitFileButterworth, SourceEqualsLoad) {
    TDesignState state;
    MemoryWindow window;
    table(state, window, "3", "0");
    designfilter(state, window);
    const auto lines = circuitlines(state);
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines[2], "50");
}

TEST(CircuitFileSeparator, NumbersUseTheUsersSeparator) {
    testing::SeparatorGuard guard(",");
    TDesignState state;
    state.fcut = 10;
    state.qind = 12.5;
    const auto lines = circuitlines(state);
    EXPECT_EQ(lines[1], "12,5");
    EXPECT_EQ(lines[5], "0,01");
}

// ---- a save that loses nothing -------------------------------------------------------

class CircuitSave : public ::testing::Test {
protected:
    void SetUp() override {
        chebyshev4design(state, window);
        target = folder.file("kept.cir");
        writebytes(target, "an earlier design\r\n");
        window.setsavedialoganswer(target);
    }

    std::string failure() {
        try {
            saveas(state, window);
        } catch (const Error& error) {
            return withfullstop(error.what());
        }
        return "no error";
    }

    void expectearlierfilekept() {
        EXPECT_EQ(readbytes(target), "an earlier design\r\n");
        EXPECT_EQ(folder.entries(), std::set<std::string>{"kept.cir"});
        EXPECT_THAT(window.informationshown(), IsEmpty());
    }

    TemporaryFolder folder;
    TDesignState state;
    MemoryWindow window;
    std::string target;
};

TEST_F(CircuitSave, BadQLeavesTheFileAndQAsTheyWere) {
    state.qind = 80;
    window.setfieldtext(Field::Edit7, "abc");
    EXPECT_EQ(failure(), "'abc' is not a valid floating point value.");
    EXPECT_EQ(state.qind, 80);
    expectearlierfilekept();
}

TEST_F(CircuitSave, BadQCreatesNoFile) {
    window.setfieldtext(Field::Edit7, "");
    window.setsavedialoganswer(folder.file("new.cir"));
    EXPECT_EQ(failure(), "'' is not a valid floating point value.");
    EXPECT_EQ(folder.entries(), std::set<std::string>{"kept.cir"});
}

TEST_F(CircuitSave, QBeyondDoubleRangeIsAnOverflow) {
    window.setfieldtext(Field::Edit7, "1E400");
    EXPECT_EQ(failure(), "Floating point overflow.");
    expectearlierfilekept();
}

TEST_F(CircuitSave, CountAboveSixtyStopsBeforeTheDisk) {
    window.setfieldtext(Field::Edit1, "100");
    window.setfieldtext(Field::Edit2, "abc");
    EXPECT_THROW(generatetable(state, window), ConversionError);
    EXPECT_EQ(failure(), "The element count is above 60: generate the table again.");
    expectearlierfilekept();
}

TEST_F(CircuitSave, CancelledDialogChangesNothing) {
    state.filename = "/somewhere/before.cir";
    window.setsavedialoganswer(std::nullopt);
    saveas(state, window);
    EXPECT_EQ(state.filename, "/somewhere/before.cir");
    expectearlierfilekept();
}

TEST_F(CircuitSave, ReplacesAnExistingFileWhole) {
    saveas(state, window);
    EXPECT_EQ(readbytes(target).substr(0, 8), "5\r\n250\r\n");
    EXPECT_EQ(folder.entries(), std::set<std::string>{"kept.cir"});
}

TEST_F(CircuitSave, LongPathIsWrittenLikeAnyOther) {
    std::string deep = folder.path().string();
    for (int i = 0; i < 4; ++i) {
        deep += "/" + std::string(90, 'a' + static_cast<char>(i));
        std::filesystem::create_directory(deep);
    }
    const std::string path = deep + "/" + std::string(200, 'f') + ".cir";
    ASSERT_GT(path.size(), 255u);
    window.setsavedialoganswer(path);
    saveas(state, window);
    EXPECT_EQ(readbytes(path), crlf(kChebyshev4Lines));
}

}  // namespace
}  // namespace tarvo
