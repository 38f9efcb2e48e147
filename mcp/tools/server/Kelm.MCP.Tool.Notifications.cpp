// The tools with which an agent that cannot listen to the server fetches its notifications.
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"

#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/server/Kelm.MCP.Main.Intf.h"
#include "mcp/core/server/Kelm.MCP.ServerHost.h"
#include "mcp/tools/server/Kelm.MCP.Server.Wordings.h"

namespace Kelm::Mcp {

namespace {

// The 24 hours and the 32 clients are repeated in ServerToolErrors::NotSubscribed; both texts have
// to follow a change of these limits.
constexpr char SubscribeDescription[] =
    "Subscribe to IDE notifications (file events, compile results, project changes). Returns queued notifications via "
    "mcp_notifications_fetch. Each client uses its own clientId - keep using the same one: a clientId that neither "
    "subscribes nor fetches for 24 hours is dropped, and at most 32 are kept (a new one displaces the least recently "
    "used; the answer names it as evictedClientId).";

constexpr char FetchDescription[] =
    "Fetch and clear pending IDE notifications for a subscribed client. Call mcp_notifications_subscribe first. "
    "Returns array of notifications with timestamp, method, and params.";

struct TSubscribeArgs
{
    TArg<std::string> ClientId{"clientId", "Unique client identifier (e.g. \"claude-code-1\")", Required};
    TArg<bool> Enabled{"enabled", "true to subscribe (default), false to unsubscribe"};
};

struct TFetchArgs
{
    TArg<std::string> ClientId{"clientId", "Client identifier used during subscribe", Required};
};

// Both tools call this first, so an empty id is refused before the server is looked up.
std::string RequireClientId(const TArg<std::string>& AClientId)
{
    auto id = ArgString(AClientId);
    if (id.empty())
        throw EToolRefusal(std::string(ServerToolErrors::EmptyClientId.English));
    return id;
}

TRef<IMain> RequireMain()
{
    auto main = MainInstance();
    if (!main)
        throw EToolRefusal(std::string(ServerToolErrors::NoMain.English));
    return main;
}

TMcpToolResult Subscribe(const TSubscribeArgs& AArgs)
{
    const auto id = RequireClientId(AArgs.ClientId);
    const bool enabled = ArgBool(AArgs.Enabled, true);
    // Kept in a local because queues refers into the server object that this reference holds.
    const auto main = RequireMain();
    auto& queues = main->GetServer().NotifyManager();
    auto answer = TJson::Object({{"subscribed", enabled}, {"clientId", id}});
    // Unsubscribing reports "subscribed": false without saying whether the id was known.
    // "evictedClientId" appears only when the new subscription pushed out another client.
    if (!enabled)
        queues.Unsubscribe(id);
    else if (const auto evicted = queues.Subscribe(id))
        answer.Add("evictedClientId", *evicted);
    return JsonResult(answer);
}

TJson DescribeItem(const TMCPNotifyItem& AItem)
{
    // In this format "nn" stands for minutes, since "mm" is the month. The time is converted to
    // local and carries no zone, so the reader has to take it as the IDE machine's clock.
    auto item = TJson::Object({{"timestamp", FormatDateTime(R"(yyyy-mm-dd"T"hh:nn:ss.zzz)", ToLocal(AItem.Timestamp))},
                               {"method", AItem.Method}});
    // Params is stored as text. Parsing it lets {"file":"a"} arrive as a nested object; text that
    // is not JSON is passed on as a plain string, and an empty one leaves the field out.
    if (!AItem.Params.empty())
        item.Add("params", TJson::TryParse(AItem.Params).value_or(AItem.Params));
    return item;
}

TMcpToolResult Fetch(const TFetchArgs& AArgs)
{
    const auto id = RequireClientId(AArgs.ClientId);
    const auto items = RequireMain()->GetServer().NotifyManager().FetchClient(id);
    // No value means the id is not subscribed. A subscriber with nothing waiting gets an empty
    // list and count 0 instead, so an agent can tell the two apart.
    if (!items)
        return JsonErrorResult(ServerToolErrors::NotSubscribed.English);
    return JsonResult(
        TJson::Object({{"notifications", TJson::ArrayOf(*items, DescribeItem)}, {"count", items->size()}}));
}

} // namespace

void RegisterNotificationTools(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, ServerToolErrorText);
    ARegistry.Add({.Name = "mcp_notifications_subscribe",
                   .Description = SubscribeDescription,
                   .Annotations = {.Idempotent = true},
                   .ReturnType = mrtJson},
                  Subscribe);
    // Neither ReadOnly nor Idempotent, because a fetch empties the queue: a second call returns
    // only what has arrived since the first.
    ARegistry.Add({.Name = "mcp_notifications_fetch", .Description = FetchDescription, .ReturnType = mrtJson}, Fetch);
}

} // namespace Kelm::Mcp
