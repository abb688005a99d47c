#include "circuit/trials_csv.h"

#include <array>
#include <charconv>
#include <vector>

#include "circuit/file_replacement.h"

namespace tarvo {
namespace {

void appendnumber(std::string& text, double value) {
    std::array<char, 32> digits;  // the shortest round trip of a double is at most 24 characters
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    text.append(digits.data(), result.ptr);
}

void appendinteger(std::string& text, std::int64_t value) {
    std::array<char, 24> digits;
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    text.append(digits.data(), result.ptr);
}

}  // namespace

std::string trialscsv(const Ladder& nominal, const ToleranceResult& result) {
    std::string text = "trial";
    for (const ComponentPlace& place : components(nominal)) {
        text += ',';
        text += designator(place);
    }
    const bool band = twosided(result.band);
    text += ",passband_loss_db,cutoff_3db_mhz,stopband_attenuation_db,return_loss_min_db";
    text += band ? ",upper_cutoff_3db_mhz,pass\n" : ",pass\n";
    foreachtrialvalues(nominal, result.settings, [&](std::int64_t trial, const std::vector<double>& values) {
        const TrialOutcome& outcome = result.trials.at(static_cast<std::size_t>(trial - 1));
        appendinteger(text, trial);
        for (double value : values) {
            text += ',';
            appendnumber(text, value);
        }
        text += ',';
        appendnumber(text, outcome.figures.passbandLossDb);
        text += ',';
        if (outcome.figures.cutoff3dbMhz) appendnumber(text, *outcome.figures.cutoff3dbMhz);
        text += ',';
        appendnumber(text, outcome.figures.stopbandAttenuationDb);
        text += ',';
        appendnumber(text, outcome.figures.returnLossMinDb);
        if (band) {
            text += ',';
            if (outcome.figures.upperCutoff3dbMhz) appendnumber(text, *outcome.figures.upperCutoff3dbMhz);
        }
        text += outcome.pass ? ",1\n" : ",0\n";
    });
    return text;
}

void savetrialscsv(const std::string& path, const Ladder& nominal, const ToleranceResult& result) {
    replacefile(path, trialscsv(nominal, result));
}

}  // namespace tarvo
