// How a click on a dialog's button words what kept it from being made. Agents read the English; the Kelm tab reads it
// back in its own language through the table of the tool's family, which takes these in. Any thread.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"

namespace Kelm::Mcp::WindowErrors {

/// The caption asked for, the captions there are.
inline constexpr Loc::TWording NoButton{"WindowError.NoButton", "no button \"%s\" - available: %s"};
inline constexpr Loc::TWording NoButtons{"WindowError.NoButtons", "(none)"};
/// The button's caption.
inline constexpr Loc::TWording PersonOnly{"WindowError.PersonOnly",
                                          "button \"%s\" is changed only by a person, not by a tool"};
inline constexpr Loc::TWording ButtonDisabled{"WindowError.ButtonDisabled", "button \"%s\" is disabled"};
/// The handle.
inline constexpr Loc::TWording ForeignHandle{"WindowError.ForeignHandle",
                                             "window handle %s does not belong to the IDE process"};
inline constexpr Loc::TWording NoSuchHandle{"WindowError.NoSuchHandle", "window handle %s does not exist (any more)"};

inline constexpr Loc::TWording All[] = {PersonOnly, NoButton, ForeignHandle, NoSuchHandle, ButtonDisabled, NoButtons};

} // namespace Kelm::Mcp::WindowErrors
