#include "cli/family_report.h"

#include "analysis/family_figures.h"
#include "cli/json_values.h"
#include "cli/report_numbers.h"
#include "text/number_text.h"

namespace tarvo::cli {
void addfamilyjson(nlohmann::ordered_json& design, const FilterDesign& synthesized) {
    const FamilyFigures figures = familyfigures(synthesized);
    switch (synthesized.request.prototype.family) {
        case Family::Elliptic:
            design["elliptic_db"] = ornull(figures.ellipticDb);
            design["pass_edge_mhz"] = ornull(figures.passEdgeMhz);
            design["stop_edge_mhz"] = ornull(figures.stopEdgeMhz);
            design["zeros_mhz"] = figures.zerosMhz;
            design["even_order_modified"] = figures.evenOrderModified;
            break;
        case Family::Bessel: design["group_delay_dc_ns"] = ornull(figures.groupDelayAtDcNs); break;
        default: break;
    }
}

std::string familylines(const FilterDesign& synthesized) {
    const FamilyFigures figures = familyfigures(synthesized);
    const PrototypeRequest& asked = synthesized.request.prototype;
    std::string text;
    if (familyTraits(asked.family).transmissionZeros) {
        if (figures.passEdgeMhz && figures.stopEdgeMhz) {
            text += "Passband edge " + megahertz(*figures.passEdgeMhz) + " (ripple " +
                    formatgeneral(static_cast<double>(asked.rippleDb)) + " dB), stopband edge " +
                    megahertz(*figures.stopEdgeMhz) + " (at least " + formatgeneral(*figures.ellipticDb) + " dB)\n";
        }
        std::string zeros;
        for (double zero : figures.zerosMhz) zeros += (zeros.empty() ? "" : ", ") + frequency(zero);
        text += zeros.empty() ? std::string("No finite transmission zeros\n") : "Transmission zeros at " + zeros + " MHz\n";
        if (figures.evenOrderModified) {
            text += "Even order: the modified response for equal terminations, the prototype's highest transmission "
                    "zero moved to infinity and a reflection zero at its DC\n";
        }
    }
    if (figures.groupDelayAtDcNs) {
        text += "Group delay at DC " + frequency(*figures.groupDelayAtDcNs) + " ns, maximally flat\n";
    }
    return text;
}

}  // namespace tarvo::cli
