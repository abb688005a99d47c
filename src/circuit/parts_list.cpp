#include "circuit/parts_list.h"

#include <initializer_list>

#include "analysis/buildability.h"
#include "circuit/file_replacement.h"
#include "circuit/series_name.h"
#include "text/plain_number.h"

namespace tarvo {
namespace {

void checkstandardladder(const Ladder& ideal, const Ladder& standard) {
    bool same = standard.branches.size() == ideal.branches.size();
    for (std::size_t k = 0; same && k < ideal.branches.size(); ++k) {
        same = standard.branches[k].kind == ideal.branches[k].kind &&
               standard.branches[k].shunt == ideal.branches[k].shunt;
    }
    if (!same) throw AnalysisError("The standard values do not belong to the design");
}

// One line of the list; appended cell by cell (g++ 12 warns falsely about a chain of
// string sums).
std::string row(std::initializer_list<std::string> cells) {
    std::string line;
    bool first = true;
    for (const std::string& cell : cells) {
        if (!first) line += ',';
        line += cell;
        first = false;
    }
    line += '\n';
    return line;
}

}  // namespace

std::string partslistcsv(const Ladder& ideal, const std::optional<PartsListStandardValues>& standard,
                         const std::optional<PartsListTolerances>& tolerances) {
    if (standard) checkstandardladder(ideal, standard->ladder);
    std::string text = std::string(kPartsListHeader) + "\n";
    const Buildability buildability = checkbuildability(ideal);
    for (const ComponentPlace& place : components(ideal)) {
        const bool capacitor = place.part == PartKind::Capacitor;
        std::string series;
        std::string standardValue;
        if (standard) {
            const std::string& name = capacitor ? standard->capacitorSeries : standard->inductorSeries;
            if (namesaseries(name)) {
                series = name;
                standardValue = plainnumber(componentvalue(standard->ladder, place));
            }
        }
        const std::string tolerance =
            tolerances ? plainnumber(capacitor ? tolerances->capacitorPercent : tolerances->inductorPercent) : "";
        const Branch& branch = ideal.branches[place.branch];
        text += row({designator(place), capacitor ? "cap" : "ind", plainnumber(componentvalue(ideal, place)),
                     capacitor ? "pF" : "nH", standardValue, series, tolerance, branch.shunt ? "par" : "ser",
                     branchkindname(branch.kind), partnote(buildability, ideal, place)});
    }
    text += row({"RS", "res", plainnumber(ideal.sourceOhms), "ohm", "", "", "", "ser", "", ""});
    text += row({"RL", "res", plainnumber(ideal.loadOhms), "ohm", "", "", "", "par", "", ""});
    return text;
}

void savepartslist(const std::string& path, const Ladder& ideal,
                   const std::optional<PartsListStandardValues>& standard,
                   const std::optional<PartsListTolerances>& tolerances) {
    replacefile(path, partslistcsv(ideal, standard, tolerances));
}

}  // namespace tarvo
