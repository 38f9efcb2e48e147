// The tools that write to, clear and read the IDE's message window.
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"

#include "common/plugin/Kelm.Plugin.IdeServices.h"
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Actions.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Trees.h"
#include "mcp/tools/server/Kelm.MCP.Server.Wordings.h"
#include "platform/ui/core/Component.h"

#include <span>

namespace Kelm::Mcp {

namespace {

// The default of 200 stated here and in TListMessagesArgs is applied in ListMessages; the three
// have to change together.
constexpr char ListDescription[] =
    "Returns the text content of the IDE Messages window (Build, Warning, Error, Search tabs) as structured JSON. "
    "Uses RTTI on TMessageViewForm since OTA has no official API for reading the messages. Pagination is tail-based: "
    "\"limit\" counts from the END (newest first), \"offset\" skips N lines from the end. Default limit 200 returns "
    "the 200 most recent lines per tab. Lines within a slice are returned in chronological order (oldest of the slice "
    "first).";

struct TAddMessageArgs
{
    TArg<std::string> Message{"message", "The message text to display", Required};
    TArg<std::string> Prefix{"prefix", "Optional prefix/group for the message (default: MCP)"};
};

struct TListMessagesArgs
{
    TArg<std::string> Tab{
        "tab",
        "Tab filter: component name (e.g. \"MessageTreeView0\"), short index (e.g. \"0\", \"1\"). Default: all tabs"};
    TArg<int> Limit{"limit",
                    "Max lines per tab, counted from the END (newest first). Pass 0 for all lines. Default: 200"};
    TArg<int> Offset{"offset",
                     "Skip N lines from the end (for paging back through history). Default: 0 (start from the newest)"};
};

/// Brings the message window into view and changes it.
TMcpToolResult ChangeMessages(const std::function<void(IOTAMessageServices&)>& AChange)
{
    SyncOnMainThread([&] {
        // Checked before the window is brought up, so a refusal leaves the IDE's view as it was.
        const auto messages = GetMessageServices();
        if (!messages)
            throw EToolRefusal(std::string(ServerToolErrors::NoMessageServices.English));
        ExecuteIdeAction("ViewMessagesCommand");
        AChange(*messages);
    });
    return JsonResult(TJson::Object({{"success", true}}));
}

TMcpToolResult AddMessage(const TAddMessageArgs& AArgs)
{
    const auto prefix = ArgString(AArgs.Prefix);
    // Prefix "Build" with message "Done" gives "[Build] Done"; without a prefix the line is "[MCP]
    // Done".
    const auto line = fmt::format("[{}] {}", prefix.empty() ? "MCP" : prefix, ArgString(AArgs.Message));
    return ChangeMessages([&](IOTAMessageServices& AMessages) { AMessages.AddTitleMessage(line); });
}

TMcpToolResult ClearMessages()
{
    // A pointer to a member function fits the callback type: std::function calls it on the
    // services object that ChangeMessages passes.
    return ChangeMessages(&IOTAMessageServices::ClearAllMessages);
}

/// Both count from the newest line.
struct TPage
{
    /// 0 for all lines.
    size_t Limit = 0;
    // Counts lines to skip, not pages: with Limit 200 the second page starts at Offset 200.
    size_t Offset = 0;
};

TJson DescribeTab(size_t AIndex, TComponent& ATree, TPage APage)
{
    const auto tree = TryReadTreeLines(&ATree);
    const size_t total = tree.Lines.size();
    // The sizes are unsigned, so the offset is capped at total before subtracting. An offset of
    // 600 on 500 lines gives end 0 and an empty page instead of wrapping round to a huge number.
    const size_t end = total - std::min(APage.Offset, total);
    // Limit 0 reaches back to the first line but still honours the offset. The cap at end keeps
    // start from wrapping when fewer lines are left than asked for.
    const size_t start = APage.Limit == 0 ? 0 : end - std::min(APage.Limit, end);
    auto tab = TJson::Object({{"index", AIndex},
                              {"component", ATree.Name()},
                              {"totalLines", total},
                              {"offset", APage.Offset},
                              {"limit", APage.Limit},
                              {"returnedLines", end - start},
                              {"hasMore", start > 0}});
    // A failed read does not drop the tab: the warning stands beside whatever lines were read.
    if (!tree)
        tab.Add("warning", tree.Error);
    // The slice cannot leave the list, because start is at most end and end is at most the line
    // count.
    return tab.Add("lines", TJson::ArrayOf(std::span(tree.Lines).subspan(start, end - start)));
}

// Has to run on the main thread, as it walks live IDE components; ListMessages sees to that.
TJson DescribeTabs(const std::string& AFilter, TPage APage)
{
    const auto* form = FindMessageViewForm();
    if (!form)
        throw EToolRefusal(std::string(ServerToolErrors::NoMessageView.English));
    const auto trees = FindMessageTreeViews(form);
    if (trees.empty())
        throw EToolRefusal(std::string(ServerToolErrors::NoMessageTrees.English));

    auto tabs = TJson::Array();
    // The index is the position among the trees found, counted before filtering, so a tab keeps
    // its number whichever filter is used. Filter "1" means the second tree.
    for (size_t i = 0; i < trees.size(); ++i)
        if (MatchText(AFilter, {"", trees[i]->Name(), std::to_string(i)}))
            tabs.Append(DescribeTab(i, *trees[i], APage));
    // There is at least one tree by now, so an empty result can only come from the filter. It is
    // refused with the filter quoted, so that the agent does not take it for an empty window.
    if (tabs.Count() == 0)
        throw EToolRefusal(Format(ServerToolErrors::NoTabMatched.English, AFilter));
    return tabs;
}

TMcpToolResult ListMessages(const TListMessagesArgs& AArgs)
{
    const auto filter = Trim(ArgString(AArgs.Tab));
    TPage page;
    // Arguments are read before the switch to the main thread, which then only has the trees to
    // read.
    page.Limit = ArgInt(AArgs.Limit, 200, 0);
    page.Offset = ArgInt(AArgs.Offset, 0, 0);
    // The lambda may capture locals by reference because the call waits for its result.
    return JsonResult(TJson::Object().Add("tabs", SyncOnMainThread([&] { return DescribeTabs(filter, page); })));
}

} // namespace

void RegisterMessageTools(TToolRegistry& ARegistry)
{
    // Held across the Add calls below. ServerToolErrorText recognises only wordings listed in
    // ServerToolErrors::All, so a new error for these tools has to be entered there as well.
    const TToolFamily family(ARegistry, ServerToolErrorText);
    ARegistry.Add(
        {.Name = "ide_add_message", .Description = "Adds a message to the IDE Messages window", .ReturnType = mrtJson},
        AddMessage);
    // Clearing twice leaves the same empty window, hence Idempotent; ide_add_message lacks it
    // because a repeat adds another line.
    ARegistry.Add({.Name = "ide_clear_messages",
                   .Description = "Clears all messages from the IDE Messages window",
                   .Annotations = {.Idempotent = true},
                   .ReturnType = mrtJson},
                  ClearMessages);
    ARegistry.Add({.Name = "ide_list_messages",
                   .Description = ListDescription,
                   .Annotations = {.ReadOnly = true},
                   .ReturnType = mrtJson},
                  ListMessages);
}

} // namespace Kelm::Mcp
