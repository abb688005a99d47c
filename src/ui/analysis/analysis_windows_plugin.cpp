// The root object of the analysis windows' plugin, which the program loads when the user
// first opens an analysis window (src/ui/common/analysis_windows_loader.h).
#include <QObject>
#include <QtPlugin>

#include "ui/analysis/analysis_windows.h"
#include "ui/common/analysis_windows_factory.h"

namespace tarvo {

class AnalysisWindowsPlugin final : public QObject, public AnalysisWindowsFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TARVO_ANALYSIS_WINDOWS_IID)
    Q_INTERFACES(tarvo::AnalysisWindowsFactory)

public:
    std::unique_ptr<AnalysisWorkbench> createworkbench(QWidget& mainWindow, DesignDriver& driver) override {
        return linkedanalysiswindows().createworkbench(mainWindow, driver);
    }
};

}  // namespace tarvo

#include "analysis_windows_plugin.moc"
