// The tool that an agent's guard hooks call before the agent writes a file or runs a command by its own means.
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/tools/hooks/Kelm.MCP.HookRules.h"
#include "platform/os/CaseBlind.h"
#include "platform/os/Path.h"

namespace Kelm::Mcp {

namespace {

// Agents read this text as it stands, and it restates by hand the rules that HookDecision applies.
// Nothing ties the two together, so a changed file type, command or settings file has to be
// changed here as well.
constexpr char Description[] =
    "Decision of the guard hooks of the Claude Code plugin corvane-ide-mcp (PreToolUse hooks of type mcp_tool call "
    "this tool; agents do not need to call it). Refuses writing a Delphi source (.pas, .dpr, .dpk, .dfm, .fmx, "
    ".dproj, .groupproj, .inc, .rc) with the client's own Write/Edit/MultiEdit tools and building Delphi from the "
    "shell (dcc32, dcc64, msbuild, rsvars, bds -b), and names the IDE tool to use instead. Also refuses Write/Edit on "
    "the settings file of this MCP server (mcp-config.json in %AppData%\\Quarnel Systems\\KELM Delphi Tools, compared "
    "by its full path; another file of that name is not affected), the other settings that only a person changes "
    "(inkseal.json, smartsetup.json, db.json, protection.key, registry.json), and shell commands that name one of "
    "them together with a redirect or a writing command; a person changes the settings on the options page. Reading "
    "protection.key, the key of every stored secret, is refused too, with Read, with a Grep of it or of a folder that "
    "holds it, and in any shell command. Returns the hook decision JSON "
    "({\"hookSpecificOutput\":{\"permissionDecision\":\"deny\",...}}) for a refused call and {} otherwise. Reads "
    "nothing from the IDE.";

// The quoted names are what the hook configuration sends and the member names are only for this
// code, so renaming a quoted one breaks hooks that still send the old name.
struct THookArgs
{
    TArg<std::string> Tool{
        "tool",
        "tool_name of the checked call: Write, Edit, MultiEdit, Read, Grep, Bash or PowerShell. Other names get no "
        "decision."};
    TArg<std::string> Path{"path",
                           "tool_input.file_path of a Write/Edit/MultiEdit/Read call, tool_input.path of a Grep call."};
    TArg<std::string> Command{"command", "tool_input.command of a Bash/PowerShell call."};
    TArg<std::string> WorkingFolder{
        "cwd",
        "cwd of the hook input: the folder the agent's tools run in. A relative path is taken from there, and a Grep "
        "without path searches it."};
};

// AgentToolPath first settles which file or folder the call means, then HookDecision judges tool,
// path and command text. Its JSON is returned unchanged, whether it denies or not.
TMcpToolResult CheckHook(const THookArgs& AArgs)
{
    const auto tool = ArgString(AArgs.Tool);
    const auto path = AgentToolPath(tool, ArgString(AArgs.Path), ArgString(AArgs.WorkingFolder));
    // The disk is asked only about an absolute path. A relative one, left over when the working
    // folder is unknown, would be resolved against the current folder of this process instead of
    // the agent's, so it counts as not existing.
    const auto decision = HookDecision(tool, path, ArgString(AArgs.Command), IsAbsolutePath(path) && LocateFile(path));
    // Only denials are logged. An empty path selects the shell wording, which has one placeholder;
    // the file wording has two and needs the path.
    if (decision != HookAllowJson)
        PluginLogInfo(path.empty()
                          ? Loc::FormatBoth("HookCheck.RefusedShell", "hook_check: %s refused (shell build)", tool)
                          : Loc::FormatBoth("HookCheck.RefusedFile", "hook_check: %s on %s refused", tool, path));
    // A denial is no error: the agent takes a failed hook for one without an opinion.
    return {decision, false};
}

} // namespace

void RegisterHookCheckTool(TToolRegistry& ARegistry)
{
    // The return type is JSON for both outcomes, as an allowed call answers with an empty object.
    // Apart from its log line the check changes nothing, which the annotations tell the client.
    ARegistry.Add({.Name = "hook_check",
                   .Description = Description,
                   .Title = "Guard check for Claude Code hooks",
                   .Annotations = {.ReadOnly = true, .Idempotent = true},
                   .ReturnType = mrtJson},
                  CheckHook);
}

} // namespace Kelm::Mcp
