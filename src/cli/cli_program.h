#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tarvo::cli {

inline constexpr int kExitSucceeded = 0;
inline constexpr int kExitStepFailed = 1;
inline constexpr int kExitUsageError = 2;

// The whole of tarvo-cli for the arguments after the program name: sets the decimal
// separator (the --decimal-separator character, else the locale's decimal symbol), runs
// the design and prints the report (JSON with --json) to out.
//
// Returns kExitSucceeded when every step succeeded; kExitStepFailed when one failed, with
// the error box text also on err; kExitUsageError for a wrong command line, with the
// reason and the usage text on err and nothing on out (also for a mask figure refused
// once the run's decimal separator or the design is known; no file is written then).
// --help prints the help to out.
int runtarvocli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace tarvo::cli
