// The trials of a tolerance analysis as CSV: the exact header and rows, an empty field for
// a 3 dB cutoff that is not crossed, and every number reading back as the double it was.
#include "circuit/trials_csv.h"

#include <gtest/gtest.h>

#include <charconv>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/frequency_sweep.h"
#include "support/designed_ladder.h"
#include "support/separator_guard.h"
#include "support/temporary_folder.h"
#include "text/errors.h"

namespace tarvo {
namespace {

using testing::TemporaryFolder;

// A hand-made 3-element low pass: a shunt 100 pF, a series 250.5 nH with 0.0625 ohm of
// loss, a shunt 1e-05 pF. With no tolerance every trial draws exactly these values.
Ladder handmadeladder() {
    Ladder ladder;
    ladder.branches = {lonebranch(PartKind::Capacitor, true, 100, 0),
                    lonebranch(PartKind::Inductor, false, 250.5, 0.0625),
                    lonebranch(PartKind::Capacitor, true, 1e-05, 0)};
    ladder.sourceOhms = ladder.loadOhms = 50;
    ladder.cutoffMhz = ladder.rippleCutoffMhz = 10;
    return ladder;
}

TEST(TrialsCsv, WritesTheHeaderAndOneRowPerTrial) {
    ToleranceResult result;
    result.settings.capacitorTolerancePercent = 0;
    result.settings.inductorTolerancePercent = 0;
    result.settings.trials = 2;
    TrialOutcome crossed;
    crossed.figures = {0.25, 10.125, 40.5, 19.75};
    crossed.pass = true;
    TrialOutcome notCrossed;
    notCrossed.figures = {1.5, std::nullopt, 2.25e-05, 0.0625};
    notCrossed.pass = false;
    result.trials = {crossed, notCrossed};
    EXPECT_EQ(trialscsv(handmadeladder(), result),
              "trial,C1,L2,C3,passband_loss_db,cutoff_3db_mhz,stopband_attenuation_db,return_loss_min_db,pass\n"
              "1,100,250.5,1e-05,0.25,10.125,40.5,19.75,1\n"
              "2,100,250.5,1e-05,1.5,,2.25e-05,0.0625,0\n");
}

struct Row {
    std::vector<double> fields;
    bool cutoffMissing = false;
};

// The row's fields as doubles, read with from_chars (no locale); an empty field reads as
// NaN and is noted.
Row readrow(const std::string& line, std::size_t cutoffField) {
    Row row;
    std::istringstream cells(line);
    std::string cell;
    while (std::getline(cells, cell, ',')) {
        if (cell.empty()) {
            if (row.fields.size() == cutoffField) row.cutoffMissing = true;
            row.fields.push_back(std::numeric_limits<double>::quiet_NaN());
            continue;
        }
        double value = 0;
        const auto result = std::from_chars(cell.data(), cell.data() + cell.size(), value);
        EXPECT_EQ(result.ptr, cell.data() + cell.size()) << cell;
        row.fields.push_back(value);
    }
    return row;
}

// A real run: 3-element 1 dB Chebyshev at 10 % with its passband edge put at 10.2 MHz,
// where some trials are already 3 dB down and have no 3 dB cutoff.
TEST(TrialsCsv, ReadsBackTheDrawnValuesAndTheOutcomesWhateverTheSeparator) {
    const Ladder ladder = testing::designedladder({"chebyshev_3", "3", "1", true, true, 250.0L});
    MaskEntries entries;
    entries.passEdgeMhz = 10.2;
    const RequirementMask mask = *defaultmask(ladder, entries);
    ToleranceSettings settings;
    settings.capacitorTolerancePercent = settings.inductorTolerancePercent = 10;
    settings.trials = 40;
    settings.seed = 5;
    const ToleranceResult result = runtolerance(ladder, mask, settings, defaultspan(ladder, FrequencyScale::Linear, 11));

    const testing::SeparatorGuard comma(",");
    std::istringstream csv(trialscsv(ladder, result));
    std::string line;
    std::getline(csv, line);
    EXPECT_EQ(line, "trial,C1,L2,C3,passband_loss_db,cutoff_3db_mhz,stopband_attenuation_db,return_loss_min_db,pass");
    std::int64_t trial = 0;
    int missing = 0;
    while (std::getline(csv, line)) {
        ++trial;
        ASSERT_LE(trial, settings.trials);
        const Row row = readrow(line, 5);
        ASSERT_EQ(row.fields.size(), 9u) << line;
        const std::vector<double> values = trialvalues(ladder, settings, trial);
        const TrialOutcome& outcome = result.trials[static_cast<std::size_t>(trial - 1)];
        EXPECT_EQ(row.fields[0], static_cast<double>(trial));
        for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(row.fields[1 + k], values[k]) << line;
        EXPECT_EQ(row.fields[4], outcome.figures.passbandLossDb) << line;
        ASSERT_EQ(row.cutoffMissing, !outcome.figures.cutoff3dbMhz.has_value()) << line;
        if (outcome.figures.cutoff3dbMhz) {
            EXPECT_EQ(row.fields[5], *outcome.figures.cutoff3dbMhz) << line;
        }
        EXPECT_EQ(row.fields[6], outcome.figures.stopbandAttenuationDb) << line;
        EXPECT_EQ(row.fields[7], outcome.figures.returnLossMinDb) << line;
        EXPECT_EQ(row.fields[8], outcome.pass ? 1 : 0) << line;
        missing += row.cutoffMissing;
    }
    EXPECT_EQ(trial, settings.trials);
    EXPECT_GT(missing, 0);                // the edge was put where some trials have no cutoff
    EXPECT_LT(missing, settings.trials);  // and some have one
}

TEST(SaveTrialsCsv, WritesTheFileOrReportsWhyNot) {
    const TemporaryFolder folder;
    ToleranceResult result;
    result.settings.trials = 1;
    result.settings.capacitorTolerancePercent = result.settings.inductorTolerancePercent = 0;
    result.trials = {TrialOutcome{}};
    savetrialscsv(folder.file("trials.csv"), handmadeladder(), result);
    EXPECT_EQ(testing::readbytes(folder.file("trials.csv")), trialscsv(handmadeladder(), result));
    try {
        savetrialscsv(folder.file("missing/trials.csv"), handmadeladder(), result);
        FAIL() << "no error";
    } catch (const FileError& error) {
        EXPECT_STREQ(error.what(), "Invalid filename");
    }
}

}  // namespace
}  // namespace tarvo
