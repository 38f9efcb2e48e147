// How the checks that every to-do tool makes before its body word their refusals: the active project that a call
// must name, the to-do plug-in that must be loaded, the revision that a write expects. Answers carry the English that
// `Format` makes of a wording, since agents read it; the to-do tools' family reads it back for the Kelm tab. Any
// thread.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"

namespace Kelm::Mcp::TodoProjectErrors {

inline constexpr Loc::TWording NoActiveProject{"TodoProjectError.NoActiveProject",
                                               "no active project: the drav tools have no project context."};
inline constexpr Loc::TWording ProjectRequired{"TodoProjectError.ProjectRequired",
                                               "project parameter is required: name the project whose todos you mean."};
/// The project that the call named.
inline constexpr Loc::TWording NotActive{"TodoProjectError.NotActive",
                                         "project mismatch: \"%s\" is not the active project - refusing, so the todos "
                                         "do not end up in the wrong repository."};
inline constexpr Loc::TWording NotLoaded{"TodoProjectError.NotLoaded", "Drav plugin not loaded"};
/// The to-do, the revision that the call expected, the current one.
inline constexpr Loc::TWording Changed{"TodoProjectError.Changed",
                                       "Todo %s changed since revision %s was read (now %s) - nothing was written. "
                                       "Re-read it with drav_get and apply your change to its current state."};

inline constexpr Loc::TWording All[] = {NoActiveProject, ProjectRequired, NotActive, NotLoaded, Changed};

} // namespace Kelm::Mcp::TodoProjectErrors
