// How the code signing tools word what they refuse before the Inkseal plug-in is asked. Agents read the English that
// `Format` makes of a wording; the Kelm tab reads it back in its own language (`InksealToolErrorText`), together with
// the problems that the plug-in answers. Any thread.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"

namespace Kelm::Mcp {

namespace InksealToolErrors {

inline constexpr Loc::TWording NothingToChange{
    "InksealToolError.NothingToChange",
    "Nothing to change - pass at least one of enabled, description, url, configurations."};
inline constexpr Loc::TWording ConfigurationsNotAList{
    "InksealToolError.ConfigurationsNotAList",
    R"(configurations must be a list of configuration names, e.g. ["ReleaseSetup"].)"};
inline constexpr Loc::TWording FileRequired{"InksealToolError.FileRequired", "filePath is required"};
inline constexpr Loc::TWording NotLoaded{
    "InksealToolError.NotLoaded", "The Kelm Inkseal plugin is not loaded in this IDE - no signing service available."};
inline constexpr Loc::TWording Mismatch{"InksealToolError.Mismatch",
                                        "The loaded Kelm Inkseal plugin does not match this MCP (IInksealUnattended "
                                        "missing) - rebuild and reload both plugins."};

inline constexpr Loc::TWording Own[] = {NothingToChange, ConfigurationsNotAList, FileRequired, NotLoaded, Mismatch};

} // namespace InksealToolErrors

/// An error of a code signing tool, as agents read it, in the Kelm tab's language beside the English.
Loc::TBilingual InksealToolErrorText(std::string_view AEnglish);

} // namespace Kelm::Mcp
