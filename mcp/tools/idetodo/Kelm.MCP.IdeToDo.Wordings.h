// How the tools of the IDE's own to-do list word their errors. Agents read the English; the Kelm tab reads it back in
// its own language (`IdeToDoErrorText`). Any thread.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "mcp/core/dispatch/Kelm.MCP.Refusals.Wordings.h"

namespace Kelm::Mcp {

namespace IdeToDoErrors {

inline constexpr Loc::TWording NoServices{"IdeToDoError.NoServices", "Error: IOTAToDoServices not available"};
/// The number of items.
inline constexpr Loc::TWording OutOfRange{"IdeToDoError.OutOfRange", "Error: Index out of range. ItemCount: %s"};
inline constexpr Loc::TWording NoItem{"IdeToDoError.NoItem", "Error: Item is nil"};
inline constexpr Loc::TWording CannotShow{"IdeToDoError.CannotShow", "Error: Item cannot be shown (canShow = false)"};
inline constexpr Loc::TWording NoWindowAction{"IdeToDoError.NoWindowAction",
                                              "Error: ViewToDoListCommand action not found"};

inline constexpr Loc::TWording Own[] = {OutOfRange, CannotShow, NoWindowAction, NoServices, NoItem};
/// With the server's, whose "Error: %s" frames them.
inline constexpr auto All = Loc::Joined(Own, RefusalWordings::All);

} // namespace IdeToDoErrors

/// An error of a to-do list tool, as agents read it, in the Kelm tab's language beside the English.
inline Loc::TBilingual IdeToDoErrorText(std::string_view AEnglish)
{
    return Loc::ReadBack(IdeToDoErrors::All, AEnglish);
}

} // namespace Kelm::Mcp
