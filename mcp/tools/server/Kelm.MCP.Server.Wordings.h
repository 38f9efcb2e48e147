// How the server's own tools (status, window, notifications, message view) word their errors. Agents read the
// English; the Kelm tab reads it back in its own language (`ServerToolErrorText`). Any thread.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "mcp/core/dispatch/Kelm.MCP.Refusals.Wordings.h"
#include "mcp/core/windows/Kelm.MCP.Window.Wordings.h"

namespace Kelm::Mcp {

namespace ServerToolErrors {

inline constexpr Loc::TWording NoMessageServices{"ServerToolError.NoMessageServices",
                                                 "IOTAMessageServices not available"};
inline constexpr Loc::TWording NoMessageView{"ServerToolError.NoMessageView",
                                             "MessageViewForm not found (IDE has no Messages window open)"};
inline constexpr Loc::TWording NoMessageTrees{"ServerToolError.NoMessageTrees",
                                              "No MessageTreeView components found on MessageViewForm"};
/// The filter.
inline constexpr Loc::TWording NoTabMatched{"ServerToolError.NoTabMatched", "No tab matched filter: %s"};
inline constexpr Loc::TWording NotSubscribed{
    "ServerToolError.NotSubscribed",
    "Error: clientId not subscribed. Call mcp_notifications_subscribe first (a subscription expires after 24 hours "
    "without subscribe or fetch; with 32 clients subscribed, a new one displaces the least recently used)."};
inline constexpr Loc::TWording EmptyClientId{"ServerToolError.EmptyClientId", "Error: clientId must not be empty"};
inline constexpr Loc::TWording NoMain{"ServerToolError.NoMain", "Error: Main not available"};
inline constexpr Loc::TWording MainNotReady{"ServerToolError.MainNotReady", "Error: Main not initialized"};

inline constexpr Loc::TWording Own[] = {NotSubscribed,     NoMessageView, NoMessageTrees, NoTabMatched,
                                        NoMessageServices, EmptyClientId, MainNotReady,   NoMain};
/// With the server's, whose "Error: %s" frames them.
inline constexpr auto All = Loc::Joined(Own, WindowErrors::All, RefusalWordings::All);

} // namespace ServerToolErrors

/// An error of one of the server's own tools, as agents read it, in the Kelm tab's language beside the English.
inline Loc::TBilingual ServerToolErrorText(std::string_view AEnglish)
{
    return Loc::ReadBack(ServerToolErrors::All, AEnglish);
}

} // namespace Kelm::Mcp
