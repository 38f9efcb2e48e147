// How the guard of builds and cleans words a refusal: what the build would write, delete or read of a settings file.
// Agents read the English; the Kelm tab reads it back in its own language through the table of the tool's family,
// which takes these in beside the file guards' reasons (`IdeErrors`). Any thread.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"

namespace Kelm::Mcp::BuildGuardErrors {

/// The project, the file, why it is guarded.
inline constexpr Loc::TWording Compiles{
    "BuildGuardError.Compiles",
    "Error: the build of %s would compile %s, and the compiler's messages quote what it reads: %s Nothing was built."};
/// The project, the file, the source that includes it, why it is guarded.
inline constexpr Loc::TWording Includes{
    "BuildGuardError.Includes",
    "Error: the build of %s would read %s through an include directive in %s, and the compiler's messages quote what "
    "it reads: %s Nothing was built."};
/// The project, the file, why it is guarded.
inline constexpr Loc::TWording Writes{"BuildGuardError.Writes",
                                      "Error: the build of %s would write %s: %s Nothing was built."};
inline constexpr Loc::TWording Deletes{"BuildGuardError.Deletes",
                                       "Error: the clean of %s would delete %s: %s Nothing was deleted."};

inline constexpr Loc::TWording All[] = {Includes, Compiles, Writes, Deletes};

} // namespace Kelm::Mcp::BuildGuardErrors
