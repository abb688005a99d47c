#pragma once

#include <optional>
#include <string>

#include "cli/command_line.h"
#include "synthesis/prototype.h"

namespace tarvo::cli {

// The family that --family names (familyfromword); nothing when it is left out, when a low
// or high pass takes the main window's rule (Butterworth for a ripple of 0, Chebyshev above)
// and a band the same rule through the synthesis library.
std::optional<Family> familyoption(const CliOptions& options);

// Whether a low or high pass is designed through the synthesis library rather than the main
// window's steps: a family the main window does not design (Bessel, Legendre, elliptic).
bool familysynthesises(const CliOptions& options);

// The combinations of --family and --elliptic-db that make no design, refused as the command
// line is read (parsecommandline calls it). Throws UsageError for an unknown family word,
// --elliptic-db without --family elliptic, --family elliptic without --elliptic-db, either
// with --table-only (the main window's table is Butterworth or Chebyshev), --save with a
// family the main window does not design (its circuit file is the main window's), and
// --suggest-n with one (its closed forms are Butterworth's and Chebyshev's).
void checkfamilyoptions(const CliOptions& options);

// What the entries of a family given by --family must be, read when the run starts with the
// run's decimal separator: a ripple of 0 or none for Butterworth, Bessel and Legendre, above
// 0 for Chebyshev and elliptic; N within the family's range (orderrange); A above the
// ripple. A text that does not read is left to the step that reads it. Throws UsageError.
void checkfamilyentries(const CliOptions& options);

// The text the ripple field of the main window gets: the --ripple text, or "0" for
// --family butterworth without one (the window's start-up ripple is 0.1 dB, a Chebyshev).
std::optional<std::string> windowrippletext(const CliOptions& options);

}  // namespace tarvo::cli
