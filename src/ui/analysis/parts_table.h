#pragma once

#include <QTableWidget>
#include <vector>

#include "analysis/design_check.h"

namespace tarvo {

// The parts of the analysed ladder, one row per element from element 1 at the load: the
// element number, the part as the listing names it ("C1 cap par"), the ideal value, the
// value analysed (the standard value, or the ideal one for a kind whose series is none),
// its error in percent, and what a board makes of the ideal part (buildability.h: "below
// 1 pF"), in red where there is something to say. Read only.
class PartsTable : public QTableWidget {
    Q_OBJECT

  public:
    explicit PartsTable(QWidget* parent = nullptr);

    // `ideal`: the ladder of the ideal values, whose parts' buildability the notes tell.
    // `asBuilt`: the values beside the ideal ones are the values to buy of a parts model
    // (their standard values where a series is chosen), and the column says so.
    void showparts(const std::vector<PartRow>& parts, const StandardValueChoice& choice, const Ladder& ideal,
                   bool asBuilt = false);
    void clearparts();
};

}  // namespace tarvo
