#pragma once

#include <QObject>
#include <optional>

#include "analysis/requirement_mask.h"
#include "analysis/standard_values.h"
#include "analysis/tolerance_analysis.h"

namespace tarvo {

// The choices that the analysis windows share: the standard-value series of each kind of
// part, the requirement mask, and the tolerance analysis's settings. Each window shows
// them in controls of its own and writes them here; every window follows `changed`.
class AnalysisSettings : public QObject {
    Q_OBJECT

public:
    explicit AnalysisSettings(QObject* parent = nullptr) : QObject(parent) {}

    const StandardValueChoice& series() const { return series_; }
    void setseries(const StandardValueChoice& series);

    // The mask figures the user gave; those left out follow each design (defaultmask).
    // Empty entries: the whole mask follows the design.
    const MaskEntries& maskentries() const { return maskEntries_; }
    void setmaskentries(const MaskEntries& entries);

    // The settings of the last tolerance analysis the user started; nothing before the
    // first. The parts list writes its tolerances only once there are some.
    const std::optional<ToleranceSettings>& tolerance() const { return tolerance_; }
    void settolerance(const ToleranceSettings& tolerance);

signals:
    // Any of the choices changed; emitted once per call that changed something.
    void changed();

private:
    StandardValueChoice series_;
    MaskEntries maskEntries_;
    std::optional<ToleranceSettings> tolerance_;
};

}  // namespace tarvo
