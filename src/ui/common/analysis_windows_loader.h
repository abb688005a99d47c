#pragma once

#include <QString>
#include <QStringList>

namespace tarvo {

class AnalysisWindowsFactory;

// The analysis windows live in a plugin of their own, with Qt Charts, Qt SVG and whatever
// else only they need, so that the main window pays nothing for them at start-up. The
// plugin holds none of the program's own libraries: it uses the program's (the program
// exports its symbols), so the decimal separator, the program's title and every other
// process-wide setting exist once.

// Where a program in `programFolder` looks for the plugin, in this order: beside the
// program (the build tree), then in the installed tree's plugin folder.
QStringList analysispluginfiles(const QString& programFolder);

// The plugin's factory, loaded with every symbol resolved from the first of
// analysispluginfiles(programFolder) that exists; loaded once, and never unloaded, since
// its windows live as long as the main window. Throws AnalysisError, with the reason,
// when none exists, when the file does not load (Qt's own reason: a missing symbol, a
// library Qt cannot find, not a plugin) or when it is a plugin of another build.
AnalysisWindowsFactory& loadanalysiswindows(const QString& programFolder);

// For a program that links the analysis windows in (the window tests): from now on
// createanalysisworkbench makes its workbenches with `factory` and loads no plugin.
// `factory` must outlive every workbench it makes.
void uselinkedanalysiswindows(AnalysisWindowsFactory& factory);

// The factory that createanalysisworkbench uses: the linked one when a program gave one,
// else the plugin beside or installed with the running program (loadanalysiswindows).
AnalysisWindowsFactory& analysiswindowsfactory();

}  // namespace tarvo
