#include "analysis/design_check.h"

namespace tarvo {

DesignCheck checkdesign(const Ladder& ideal, const StandardValueChoice& choice, const MaskEntries& entries) {
    DesignCheck check{ideal, choice.anychosen() ? standardladder(ideal, choice) : ideal, choice, {}, {}, {}, {}, {}};
    for (std::size_t index = 0; index < ideal.parts.size(); ++index) {
        const LadderPart& part = ideal.parts[index];
        const double analysed = check.analysed.parts[index].listedValue;
        const double errorPercent = analysed == part.listedValue ? 0 : (analysed - part.listedValue) / part.listedValue * 100;
        check.parts.push_back({static_cast<int>(index) + 1, part.kind, part.shunt, part.listedValue, analysed, errorPercent});
    }
    check.mask = defaultmask(ideal, entries);
    if (check.mask) {
        check.idealFigures = measuremask(ideal, *check.mask);
        check.figures = choice.anychosen() ? measuremask(check.analysed, *check.mask) : check.idealFigures;
        check.verdict = judgemask(*check.figures, *check.mask);
    }
    return check;
}

}  // namespace tarvo
