#include "ui/common/analysis_workbench.h"

#include "ui/common/analysis_windows_factory.h"
#include "ui/common/analysis_windows_loader.h"

namespace tarvo {

std::unique_ptr<AnalysisWorkbench> createanalysisworkbench(QWidget& mainWindow, DesignDriver& driver) {
    return analysiswindowsfactory().createworkbench(mainWindow, driver);
}

}  // namespace tarvo
