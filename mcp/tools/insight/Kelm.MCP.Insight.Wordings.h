// How the code-insight tools word their errors; most come from the look-up of the open file they name. Agents read the
// English; the Kelm tab reads it back in its own language (`InsightErrorText`). Any thread.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "mcp/core/dispatch/Kelm.MCP.Refusals.Wordings.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Wordings.h"

namespace Kelm::Mcp {

namespace InsightErrors {

inline constexpr Loc::TWording SeverityValues{"InsightError.SeverityValues",
                                              "Parameter \"severity\" must be one of: all, error, warning, hint."};

inline constexpr Loc::TWording FileRequired{"InsightError.FileRequired",
                                            "Parameter \"file\" is required and must not be empty."};

/// The line asked for, the file, its number of lines.
inline constexpr Loc::TWording LinePastEnd{"InsightError.LinePastEnd",
                                           "Parameter \"line\" is %d, past the end of %s, whose last line is %d."};

inline constexpr Loc::TWording Own[] = {SeverityValues, FileRequired, LinePastEnd};
/// With the look-up of the open file and the server's wordings, whose "Error: %s" frames them.
inline constexpr auto All = Loc::Joined(Own, IdeErrors::All, RefusalWordings::All);

} // namespace InsightErrors

/// An error of a code-insight tool, as agents read it, in the Kelm tab's language beside the English.
inline Loc::TBilingual InsightErrorText(std::string_view AEnglish)
{
    return Loc::ReadBack(InsightErrors::All, AEnglish);
}

} // namespace Kelm::Mcp
