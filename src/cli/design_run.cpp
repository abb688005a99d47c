#include "cli/design_run.h"

#include "calc/design_filter.h"
#include "calc/generate_table.h"
#include "circuit/circuit_file.h"
#include "text/errors.h"

namespace tarvo::cli {
namespace {

void typeinto(WindowAccess& window, Field field, const std::optional<std::string>& text) {
    if (text) window.setfieldtext(field, *text);
}

}  // namespace

void chooseseriesfirst(TDesignState& state, WindowAccess& window) {
    state.parallel = false;
    window.clearlist(List::Memo2);
}

void choosehighpass(TDesignState& state, WindowAccess& window) {
    state.lowpass = false;
    window.clearlist(List::Memo2);
}

DesignRun rundesign(const CliOptions& options) {
    DesignRun run;
    typeinto(run.window, Field::Edit1, options.elementCountText);
    typeinto(run.window, Field::Edit2, options.rippleDbText);
    typeinto(run.window, Field::Edit4, options.cutoffMhzText);
    typeinto(run.window, Field::Edit5, options.loadOhmsText);
    typeinto(run.window, Field::Edit7, options.inductorQText);
    run.window.setsavedialoganswer(options.savePath);
    try {
        generatetable(run.state, run.window);
        run.tableGenerated = true;
        // A fresh window has "Parallel" and "Low Pass" checked, so only a change away
        // from them runs a handler.
        if (options.seriesFirst) chooseseriesfirst(run.state, run.window);
        if (options.highPass) choosehighpass(run.state, run.window);
        if (!options.tableOnly) {
            designfilter(run.state, run.window);
            run.filterDesigned = true;
        }
        if (options.savePath) {
            saveas(run.state, run.window);
            run.savedPath = run.state.filename;
        }
    } catch (const Error& error) {
        run.errorBoxText = withfullstop(error.what());
    }
    return run;
}

}  // namespace tarvo::cli
