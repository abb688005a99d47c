#include "cli/report.h"

#include <vector>

#include "analysis/standard_values.h"
#include "circuit/spice_netlist.h"
#include "cli/check_report.h"
#include "text/number_text.h"

namespace tarvo::cli {
namespace {

constexpr Field kFields[] = {Field::Edit1, Field::Edit2, Field::Edit3,
                             Field::Edit4, Field::Edit5, Field::Edit7};
constexpr List kLists[] = {List::Memo1, List::Memo2};

// What the sweep line adds when the exports describe standard values.
std::string standardvalues(const DesignRun& run) {
    if (!run.check || !run.check->choice.anychosen()) return "";
    return ", standard values (capacitors " + std::string(seriesname(run.check->choice.capacitorSeries)) +
           ", inductors " + std::string(seriesname(run.check->choice.inductorSeries)) + ")";
}

void appendlines(std::string& text, const std::vector<std::string>& lines) {
    for (const auto& line : lines) text += line + "\n";
}

}  // namespace

nlohmann::ordered_json jsonreport(const DesignRun& run) {
    nlohmann::ordered_json report = nlohmann::ordered_json::object();
    for (Field field : kFields) report[controlname(field)] = run.window.fieldtext(field);
    for (List list : kLists) report[controlname(list)] = run.window.lines(list);
    report["error"] = run.errorBoxText ? nlohmann::ordered_json(*run.errorBoxText) : nullptr;
    report["saved"] = run.savedPath ? nlohmann::ordered_json(*run.savedPath) : nullptr;
    report["response"] = run.responsePath ? nlohmann::ordered_json(*run.responsePath) : nullptr;
    report["spice"] = run.spicePath ? nlohmann::ordered_json(*run.spicePath) : nullptr;
    report["touchstone"] = run.touchstonePath ? nlohmann::ordered_json(*run.touchstonePath) : nullptr;
    report["bom"] = run.partsListPath ? nlohmann::ordered_json(*run.partsListPath) : nullptr;
    report["ladder"] = run.check ? ladderjson(*run.check) : nlohmann::ordered_json(nullptr);
    report["mask"] = run.check ? maskjson(*run.check) : nlohmann::ordered_json(nullptr);
    if (run.orderAsked) {
        report["suggested_n"] = run.suggestedOrder ? nlohmann::ordered_json(*run.suggestedOrder) : nullptr;
    }
    return report;
}

std::string readablereport(const DesignRun& run) {
    const MemoryWindow& window = run.window;
    std::vector<std::string> sections;
    if (run.tableGenerated) {
        std::string table = "Prototype table for N = " + window.fieldtext(Field::Edit1) +
                            ", ripple " + window.fieldtext(Field::Edit2) + " dB\n";
        // The headings line up with the table's columns: the count, then g(n) at column 16.
        table += "N               G(n), normalised L and C\n";
        appendlines(table, window.lines(List::Memo1));
        table += "3 dB cutoff F / ripple cutoff F = " + window.fieldtext(Field::Edit3) + "\n";
        sections.push_back(std::move(table));
    }
    if (run.filterDesigned) {
        std::string design = "Design for a 3 dB cutoff of " + window.fieldtext(Field::Edit4) +
                             " MHz and a load of " + window.fieldtext(Field::Edit5) + " ohms, " +
                             (run.state.lowpass ? "low pass, " : "high pass, ") +
                             (run.state.parallel ? "shunt" : "series") +
                             " part next to the load\n";
        // Columns of the element lines: count, part at 7, connection at 17, value at 25.
        design += "N      Part      Conn    Value (pF, nH)\n";
        appendlines(design, window.lines(List::Memo2));
        sections.push_back(std::move(design));
    }
    if (run.check) {
        const bool standard = run.check->choice.anychosen();
        if (standard) sections.push_back(partssection(*run.check));
        if (standard || run.maskGiven) sections.push_back(masksection(*run.check, run.inductorQ));
        if (run.orderAsked) sections.push_back(ordersection(*run.check, run.suggestedOrder));
    }
    if (run.savedPath) {
        std::string saved = "Circuit file " + *run.savedPath + ", inductor Q " +
                            window.fieldtext(Field::Edit7) + "\n";
        appendlines(saved, window.informationshown());
        sections.push_back(std::move(saved));
    }
    if (run.responsePath || run.spicePath || run.touchstonePath) {
        const SweepSpan& span = *run.sweep;
        std::string sweep = "Sweep of " + formatinteger(span.points) +
                            (span.scale == FrequencyScale::Linear ? " linear" : " logarithmic") +
                            " points from " + formatgeneral(span.startMhz) + " to " +
                            formatgeneral(span.stopMhz) + " MHz, " +
                            (run.inductorQ ? "inductor Q " + formatgeneral(*run.inductorQ)
                                           : "lossless inductors (the Q text does not read)") +
                            standardvalues(run) + "\n";
        if (run.responsePath) sweep += "Response " + *run.responsePath + "\n";
        if (run.spicePath) {
            sweep += "SPICE netlist " + *run.spicePath + ", writing " + spicedatafilename(*run.spicePath) +
                     " when ngspice runs it\n";
        }
        if (run.touchstonePath) sweep += "Touchstone S-parameters " + *run.touchstonePath + "\n";
        sections.push_back(std::move(sweep));
    }
    if (run.partsListPath) sections.push_back("Parts list " + *run.partsListPath + "\n");
    std::string text;
    for (const auto& section : sections) text += (text.empty() ? "" : "\n") + section;
    return text;
}

}  // namespace tarvo::cli
