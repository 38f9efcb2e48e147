// How the SBOM settings tools word what they refuse before the SBOM plug-in is asked. Agents read the English that
// `Format` makes of a wording; the Kelm tab reads it back in its own language (`SbomToolErrorText`), together with
// the problems that the plug-in answers. Any thread.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"

namespace Kelm::Mcp {

namespace SbomToolErrors {

inline constexpr Loc::TWording DataRequired{"SbomToolError.DataRequired",
                                            "data is required - a JSON object with the members to change."};
inline constexpr Loc::TWording NotOffered{
    "SbomToolError.NotOffered",
    "The Kelm SBOM plugin does not offer its project settings (ISBOMProjectConfig): it is not loaded in this IDE, or "
    "it is older than this MCP server - rebuild and reload both plugins."};

inline constexpr Loc::TWording Own[] = {DataRequired, NotOffered};

} // namespace SbomToolErrors

/// An error of an SBOM settings tool, as agents read it, in the Kelm tab's language beside the English.
Loc::TBilingual SbomToolErrorText(std::string_view AEnglish);

} // namespace Kelm::Mcp
