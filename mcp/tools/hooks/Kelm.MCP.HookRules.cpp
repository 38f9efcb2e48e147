/*
 * Decides whether an agent's tool call may go ahead and answers with the JSON of a pre-tool hook.
 * AgentToolPath first turns the tool's path argument into one that the rules can place, and
 * HookDecision then picks the rule by tool name: writes, reads, searches and shell commands each
 * have their own. A rule returns its reason for refusing as text, and an empty string means no
 * objection, so rules chain by passing on the first non-empty reason. File rules judge a path,
 * while shell rules can only match patterns in the command text. Apart from regexes that are built
 * once and kept, the rules here hold no state of their own.
 */
#include "mcp/tools/hooks/Kelm.MCP.HookRules.h"

#include "mcp/core/ide/Kelm.MCP.Ide.FileGuards.h"
#include "mcp/core/server/Kelm.MCP.Config.h"
#include "platform/os/CaseBlind.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Regex.h"

#include <fmt/format.h>

namespace Kelm::Mcp {

namespace {

// Serves twice: ShellConfigWriteDenyReason looks for this name in a command, and
// ShellSettingsDenyReason skips the guarded file of this name so that it is not judged a second
// time.
constexpr char McpConfigName[] = "mcp-config.json";

constexpr char ConfigWriteDenyReason[] =
    "corvane-ide-mcp: mcp-config.json holds the settings of the MCP server, among them which IDE windows "
    "tools may operate. Only a person changes it, on the options page (Tools > Options > Kelm > MCP Server) "
    "- not a tool and not a shell command. Reading it is fine; mcp_server_status shows the values.";

constexpr char ShellWriteRule[] =
    "A shell command that names the file together with a redirect or a writing command (cp, mv, rm, Set-Content, "
    "Copy-Item, Remove-Item, sed -i, tee ...) is refused - also when that command only reads the file, for example "
    "as the source of a copy.";

// The trailing space matters, because SourceWriteDenyReason joins the advice directly behind this
// text.
constexpr char SourceWriteReason[] =
    "corvane-ide-mcp: Delphi sources are written only through the IDE (MCP server \"delphi-ide\"), never "
    "with the agent's own file tools: the IDE keeps its own buffer of every open file and would overwrite or "
    "lose the change. ";

constexpr char CompilerReason[] =
    "corvane-ide-mcp: Delphi is built only through the IDE (MCP server \"delphi-ide\": project_compile, mode "
    "\"build\" for a full build) - no compiler, msbuild or rsvars from the shell. A shell build compiles "
    "what is on disk, not what the IDE holds, and leaves DCUs that later builds pick up.";

constexpr char IdeBuildReason[] =
    "corvane-ide-mcp: bds -b builds outside the running IDE - Delphi is built only through the IDE (MCP "
    "server \"delphi-ide\": project_compile).";

/// Where a program's name can stand: the start of a command, then perhaps a quote or a folder.
constexpr char ProgramPosition[] =
    R"re((?:^|[;&|(\r\n]\s*|\b(?:call|start|start-process(?:\s+-filepath)?)\s+|\bcmd(?:\.exe)?\s+/[ck]\s+)&?\s*)re"
    R"re((?:"[^"]*[\\/]|'[^']*[\\/]|["']?[^\s"';&|]*[\\/]|["'])?)re";

/// fpc is the compiler that the IDE runs on this system.
constexpr char Compiler[] =
    R"re((?:dcc32|dcc64|dcclinux64|dccaarm64|dccosx64|fpc|msbuild|rsvars)(?:\.exe|\.bat|\.cmd)?["']?(?=\s|$|[;&|)]))re";

// The switch must belong to the same command, so nothing between bds and -b may be a ; & or |. In
// "bds.exe -pDelphi -b App.dproj" the -b is found; "-build" does not count, because a blank,
// comma, closing bracket or the end must follow the b. Commas are accepted as separators for
// PowerShell argument lists such as '-b','App.dproj'.
constexpr char IdeWithBuildSwitch[] = R"re(bds(?:\.exe)?["']?[\s,](?:[^;&|]*[\s,])?["']?[-/]b["']?(?=[\s,)]|$))re";

/// A redirect into a file of the name that follows.
constexpr char RedirectInto[] = R"re(>\s*(?:"[^"]*|'[^']*|[^\s;&|"']*))re";

// The pieces join into one list of alternatives, so each piece but the last has to end in a single
// |. A doubled one would add an empty alternative that matches at any word boundary, and then
// every command that merely names a guarded file would count as writing it. The sed part also
// takes bundled switches such as -ni.
constexpr char WritingCommand[] =
    R"re(\b(?:set-content|add-content|out-file|clear-content|copy-item|move-item|remove-item|rename-item|new-item|)re"
    R"re(sc|ac|ni|cpi|mi|ri|rni|cp|mv|rm|del|erase|ren|rename|copy|move|tee|)re"
    R"re(writealltext|writeallbytes|writealllines)\b|\bsed\s+(?:-\w*i|--in-place))re";

// Goes by the extension alone, so it also works for a relative path that cannot be placed. An
// extension added here gets the general unit advice from SourceWriteAdvice unless it is given a
// branch there.
bool IsGuardedSourceFile(std::string_view APath)
{
    return MatchText(ExtractFileExt(APath),
                     {".pas", ".dpr", ".dpk", ".dfm", ".fmx", ".dproj", ".groupproj", ".inc", ".rc"});
}

const char* SourceWriteAdvice(std::string_view AExtension, bool AFileExists)
{
    if (MatchText(AExtension, {".dfm", ".fmx"}))
        return "Change forms with the designer_* tools (designer_add_component, designer_set_property, designer_set_event).";
    if (SameText(AExtension, ".dproj"))
        return "Change project files with the project_* tools (project_add_file, project_remove_file, project_set_options).";
    if (SameText(AExtension, ".groupproj"))
        return "Change the project group with project_open (newGroup false adds a project) and project_remove_from_group, then save it with editor_save_current_file on the .groupproj.";
    if (AFileExists)
        return "Open the file with editor_open_file, read it with editor_get_lines_range, change it with editor_replace_block or editor_insert_block and save it with editor_save_current_file.";
    return "Create a new unit with file_write of the delphi-ide server, add it with project_add_file, and make every later change with the editor_* tools.";
}

std::string SourceWriteDenyReason(std::string_view APath, bool AFileExists)
{
    return fmt::format("{}{} If the delphi-ide server is not reachable, stop and tell the user.", SourceWriteReason,
                       SourceWriteAdvice(ExtractFileExt(APath), AFileExists));
}

/// A file tool's refusal, worded as the hook's reasons are.
std::string HookReasonOf(std::string_view AToolRefusal)
{
    return "corvane-ide-mcp: " + RefusalReason(AToolRefusal);
}

/// Without the agent's folder a relative path can lead anywhere, so one that names a guarded settings file is refused.
std::string UnplacedPathDenyReason(std::string_view APath)
{
    // Compares only the last part of the path, since the folder is unknown: "../x/NAME" is refused
    // as soon as NAME equals the file name of a guarded file, whichever folder is meant.
    for (const auto& file : GuardedSettingsFiles())
        if (SameText(ExtractFileName(APath), ExtractFileName(file.Path)))
            return fmt::format("corvane-ide-mcp: {} may be {}, which holds {}; the hook passed no working folder "
                               "(cwd), so the guard cannot tell and refuses it. Pass the absolute path.",
                               APath, file.Path, file.Holds);
    if (IsConnectionFileName(ExtractFileName(APath)))
        return fmt::format("corvane-ide-mcp: {} may be the database connections of a project, which only a person "
                           "changes; the hook passed no working folder (cwd), so the guard cannot tell and refuses it. "
                           "Pass the absolute path.",
                           APath);
    return "";
}

// The order runs from the path that cannot be judged to the most general rule: no path, then
// settings files, then Delphi sources. AFileExists changes only the advice in the text, never the
// decision.
std::string FileWriteDenyReason(std::string_view ATool, std::string_view APath, bool AFileExists)
{
    // Has to come before the test for a relative path, which would let an empty path through to
    // the end and so allow the write. FileReadDenyReason, by contrast, lets an empty path pass.
    if (APath.empty())
        return fmt::format(
            "corvane-ide-mcp: hook_check received no file path for {} - the guard cannot check the call and refuses it.",
            ATool);
    if (IsRelativePath(APath)) {
        // A relative path that names no guarded file falls through to the source check below, so
        // "src/Unit1.pas" is still refused there.
        if (auto reason = UnplacedPathDenyReason(APath); !reason.empty())
            return reason;
    } else if (Config().IsConfigFile(APath))
        return ConfigWriteDenyReason;
    // The other settings that only a person changes, as the file tools refuse them.
    else if (const auto refusal = ConfigFileRefusal(APath); !refusal.empty())
        return HookReasonOf(refusal);
    return IsGuardedSourceFile(APath) ? SourceWriteDenyReason(APath, AFileExists) : "";
}

/// Reading is refused only for the key of stored secrets, as file_read refuses it.
std::string FileReadDenyReason(std::string_view APath)
{
    if (IsRelativePath(APath))
        return APath.empty() ? "" : UnplacedPathDenyReason(APath);
    const auto refusal = SecretFileRefusal(APath);
    return refusal.empty() ? "" : HookReasonOf(refusal);
}

/// A search reads every file below its folder, so it is refused where the key of stored secrets lies below it.
std::string SearchDenyReason(std::string_view APath)
{
    // The read rule comes first, so a search aimed directly at the secret file is refused like a
    // read. If there is no reason, an unplaced path or one that is not an existing folder ends
    // here with the empty reason, because the loop below makes sense only for a folder that can
    // hold files.
    if (auto reason = FileReadDenyReason(APath); !reason.empty() || IsRelativePath(APath) || !DirectoryExists(APath))
        return reason;
    for (const auto& file : GuardedSettingsFiles())
        if (file.IsSecret && MayHoldFile(APath, file.Path))
            return fmt::format("corvane-ide-mcp: {} holds {}, {}. No search reads it: search a folder that does not "
                               "hold it, or use text_search of the delphi-ide server, which passes over that file.",
                               APath, file.Path, file.Holds);
    return "";
}

// ProgramPosition keeps a program's name from matching as a mere argument: "cd src && msbuild
// App.dproj" is refused because msbuild follows an &, while "grep msbuild log.txt" passes. The
// regexes are static, so they are built on the first call only.
std::string ShellBuildDenyReason(std::string_view ACommand)
{
    static const TRegex compiler(std::string(ProgramPosition) + Compiler, {.IgnoreCase = true});
    static const TRegex ide(std::string(ProgramPosition) + IdeWithBuildSwitch, {.IgnoreCase = true});
    if (compiler.IsMatch(ACommand))
        return CompilerReason;
    return ide.IsMatch(ACommand) ? IdeBuildReason : "";
}

// The writing command may stand anywhere in the text and is not tied to the file, whereas a
// redirect must lead into the name itself: "cat NAME > out.txt" is no write, "echo x > conf/NAME"
// is one.
bool WritesNamedFile(std::string_view ACommand, std::string_view AFileName)
{
    static const TRegex writing(WritingCommand, {.IgnoreCase = true});
    if (!ContainsText(ACommand, AFileName))
        return false;
    // Built on each call because the name varies. Escaping makes the dot in a name literal, so it
    // does not stand for any character.
    const TRegex redirect(RedirectInto + TRegex::Escape(AFileName), {.IgnoreCase = true});
    return writing.IsMatch(ACommand) || redirect.IsMatch(ACommand);
}

std::string ShellConfigWriteDenyReason(std::string_view ACommand)
{
    if (!WritesNamedFile(ACommand, McpConfigName))
        return "";
    return fmt::format("corvane-ide-mcp: mcp-config.json holds the settings of the MCP server, among them which IDE "
                       "windows tools may operate. Only a person changes it, on the options page (Tools > Options > "
                       "Kelm > MCP Server). {} Read it with cat or Get-Content in a command of its own, or with "
                       "file_read; mcp_server_status shows the values.",
                       ShellWriteRule);
}

/// The name stands on its own, not as the end of another name: a project's "Invoice.db.json" is not "db.json".
bool NamesFile(std::string_view ACommand, std::string_view AFileName)
{
    const TRegex name(R"((?:^|[\s"'/\\=<>(;&|]))" + TRegex::Escape(AFileName), {.IgnoreCase = true});
    return name.IsMatch(ACommand);
}

/// The other guarded settings by their names, as the rule for the server's settings does. The key of stored secrets
/// is refused in any command, since a command that only reads it hands over every secret.
std::string ShellSettingsDenyReason(std::string_view ACommand)
{
    for (const auto& file : GuardedSettingsFiles()) {
        const auto name = ExtractFileName(file.Path);
        // NamesFile is needed in addition to WritesNamedFile, which accepts the name as part of a
        // longer one. For a guarded "db.json", "cp Invoice.db.json /tmp" is passed over here and
        // left to ShellConnectionFileDenyReason.
        if (SameText(name, McpConfigName) || !NamesFile(ACommand, name))
            continue;
        if (file.IsSecret)
            return fmt::format("corvane-ide-mcp: {} holds {}. No shell command names it, to read it no more than to "
                               "change it: with it, every stored secret can be read in the clear.",
                               name, file.Holds);
        if (WritesNamedFile(ACommand, name))
            return fmt::format("corvane-ide-mcp: {} holds {}. {} {} Read it with cat or Get-Content in a command of "
                               "its own, or with file_read.",
                               name, file.Holds, file.ChangedBy, ShellWriteRule);
    }
    return "";
}

/// A project's own connections, "<project>.db.json", as the rule for db.json does.
std::string ShellConnectionFileDenyReason(std::string_view ACommand)
{
    // Separators and quotes are excluded, so a match begins at the last part of a path: "cp
    // conf/Invoice.db.json /tmp" yields "Invoice.db.json". At least one character must precede
    // ".db.json", which leaves a plain "db.json" to the rule for guarded settings.
    static const TRegex connectionFile(R"([^\s"'/\\=<>(;&|]+\.db\.json)", {.IgnoreCase = true});
    for (const auto& match : connectionFile.Matches(ACommand))
        if (const auto name = match.Group(); WritesNamedFile(ACommand, name))
            return fmt::format("corvane-ide-mcp: {} holds the database connections of a project, among them the files "
                               "and servers that they open. It is changed only in the MCP Server window (tab "
                               "DB-Connections), by a person, not by a tool. {} Read it with cat or Get-Content in a "
                               "command of its own, or with file_read.",
                               name, ShellWriteRule);
    return "";
}

std::string ShellDenyReason(std::string_view ACommand)
{
    // The first rule with a reason decides, so a command that both builds and writes a settings
    // file is told only about the build.
    for (auto* rule :
         {ShellBuildDenyReason, ShellConfigWriteDenyReason, ShellSettingsDenyReason, ShellConnectionFileDenyReason})
        if (auto reason = rule(ACommand); !reason.empty())
            return reason;
    return "";
}

/// The agent's tools hand the path to this system, which reads two leading slashes as the root, not as another
/// machine's share as Windows does.
std::string_view AsThisSystemReadsIt(std::string_view APath)
{
    if (!APath.starts_with("//"))
        return APath;
    // Keeps exactly one of the leading slashes: in "//home/x" the first other character is at 2,
    // so the text from 1 on remains, "/home/x". For a path of slashes only the search finds
    // nothing, and std::min falls back to the length, which leaves "/".
    return APath.substr(std::min(APath.find_first_not_of('/'), APath.size()) - 1);
}

// Must be given a non-empty reason; the answer for an allowed call is the constant HookAllowJson,
// chosen in HookDecision.
std::string HookDenyJson(const std::string& AReason)
{
    const auto output = TJson::Object(
        {{"hookEventName", "PreToolUse"}, {"permissionDecision", "deny"}, {"permissionDecisionReason", AReason}});
    return TJson::Object({{"hookSpecificOutput", output}}).ToString();
}

} // namespace

std::string AgentToolPath(std::string_view ATool, std::string_view APath, std::string_view AWorkingFolder)
{
    const auto path = AsThisSystemReadsIt(TrimView(APath));
    const auto folder = AsThisSystemReadsIt(TrimView(AWorkingFolder));
    // A Grep without a path searches the agent's folder; the file tools need a path of their own.
    if (path.empty() && !SameText(ATool, "Grep"))
        return "";
    // Without an absolute folder there is nothing to resolve against, so the path goes back as it
    // came. If it is relative it stays so, and the file rules then judge it by its name through
    // UnplacedPathDenyReason.
    if (folder.empty() || IsRelativePath(folder))
        return std::string(path);
    // Only Grep gets here with an empty path, and "." makes it the working folder itself, so that
    // SearchDenyReason has a folder to check.
    return ExpandFileName(path.empty() ? "." : path, folder);
}

// The file rules expect APath in the form AgentToolPath returns, because they treat relative and
// absolute paths differently. A tool that no branch names leaves the reason empty and is allowed,
// so a new writing tool needs to be added to a branch before it is guarded.
std::string HookDecision(std::string_view ATool, std::string_view APath, std::string_view ACommand, bool AFileExists)
{
    std::string reason;
    if (MatchText(ATool, {"Write", "Edit", "MultiEdit"}))
        reason = FileWriteDenyReason(ATool, APath, AFileExists);
    else if (SameText(ATool, "Read"))
        reason = FileReadDenyReason(APath);
    else if (SameText(ATool, "Grep"))
        reason = SearchDenyReason(APath);
    else if (MatchText(ATool, {"Bash", "PowerShell"}))
        reason = ShellDenyReason(ACommand);
    return reason.empty() ? HookAllowJson : HookDenyJson(reason);
}

} // namespace Kelm::Mcp
