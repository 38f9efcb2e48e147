// The four breakpoint tools. They work with and without a debug session.
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/debugger/Kelm.MCP.Debug.Answers.h"
#include "mcp/tools/debugger/Kelm.MCP.Debug.Wordings.h"

namespace Kelm::Mcp {

namespace {

// `List` keeps the promise about `valid`: it writes null there when the debugger has no current
// process. Text and code have to change together.
constexpr char ListDescription[] =
    "Returns all source breakpoints set in the IDE (they belong to the IDE session, not to a single "
    "project). \"enabled\" only says the breakpoint is switched on. During a debug session \"valid\" says "
    "whether it can trigger in the running process - a breakpoint in a unit without debug info (e.g. a "
    "precompiled DCU) is enabled but never valid, so a missing hit there proves nothing. Without a debug "
    "session \"valid\" is null.";

// A position whose file name is trimmed and not empty, because `PlaceArguments` is what builds it
// here. `Add` and `RemoveOne` use it for the debugger call and then echo it in the answer.
struct TPlace
{
    std::string FileName;
    int Line;
};

// Shared by both argument structs, so adding and removing declare the file parameter with the same
// name and text.
TPathArg FileNameArg()
{
    return {"fileName", "Full path of the source file", Required};
}

struct TAddArgs
{
    TPathArg FileName = FileNameArg();
    TArg<int> LineNumber{"lineNumber", "Line number where to set the breakpoint", Required};
    TArg<std::string> Condition{"condition", "Optional conditional expression for the breakpoint"};
};

struct TRemoveArgs
{
    TPathArg FileName = FileNameArg();
    TArg<int> LineNumber{"lineNumber", "Line number of the breakpoint to remove", Required};
};

// Runs on the calling thread before any work goes to the main thread, so a bad argument is refused
// without the IDE being touched.
TPlace PlaceArguments(const TArg<std::string>& AFileName, const TArg<int>& ALineNumber)
{
    const auto fileName = Trim(ArgString(AFileName));
    // The trim comes first, so a name made of blanks, such as "  ", ends up empty and is refused
    // as well.
    if (fileName.empty())
        throw EToolRefusal(std::string(DebuggerErrors::FileNameRequired.English));
    return {fileName, ArgIntRequired(ALineNumber, 1)};
}

// Reports the trimmed name from `APlace`, not the raw argument, so the caller sees what the
// debugger was asked for.
TMcpToolResult DoneAt(const TPlace& APlace)
{
    return JsonResult(TJson::Object({{"success", true}, {"fileName", APlace.FileName}, {"lineNumber", APlace.Line}}));
}

// The breakpoint is switched off while it still belongs to the debugger; after the second call the
// reference must not be used again. `RemoveOne` and `RemoveAll` both go through here.
void Remove(IOTADebuggerServices& ADebugger, IOTASourceBreakpoint& ABreakpoint)
{
    ABreakpoint.SetEnabled(false);
    ADebugger.RemoveBreakpoint(ABreakpoint);
}

// Does not switch threads itself: the registration wraps it in `SyncOnMainThread`, and so must a
// new caller.
TMcpToolResult List()
{
    const auto debugger = RequireDebugger();
    // Asked once before the loop, so all entries of one answer are judged by the same state.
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

TMcpToolResult Add(const TAddArgs& AArgs)
{
    const auto place = PlaceArguments(AArgs.FileName, AArgs.LineNumber);
    return SyncOnMainThread([&] {
        // An empty result means that the debugger created nothing; it becomes an error answer, not
        // an exception.
        if (!RequireDebugger()->NewSourceBreakpoint(place.FileName, place.Line, ArgString(AArgs.Condition)))
            return JsonErrorResult(DebuggerErrors::NoBreakpointCreated.English);
        return DoneAt(place);
    });
}

TMcpToolResult RemoveOne(const TRemoveArgs& AArgs)
{
    const auto place = PlaceArguments(AArgs.FileName, AArgs.LineNumber);
    // Capturing by reference works because the call hands back the lambda's result, so `place` and
    // `AArgs` are still alive while it runs.
    return SyncOnMainThread([&] {
        const auto debugger = RequireDebugger();
        // Stops at the first match from the end. If two breakpoints share a line, the one with the
        // higher index goes and the other stays, so a second call removes that one.
        for (int index = debugger->GetSourceBkptCount() - 1; index >= 0; --index) {
            const auto breakpoint = debugger->GetSourceBkpt(index);
            // `SameText` ignores case, so C:\App\Main.pas also finds a breakpoint stored as
            // c:\app\main.PAS. The line has to match exactly.
            if (breakpoint->GetLineNumber() == place.Line && SameText(breakpoint->GetFileName(), place.FileName)) {
                Remove(*debugger, *breakpoint);
                return DoneAt(place);
            }
        }
        return JsonErrorResult(Format(DebuggerErrors::NoBreakpointAt.English, place.FileName, place.Line));
    });
}

TMcpToolResult RemoveAll()
{
    const auto debugger = RequireDebugger();
    // Read before the loop because the answer reports it as `removed`. With no breakpoints the
    // loop does not run, and the answer is a success with 0.
    const int count = debugger->GetSourceBkptCount();
    // Goes backwards because a removal moves the later entries down. With three entries, removing
    // index 0 first would put the old entry 1 at index 0, and index 1 would then skip it.
    for (int index = count - 1; index >= 0; --index)
        Remove(*debugger, *debugger->GetSourceBkpt(index));
    return JsonResult(TJson::Object({{"success", true}, {"removed", count}}));
}

} // namespace

void RegisterBreakpointTools(TToolRegistry& ARegistry)
{
    // Has to be a named local: it then lives through the registrations below, while a temporary
    // would be gone before the first of them.
    const TToolFamily family(ARegistry, DebuggerErrorText);
    ARegistry.Add({.Name = "debug_list_breakpoints",
                   .Description = ListDescription,
                   .Annotations = {.ReadOnly = true},
                   .ReturnType = mrtJson},
                  [] { return SyncOnMainThread(List); });
    // `Add` and `RemoveOne` are registered without a thread switch because they check their
    // arguments first and then switch themselves; `List` and `RemoveAll` are wrapped here instead.
    ARegistry.Add({.Name = "debug_add_breakpoint",
                   .Description = "Adds a source breakpoint at the specified file and line number",
                   .ReturnType = mrtJson},
                  Add);
    ARegistry.Add({.Name = "debug_remove_breakpoint",
                   .Description = "Removes a source breakpoint at the specified file and line number",
                   .Annotations = {.Idempotent = true},
                   .ReturnType = mrtJson},
                  WithBareErrors(RemoveOne));
    ARegistry.Add({.Name = "debug_remove_all_breakpoints",
                   .Description = "Removes all source breakpoints from the IDE. Returns the number removed.",
                   .Annotations = {.Idempotent = true},
                   .ReturnType = mrtJson},
                  [] { return SyncOnMainThread(RemoveAll); });
}

} // namespace Kelm::Mcp
