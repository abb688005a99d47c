// The window tests link the analysis windows in, so that they can reach inside them: this
// makes the main window use the linked ones instead of loading their plugin, from the
// moment the test's application object exists. analysis_plugin_test.cpp tests the plugin.
#include <QCoreApplication>

#include "ui/analysis/analysis_windows.h"
#include "ui/common/analysis_windows_loader.h"

namespace {

void uselinkedwindows() { tarvo::uselinkedanalysiswindows(tarvo::linkedanalysiswindows()); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(uselinkedwindows)
