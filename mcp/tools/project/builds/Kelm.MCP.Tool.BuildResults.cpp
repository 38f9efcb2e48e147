// project_list_compiler_messages and project_get_build_log: the last compilation, without compiling again.
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/server/Kelm.MCP.Main.Intf.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/project/Kelm.MCP.Project.Wordings.h"
#include "mcp/tools/project/Kelm.MCP.ProjectTools.h"

namespace Kelm::Mcp {

namespace {

constexpr char MessagesDescription[] =
    "Returns the compiler messages (errors, warnings, hints) from the last compilation - file path, line, "
    "column, and message text. project_compile already embeds these inline (capped); use this to re-fetch "
    "the full, uncapped list without recompiling.";

constexpr char LogDescription[] =
    "Returns the raw MSBuild log of the last compilation - by default its END: maxLines counts from the last "
    "line, because the result and any errors stand at the end, while the start is the dcc32 command line "
    "with the full search path. fromLine/toLine name the part returned (1-based), lineCount the whole log, "
    "truncated whether anything was left out; offset skips lines from the end to page backwards. The log is "
    "the text of the IDE's Build tab, read when this tool is called, so it includes what MSBuild runs after "
    "the compiler (build events, signing) and the result lines. Call after project_compile (or set "
    "includeBuildLog=true on project_compile to embed the full log).";

struct TBuildLogArgs
{
    // The default in this text is the 100 that GetBuildLog passes; change both together.
    TArg<int> MaxLines{"maxLines",
                       "Number of lines to return, counted from the END of the log (default: 100, 0 = the whole log)."};
    TArg<int> Offset{
        "offset",
        "Lines to skip from the end before taking maxLines (default: 0) - to page backwards through a long log."};
};

TMcpToolResult ListCompilerMessages()
{
    const auto messages = SyncToolOnMainThread([] {
        // Without a main instance the answer is an empty list, not an error; GetBuildLog refuses
        // in the same case.
        const auto main = MainInstance();
        return main ? main->GetBuildMessages() : TBuildMessages();
    });
    return JsonResult(TJson::Object({{"messages", BuildMessagesToJson(messages)}}));
}

int ArgNonNegativeInt(const TArg<int>& AArg, int ADefault)
{
    const auto text = Trim(ArgString(AArg));
    // Blank text takes the default. Text that is no integer becomes -1 and so meets the same
    // refusal as a real negative: "abc" and "-5" are both refused, "0" is accepted.
    const int value = text.empty() ? ADefault : StrToIntDef(text, -1);
    if (value < 0)
        throw EToolRefusal(Format(ProjectErrors::NotANonNegative, AArg.Name(), text));
    return value;
}

TJson LogWindow(const TStringArray& ALines, int AMaxLines, int AOffset)
{
    const int total = static_cast<int>(ALines.size());
    // An offset beyond the start of the log gives end 0 and so an empty window, with fromLine and
    // toLine both 0; lineCount still tells the real length.
    const int end = std::max(total - AOffset, 0);
    const int start = AMaxLines > 0 ? std::max(end - AMaxLines, 0) : 0;
    return TJson::Object({{"content", Join(TStringArray(ALines.begin() + start, ALines.begin() + end), CrLf)},
                          {"lineCount", total},
                          {"fromLine", start < end ? start + 1 : 0},
                          {"toLine", end},
                          {"offset", AOffset},
                          {"truncated", start > 0 || end < total}});
}

TMcpToolResult GetBuildLog(const TBuildLogArgs& AArgs)
{
    // Both numbers are checked before the main thread is asked, so a bad one is refused without
    // waiting for the IDE.
    const int maxLines = ArgNonNegativeInt(AArgs.MaxLines, 100);
    const int offset = ArgNonNegativeInt(AArgs.Offset, 0);
    const auto log = SyncToolOnMainThread([] {
        if (const auto main = MainInstance())
            return main->GetBuildLog();
        throw EToolRefusal(Format(ProjectErrors::NoMain));
    });
    // Splitting and cutting a long log happens here, outside the main-thread call, which only
    // fetches the text.
    return JsonResult(LogWindow(SplitLines(log), maxLines, offset));
}

} // namespace

void RegisterBuildResultTools(TToolRegistry& ARegistry)
{
    // A named local, so that it lives until both Add calls are done.
    const TToolFamily family(ARegistry, ProjectErrorText);
    ARegistry.Add({.Name = "project_list_compiler_messages",
                   .Description = MessagesDescription,
                   .Annotations = {.ReadOnly = true},
                   .ReturnType = mrtJson},
                  ListCompilerMessages);
    ARegistry.Add({.Name = "project_get_build_log",
                   .Description = LogDescription,
                   .Annotations = {.ReadOnly = true},
                   .ReturnType = mrtJson},
                  GetBuildLog);
}

} // namespace Kelm::Mcp
