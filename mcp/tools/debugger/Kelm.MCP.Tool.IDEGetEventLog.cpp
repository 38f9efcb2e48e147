// ide_get_event_log.
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/debugger/Kelm.MCP.Debug.EventLog.h"
#include "mcp/tools/debugger/Kelm.MCP.Debug.Wordings.h"
#include "platform/runtime/TimeLimits.h"

#include <span>

namespace Kelm::Mcp {

namespace {

// Also written out as 200 in the tool description and in the text of `limit`. No assertion ties
// them together, so change all of them at once.
constexpr int DefaultLimit = 200;

constexpr char Description[] =
    "Returns the text content of the IDE \"Ereignisse\" (Event Log) window as structured JSON. This is where "
    "OutputDebugString output and debugger events (module load, thread events, exceptions) land while a "
    "program runs under the Delphi debugger. Uses RTTI on TDebugLogView.LogTree (TVirtualStringTree) since "
    "OTA has no API for this. Pagination is tail-based: \"limit\" counts from the END (newest first), "
    "\"offset\" skips N lines from the end. Default limit 200 returns the 200 most recent lines. Lines "
    "within a slice are returned in chronological order. If the window reads empty, the tool reads it once "
    "more after a short pause (the IDE may be rebuilding it, e.g. right after a debug session ended) and "
    "adds a \"diagnostic\" block with both readings: line count, the tree's rootNodeCount and updateCount "
    "(open update brackets).";

struct TEventLogArgs
{
    TArg<int> Limit{"limit", "Max lines, counted from the END (newest first). Pass 0 for all lines. Default: 200"};
    TArg<int> Offset{"offset",
                     "Skip N lines from the end (for paging back through history). Default: 0 (start from the newest)"};
};

// The diagnostic form of a reading: it carries the number of lines, not the lines.
TJson EventLogReadingToJson(const TEventLogReading& AReading)
{
    // An unknown number becomes null, so it cannot be mistaken for a real 0.
    const auto orNull = [](std::optional<int64_t> ANumber) { return ANumber ? TJson(*ANumber) : TJson(); };
    auto json = TJson::Object({{"lines", AReading.Lines.size()},
                               {"rootNodeCount", orNull(AReading.RootNodeCount)},
                               {"updateCount", orNull(AReading.UpdateCount)}});
    // For the second reading this is where an error shows up, since `GetEventLog` tests the error
    // of the first one alone.
    if (!AReading.Error.empty())
        json.Add("error", AReading.Error);
    return json;
}

TJson PageFromTheEnd(const TEventLogReading& AReading, int ALimit, int AOffset)
{
    const int total = static_cast<int>(AReading.Lines.size());
    // An offset beyond the log is cut to 0: with 50 lines and offset 80, `end` and `start` are
    // both 0, and the page is empty with `hasMore` false.
    const int end = std::max(0, total - AOffset);
    // Limit 0 takes everything from the oldest line up to `end`, so an offset still cuts lines off
    // the newest end. A limit larger than what is left starts at 0.
    const int start = ALimit == 0 ? 0 : std::max(0, end - ALimit);
    return TJson::Object({{"component", AReading.Component},
                          {"totalLines", total},
                          {"offset", AOffset},
                          {"limit", ALimit},
                          {"returnedLines", end - start},
                          {"hasMore", start > 0},
                          {"lines", TJson::ArrayOf(std::span(AReading.Lines).subspan(start, end - start))}});
}

TMcpToolResult GetEventLog(const TEventLogArgs& AArgs)
{
    const int limit = ArgInt(AArgs.Limit, DefaultLimit, 0);
    const int offset = ArgInt(AArgs.Offset, 0, 0);
    const auto first = SyncOnMainThread(ReadEventLogTree);
    // An error ends the call at once. The second reading below is for a log that was read without
    // error but came back empty.
    if (!first.Error.empty())
        return JsonErrorResult(first.Error);
    if (!first.Lines.empty())
        return JsonResult(PageFromTheEnd(first, limit, offset));

    const auto delay = TimeLimits::Mcp::EventLogReread.Value();
    // Sleeps on the calling thread, between two separate turns of the main thread, so the IDE can
    // go on rebuilding the window meanwhile. Inside one turn the pause would hold up the very work
    // it waits for.
    std::this_thread::sleep_for(delay);
    const auto second = SyncOnMainThread(ReadEventLogTree);
    const auto diagnostic = TJson::Object({{"firstReading", EventLogReadingToJson(first)},
                                           {"rereadAfterMs", delay.count()},
                                           {"secondReading", EventLogReadingToJson(second)}});
    // Lines found by the second reading win; if it is empty too, the first one is paged. The
    // diagnostic is added either way, so a caller can tell that the log was empty at first.
    return JsonResult(
        PageFromTheEnd(second.Lines.empty() ? first : second, limit, offset).Add("diagnostic", diagnostic));
}

} // namespace

void RegisterEventLogTool(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, DebuggerErrorText);
    // Not wrapped in `SyncOnMainThread`, because the body may sleep; it switches threads for the
    // readings alone.
    ARegistry.Add({.Name = "ide_get_event_log",
                   .Description = Description,
                   .Annotations = {.ReadOnly = true},
                   .ReturnType = mrtJson},
                  GetEventLog);
}

} // namespace Kelm::Mcp
