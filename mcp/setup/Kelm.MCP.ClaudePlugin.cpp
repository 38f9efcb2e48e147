/*
 * Installs the plug-in by completing a copy in a temporary folder and then moving it into place.
 * InstallAgentPlugin places a first copy if the target path is free, and otherwise updates what is
 * there if it is this plug-in in another version. An update moves the target to the old folder,
 * the new folder to the target, and then deletes the old one. Each step reports failure by logging
 * and returning false, or by an exception that InstallAgentPlugin catches. The trust check is
 * independent of this and reads the agent's own configuration.
 */
#include "mcp/setup/Kelm.MCP.ClaudePlugin.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "mcp/core/server/Kelm.MCP.Resources.Reg.h"
#include "mcp/setup/Kelm.MCP.AgentFiles.h"
#include "platform/os/Environment.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Module.h"
#include "platform/os/Path.h"
#include "platform/os/VersionResource.h"
#include "platform/runtime/Failure.h"
#include "platform/runtime/Text.h"

namespace Kelm::Mcp {

namespace {

const std::string PluginName = "corvane-ide-mcp";

/// The temporary copies lie outside "skills", where the agent would take them for plug-ins.
struct TPluginFolders
{
    // The one member to be set from outside. The paths below are derived from it by their
    // initializers, so it has to be declared first.
    std::string Agent;
    std::string Target = CombinePath(Agent, "skills", PluginName);
    std::string New = CombinePath(Agent, "." + PluginName + ".new");
    std::string Old = CombinePath(Agent, "." + PluginName + ".old");
};

std::string ManifestOf(const std::string& APluginFolder)
{
    return CombinePath(APluginFolder, ".claude-plugin/plugin.json");
}

// Returns false, with a warning logged and AFolder untouched, if the template is not available.
// Failures while copying are thrown instead.
bool BuildCopy(const std::string& AFolder, const std::string& AVersion)
{
    if (TResourceRegistry::ResourceBasePath().empty()) {
        PluginLogWarning(Loc::FormatBoth("ClaudePlugin.NoResources", "Claude Code plugin: %s",
                                         TResourceRegistry::ResourceBaseProblem().Shown));
        return false;
    }
    const auto source = TResourceRegistry::ResourcePath("ref/claude-plugin");
    if (!FileExists(ManifestOf(source))) {
        PluginLogWarning(
            Loc::FormatBoth("ClaudePlugin.TemplateMissing",
                            "Claude Code plugin: template missing (run.sh copies the repository's mcp/ref/ to "
                            "the program-data folder at each start) - %s",
                            source));
        return false;
    }
    // Clears what an interrupted run may have left, which would otherwise mix with the new files.
    DeleteTree(AFolder);
    CopyTree(source, AFolder);
    // Missing skills cost only a warning; the plug-in is placed without them.
    if (const auto skills = TResourceRegistry::ResourcePath("ref/skills"); DirectoryExists(skills))
        CopyTree(skills, CombinePath(AFolder, "skills"));
    else
        PluginLogWarning(
            Loc::FormatBoth("ClaudePlugin.SkillsMissing", "Claude Code plugin: skills missing - %s", skills));
    // Stamps the copy with AVersion, the value that UpdateCopy compares next time. A template
    // manifest that is no JSON object throws here, while the installed copy is still untouched.
    SaveJsonFile(LoadJsonObject(ManifestOf(AFolder)).Replace("version", AVersion), ManifestOf(AFolder));
    return true;
}

// Called when the target has been moved away but the new copy could not take its place. AReason is
// that first failure, and both outcomes report it.
void RestorePrevious(const TPluginFolders& AFolders, const std::string& AReason)
{
    // CatchFailure yields a value when the move failed, so the first branch is the bad case: the
    // target is then missing and the only previous copy lies in the old folder.
    if (const auto failure = CatchFailure([&] { MoveFile(AFolders.Old, AFolders.Target); }))
        PluginLogError(Loc::FormatBoth("ClaudePlugin.SwapLost",
                                       "Claude Code plugin: not replaced in %s, and the previous version could not be "
                                       "restored, it lies in %s - %s; %s: %s",
                                       AFolders.Target, AFolders.Old, AReason, failure->ClassName, failure->Message));
    else
        PluginLogError(Loc::FormatBoth("ClaudePlugin.SwapRestored",
                                       "Claude Code plugin: not replaced in %s, the previous version is restored - %s",
                                       AFolders.Target, AReason));
}

bool SwapInPluginFolder(const TPluginFolders& AFolders)
{
    if (const auto failure = CatchFailure([&] {
            // A backup from an earlier run has to go first to free its name. If this or the move
            // fails, the installed copy has not left its place.
            DeleteTree(AFolders.Old);
            MoveFile(AFolders.Target, AFolders.Old);
        })) {
        PluginLogError(Loc::FormatBoth("ClaudePlugin.SwapKept",
                                       "Claude Code plugin: not replaced in %s, the previous version stays - %s: %s",
                                       AFolders.Target, failure->ClassName, failure->Message));
        return false;
    }
    if (const auto failure = CatchFailure([&] { MoveFile(AFolders.New, AFolders.Target); })) {
        RestorePrevious(AFolders, failure->ClassName + ": " + failure->Message);
        return false;
    }
    // The new copy is already in place, so a backup that cannot be deleted does not turn the
    // result into false.
    if (const auto failure = CatchFailure([&] { DeleteTree(AFolders.Old); }))
        PluginLogWarning(Loc::FormatBoth("ClaudePlugin.BackupLeft",
                                         "Claude Code plugin: previous version not removed, it lies in %s - %s: %s",
                                         AFolders.Old, failure->ClassName, failure->Message));
    return true;
}

bool PlaceFirstCopy(const TPluginFolders& AFolders, const std::string& AVersion)
{
    if (!BuildCopy(AFolders.New, AVersion))
        return false;
    // The "skills" folder may not exist yet, and the move needs it as the parent of the target.
    ForceDirectories(ExtractFileDir(AFolders.Target));
    MoveFile(AFolders.New, AFolders.Target);
    PluginLogInfo(Loc::FormatBoth("ClaudePlugin.Placed", "Claude Code plugin %s %s placed: %s", PluginName, AVersion,
                                  AFolders.Target));
    return true;
}

bool UpdateCopy(const TPluginFolders& AFolders, const std::string& AVersion)
{
    // A missing or unreadable manifest becomes JSON null, which fails the name test below, so a
    // folder that cannot be identified is left alone.
    const auto manifest = TryLoadJsonObject(ManifestOf(AFolders.Target)).value_or(nullptr);
    if (!SameText(manifest["name"].Text(), PluginName)) {
        PluginLogWarning(Loc::FormatBoth(
            "ClaudePlugin.Foreign", "Claude Code plugin: %s exists but does not hold the plugin %s - left untouched",
            AFolders.Target, PluginName));
        return false;
    }
    // Any other version is replaced, a newer one too: the copy belongs to this server.
    if (CompareVersions(manifest["version"].Text(), AVersion) == 0)
        return true;
    // The short circuit matters: when no complete new copy could be built, the swap does not start
    // and the installed one stays.
    if (!BuildCopy(AFolders.New, AVersion) || !SwapInPluginFolder(AFolders))
        return false;
    PluginLogInfo(Loc::FormatBoth("ClaudePlugin.Updated", "Claude Code plugin %s updated %s -> %s: %s", PluginName,
                                  manifest["version"].Text(), AVersion, AFolders.Target));
    return true;
}

std::string ClaudeConfigFile()
{
    // The first variable that is not blank wins, so a configured folder takes precedence over the
    // user's profile.
    for (const char* variable : {"CLAUDE_CONFIG_DIR", "USERPROFILE"})
        if (const auto folder = Trim(GetEnvironmentVariable(variable)); !folder.empty())
            return CombinePath(folder, ".claude.json");
    return "";
}

} // namespace

bool InstallAgentPlugin(const std::string& ARoot, const std::string& AVersion)
{
    const TPluginFolders folders{CombinePath(ARoot, ".claude")};
    try {
        return PathExists(folders.Target) ? UpdateCopy(folders, AVersion) : PlaceFirstCopy(folders, AVersion);
    } catch (const std::exception& error) {
        // SetupErrorText is used because loading the manifest can raise this module's own
        // "contains no JSON object", which it can translate.
        PluginLogError(Loc::FormatBoth("ClaudePlugin.Failed", "Claude Code plugin: not placed in %s - %s: %s",
                                       folders.Target, ExceptionClassName(error), SetupErrorText(error)));
        return false;
    }
}

std::string OwnVersionText()
{
    const auto version = ReadVersionResource(OwnModulePath()).FileVersionText();
    return version.empty() ? "0.0.0" : version;
}

TFolderTrust CheckFolderTrust(const std::string& AFolder)
{
    const auto settings = TryLoadJsonObject(ClaudeConfigFile());
    // A configuration that cannot be read says nothing about the folder, which differs from one
    // that lacks a confirmation.
    if (!settings)
        return ftUnknown;
    // SameFile also accepts another spelling of the path, such as one with a trailing slash. A
    // confirmed parent folder does not count for the folders in it.
    for (const auto& [folder, project] : (*settings)["projects"].Members())
        if (project["hasTrustDialogAccepted"].AsBool() && SameFile(folder, AFolder))
            return ftTrusted;
    return ftNotConfirmed;
}

} // namespace Kelm::Mcp
