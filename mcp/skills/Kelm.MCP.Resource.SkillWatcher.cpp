#include "mcp/skills/Kelm.MCP.Resource.SkillWatcher.h"

#include "common/ide/Kelm.OTAHelper.ErrorText.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "mcp/core/server/Kelm.MCP.ServerHost.h"
#include "mcp/skills/Kelm.MCP.Resource.Skills.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"

namespace Kelm::Mcp {

TSkillWatcher::TSkillWatcher(TSkillLibrary& ASkills, TMCPServer& AServer, std::chrono::milliseconds ASettleTime)
    : FSkills(ASkills), FServer(AServer), FRoot(TSkillLibrary::Folder()), FChanges(ASettleTime, [this] { Settled(); })
{
    if (!DirectoryExists(FRoot))
        return;
    if (FMonitor->AddDirectory(FRoot, true, Handler(), nfFileName | nfDirName | nfSize | nfLastWrite | nfCreation))
        PluginLogInfo(Loc::FormatBoth("Skills.Watching", "Watching skills: %s", FRoot));
    else
        PluginLogWarning(Loc::FormatBoth("Skills.NotWatched", "Could not watch skills: %s", FRoot));
}

TSkillWatcher::~TSkillWatcher()
{
    FMonitor->RemoveDirectory(FRoot, Handler());
}

void TSkillWatcher::Changed(IFileSystemMonitor&, const std::string& APath, TFileChangeType)
{
    FChanges.Add(APath);
}

void TSkillWatcher::Settled()
{
    const auto paths = FChanges.Take();
    // A folder that came in one step is reported with the files in it; applying the folder takes them in already.
    const auto inFolderOfBatch = [&](const std::string& APath) {
        return std::ranges::any_of(
            paths, [&](const std::string& AOther) { return AOther != APath && IsPathInside(APath, AOther); });
    };
    for (const auto& path : paths)
        if (!inFolderOfBatch(path))
            try {
                Apply(path);
            } catch (const std::exception& error) {
                PluginLogWarning(Loc::FormatBoth("Skills.WatchFailed", "Skill watch failed for %s: %s", path,
                                                 Loc::ErrorText(error)));
            }
}

void TSkillWatcher::Apply(const std::string& APath)
{
    const auto changes = FSkills.ApplySkillFileChange(APath);
    // A stopped server learns the current set when it starts.
    if (!FServer.Running())
        return;
    for (const auto& uri : changes.Removed) {
        if (FServer.RemoveResourceLive(uri))
            PluginLogInfo(Loc::FormatBoth("Skills.Removed", "Skill resource removed: %s", uri));
        else
            PluginLogWarning(Loc::FormatBoth("Skills.NotReleased",
                                             "Skill resource vanished, but the DLL did not release it: %s", uri));
    }
    for (const auto& resource : changes.Added)
        if (FServer.AddResourceLive(resource))
            PluginLogInfo(Loc::FormatBoth("Skills.Added", "Skill resource added: %s", resource->URI));
    if (!changes.Added.empty() || !changes.Removed.empty())
        FServer.BroadcastNotification("notifications/resources/list_changed");
    for (const auto& resource : changes.Updated) {
        // The transport lists a copy of each resource, which would keep the old size. Removing takes the older of
        // two copies, so a read in between still finds one.
        if (FServer.AddResourceLive(resource))
            FServer.RemoveResourceLive(resource->URI);
        FServer.NotifyResourceUpdated(resource->URI);
    }
}

} // namespace Kelm::Mcp
