// The four breakpoint tools. They work with and without a debug session.
#include "mcp/tools/debugger/Kelm.MCP.Debug.Answers.h"
#include "mcp/tools/debugger/Kelm.MCP.DebuggerTools.h"

namespace Kelm::Mcp {

namespace {

constexpr char ListDescription[] =
    "Returns all source breakpoints set in the IDE (they belong to the IDE session, not to a single "
    "project). \"enabled\" only says the breakpoint is switched on. During a debug session \"valid\" says "
    "whether it can trigger in the running process - a breakpoint in a unit without debug info (e.g. a "
    "precompiled DCU) is enabled but never valid, so a missing hit there proves nothing. Without a debug "
    "session \"valid\" is null.";

struct TPlace
{
    std::string FileName;
    int Line;
};

TPlace PlaceArguments()
{
    const auto fileName = Trim(ArgString("fileName"));
    if (fileName.empty())
        throw EToolRefusal("Error: fileName is required");
    return {fileName, ArgIntRequired("lineNumber", 1)};
}

TMcpToolResult DoneAt(const TPlace& APlace)
{
    return JsonResult(TJson::Object({{"success", true}, {"fileName", APlace.FileName}, {"lineNumber", APlace.Line}}));
}

void Remove(IOTADebuggerServices& ADebugger, IOTASourceBreakpoint& ABreakpoint)
{
    ABreakpoint.SetEnabled(false);
    ADebugger.RemoveBreakpoint(ABreakpoint);
}

TMcpToolResult List()
{
    const auto debugger = RequireDebugger();
    const bool hasProcess = bool(debugger->GetCurrentProcess());
    auto breakpoints = TJson::Array();
    for (int index = 0; index < debugger->GetSourceBkptCount(); ++index) {
        const auto breakpoint = debugger->GetSourceBkpt(index);
        breakpoints.Append(
            TJson::Object({{"fileName", breakpoint->GetFileName()},
                           {"lineNumber", breakpoint->GetLineNumber()},
                           {"enabled", breakpoint->GetEnabled()},
                           {"valid", hasProcess ? TJson(breakpoint->GetValidInCurrentProcess()) : TJson()},
                           {"condition", breakpoint->GetExpression()}}));
    }
    return JsonResult(TJson::Object({{"breakpoints", breakpoints}}));
}

TMcpToolResult Add()
{
    const auto place = PlaceArguments();
    return SyncOnMainThread([&] {
        if (!RequireDebugger()->NewSourceBreakpoint(place.FileName, place.Line, ArgString("condition")))
            return JsonErrorResult("Error: Failed to create breakpoint");
        return DoneAt(place);
    });
}

TMcpToolResult RemoveOne()
{
    const auto place = PlaceArguments();
    return SyncOnMainThread([&] {
        const auto debugger = RequireDebugger();
        for (int index = debugger->GetSourceBkptCount() - 1; index >= 0; --index) {
            const auto breakpoint = debugger->GetSourceBkpt(index);
            if (breakpoint->GetLineNumber() == place.Line && SameText(breakpoint->GetFileName(), place.FileName)) {
                Remove(*debugger, *breakpoint);
                return DoneAt(place);
            }
        }
        return JsonErrorResult(fmt::format("No breakpoint found at {}:{}", place.FileName, place.Line));
    });
}

TMcpToolResult RemoveAll()
{
    const auto debugger = RequireDebugger();
    const int count = debugger->GetSourceBkptCount();
    for (int index = count - 1; index >= 0; --index)
        Remove(*debugger, *debugger->GetSourceBkpt(index));
    return JsonResult(TJson::Object({{"success", true}, {"removed", count}}));
}

} // namespace

void RegisterBreakpointTools(TToolRegistry& ARegistry)
{
    const auto fileName = Required("fileName", mptString, "Full path of the source file");
    ARegistry.Add({.Name = "debug_list_breakpoints",
                   .Description = ListDescription,
                   .ReturnType = mrtJson,
                   .ReadOnly = true,
                   .Func = [] { return SyncOnMainThread(List); }});
    ARegistry.Add({.Name = "debug_add_breakpoint",
                   .Description = "Adds a source breakpoint at the specified file and line number",
                   .Params = {fileName, Required("lineNumber", mptInteger, "Line number where to set the breakpoint"),
                              Optional("condition", mptString, "Optional conditional expression for the breakpoint")},
                   .ReturnType = mrtJson,
                   .Func = Add});
    ARegistry.Add({.Name = "debug_remove_breakpoint",
                   .Description = "Removes a source breakpoint at the specified file and line number",
                   .Params = {fileName, Required("lineNumber", mptInteger, "Line number of the breakpoint to remove")},
                   .ReturnType = mrtJson,
                   .Idempotent = true,
                   .Func = WithBareErrors(RemoveOne)});
    ARegistry.Add({.Name = "debug_remove_all_breakpoints",
                   .Description = "Removes all source breakpoints from the IDE. Returns the number removed.",
                   .ReturnType = mrtJson,
                   .Idempotent = true,
                   .Func = [] { return SyncOnMainThread(RemoveAll); }});
}

} // namespace Kelm::Mcp
