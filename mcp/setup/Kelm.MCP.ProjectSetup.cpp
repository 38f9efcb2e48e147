/*
 * Sets up a workspace for the agent by merging entries into its two JSON files, installing the
 * plug-in and removing an obsolete skill. RunProjectSetup loads both files before it writes
 * anything, changes them in memory and saves them as a pair. Errors up to that point are thrown.
 * Later ones are logged, and a plug-in that was not placed shows in the outcome. Running it again
 * updates the server's entry and adds only permissions that are missing.
 */
#include "mcp/setup/Kelm.MCP.ProjectSetup.h"

#include "common/ide/Kelm.OTAHelper.ErrorText.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "mcp/core/server/Kelm.MCP.ServerHost.h"
#include "mcp/setup/Kelm.MCP.AgentFiles.h"
#include "mcp/setup/Kelm.MCP.ClaudePlugin.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Regex.h"

#include <fmt/format.h>

namespace Kelm::Mcp {

namespace {

// These entries are compared as literal text with those in the user's file, so a changed spelling
// would be added beside the old one instead of replacing it.
constexpr const char* ReadOnlyPermissions[] = {
    "mcp__delphi-ide__editor_get_*",   "mcp__delphi-ide__project_get_*",       "mcp__delphi-ide__project_list_*",
    "mcp__delphi-ide__designer_get_*", "mcp__delphi-ide__designer_list_*",     "mcp__delphi-ide__ide_get_*",
    "mcp__delphi-ide__ide_list_*",     "mcp__delphi-ide__debug_get_*",         "mcp__delphi-ide__debug_list_*",
    "mcp__delphi-ide__file_read",      "mcp__delphi-ide__file_exists",         "mcp__delphi-ide__file_search",
    "mcp__delphi-ide__file_encoding",  "mcp__delphi-ide__text_search",         "mcp__delphi-ide__drav_list",
    "mcp__delphi-ide__drav_get*",      "mcp__delphi-ide__drav_check_modified", "mcp__delphi-ide__mcp_server_status"};

struct TAgentFile
{
    // Has to stay ahead of Json, whose initializer loads from this path. Creating a TAgentFile
    // therefore reads the file and can throw.
    std::string Path;
    TJson Json = LoadJsonObject(Path);
};

/// The member of that name, replaced by AEmpty if it is missing or of another kind.
TJson& EnsureMember(TJson& AParent, std::string_view AName, const TJson& AEmpty = TJson::Object())
{
    if (AParent[AName].Kind() != AEmpty.Kind())
        AParent.Replace(AName, AEmpty);
    // The member exists by now, so Find has a result. The reference leads into AParent, which is
    // how nested calls edit the document itself.
    return *AParent.Find(AName);
}

/// The address of the server, now in the file's entry "delphi-ide".
std::string AddServer(TJson& AServers, const TMCPServer& AServer)
{
    TJson& server = EnsureMember(EnsureMember(AServers, "mcpServers"), "delphi-ide");
    // The old address must be read before it is replaced, because its scheme, user information and
    // host are carried over. Other members of the entry are kept.
    auto url = BuildServerUrl(server["url"].AsString(), AServer.ClientPort(), AServer.Endpoint());
    server.Replace("type", "http").Replace("url", url);
    return url;
}

/// Whether a permission was missing.
bool AddReadOnlyPermissions(TJson& ASettings)
{
    TJson& allowed = EnsureMember(EnsureMember(ASettings, "permissions"), "allow", TJson::Array());
    const size_t before = allowed.Count();
    // Each text becomes a TJson value so that it can be compared with the items and appended.
    // Entries of the user stay, and none is added twice.
    for (const TJson permission : ReadOnlyPermissions)
        if (std::ranges::count(allowed.Items(), permission) == 0)
            allowed.Append(permission);
    return allowed.Count() > before;
}

/// Both files change, or neither: an agent that found its server without its permissions, or the other way round,
/// would be set up by halves.
void WriteAgentFiles(TAgentFile AServers, TAgentFile ASettings, const TMCPServer& AServer)
{
    const auto url = AddServer(AServers.Json, AServer);
    const bool permitted = AddReadOnlyPermissions(ASettings.Json);
    SaveJsonFiles({{AServers.Json, AServers.Path}, {ASettings.Json, ASettings.Path}});
    PluginLogInfo(Loc::FormatBoth("Setup.McpJsonWritten",
                                  "Project setup: .mcp.json written (server delphi-ide) - %s (%s)", AServers.Path,
                                  TRegex("://[^/]*@").Replace(url, "://")));
    if (permitted)
        PluginLogInfo(Loc::FormatBoth(
            "Setup.SettingsWritten",
            "Project setup: .claude/settings.json written (read-only permissions for MCP) - %s", ASettings.Path));
}

/// Earlier versions shipped one skill that only pointed at the server's.
bool IsBridgeSkillFile(const std::string& AFile)
{
    const auto text = FileExists(AFile) ? ReadAllText(AFile) : "";
    // Both marks are required, so a user's own skill that merely has the same name is not deleted.
    return Contains(text, "corvane://") && TRegex(R"(^name:\s*corvane\s*$)", {.MultiLine = true}).IsMatch(text);
}

void RemoveBridgeSkill(const std::string& ASkillsFolder)
{
    try {
        // The file may lie in a folder of its own or directly in the skills folder.
        for (const char* name : {"corvane/SKILL.md", "SKILL.md"}) {
            if (const auto file = CombinePath(ASkillsFolder, name); IsBridgeSkillFile(file)) {
                DeleteFile(file);
                PluginLogInfo(Loc::FormatBoth("Setup.BridgeSkillRemoved",
                                              "Project setup: obsolete skill corvane removed (the Claude Code plugin "
                                              "corvane-ide-mcp supplies the skills) - %s",
                                              file));
            }
        }
        // Meant for the folder once it is empty, so files that the user added there are not
        // deleted along with the skill.
        RemoveEmptyDirectory(CombinePath(ASkillsFolder, "corvane"));
    } catch (const Exception& error) {
        PluginLogWarning(Loc::FormatBoth("Setup.BridgeSkillFailed",
                                         "Project setup: obsolete skill corvane not removed - %s",
                                         Loc::ErrorText(error)));
    }
}

} // namespace

TSetupOutcome RunProjectSetup(const std::string& ARoot, const TMCPServer& AServer)
{
    if (!DirectoryExists(ARoot)) {
        PluginLogError(Loc::FormatBoth("Setup.DirMissing", "Project setup: directory not found - %s", ARoot));
        return soFolderMissing;
    }
    PluginLogInfo(Loc::FormatBoth("Setup.For", "Project setup for %s", ARoot));
    // Both files are parsed here, before either is written, so a broken second file stops the
    // setup while the first is still unchanged.
    TAgentFile servers{CombinePath(ARoot, ".mcp.json")};
    TAgentFile settings{CombinePath(ARoot, ".claude/settings.json")};
    WriteAgentFiles(std::move(servers), std::move(settings), AServer);
    // Comes after the agent files are saved, and a failure does not undo them: the agent still
    // finds the server, and the outcome is soWithoutPlugin.
    const bool placed = InstallAgentPlugin(ARoot, OwnVersionText());
    RemoveBridgeSkill(CombinePath(ARoot, ".claude/skills"));
    return placed ? soComplete : soWithoutPlugin;
}

std::string BuildServerUrl(std::string_view AOldUrl, int APort, std::string_view AEndpoint)
{
    const auto old = TRegex(R"(^(.+?://(?:[^/]*@)?+)(\[[^/\]]*\]|[^[/:][^/:]*))").Match(AOldUrl);
    // The name may resolve to an address on which nothing listens.
    const bool keepHost = old && !SameText(old->Group(2), "localhost");
    return fmt::format("{}{}:{}{}", old ? old->Group(1) : "http://", keepHost ? old->Group(2) : "127.0.0.1", APort,
                       AEndpoint);
}

} // namespace Kelm::Mcp
