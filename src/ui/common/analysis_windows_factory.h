#pragma once

#include <QtPlugin>
#include <memory>

#include "ui/common/analysis_plugin_names.h"
#include "ui/common/analysis_workbench.h"

class QWidget;

namespace tarvo {

// What the analysis windows' plugin gives the program: the workbench of one main window.
// Implemented by the plugin's root object and, for programs that link the analysis windows
// in, by linkedanalysiswindows() (src/ui/analysis/analysis_windows.h).
class AnalysisWindowsFactory {
public:
    virtual ~AnalysisWindowsFactory() = default;

    // The analysis windows for `mainWindow`, as createanalysisworkbench promises them.
    virtual std::unique_ptr<AnalysisWorkbench> createworkbench(QWidget& mainWindow, DesignDriver& driver) = 0;
};

}  // namespace tarvo

Q_DECLARE_INTERFACE(tarvo::AnalysisWindowsFactory, TARVO_ANALYSIS_WINDOWS_IID)
