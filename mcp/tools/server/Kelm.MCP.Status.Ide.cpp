/*
 * Collects what the IDE, the plug-in host and two sibling plug-ins report about themselves and
 * turns it into JSON for the server status. The functions at the end are the entry points: each
 * picks a Fill function and runs it through FillGuarded, so a thrown failure becomes a text field
 * instead of leaving the call. Project, IDE and Anvilor data are read on the main thread, plug-in
 * and Inkseal data on the caller's own. A service that is absent is not a failure; it shows as
 * null, false, an empty value or a short note.
 */
#include "mcp/tools/server/Kelm.MCP.Status.Ide.h"

#include "buildprofiles/contract/Kelm.Anvilor.Intf.h"
#include "common/ide/Kelm.OTAHelper.h"
#include "common/plugin/Kelm.Plugin.IdeServices.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Projects.h"
#include "platform/ide/Theming.h"
#include "platform/os/Path.h"
#include "platform/runtime/Failure.h"
#include "signing/contract/Kelm.Inkseal.Intf.h"

namespace Kelm::Mcp {

namespace {

/// What AFill had added before a failure stays, and AErrorName tells of that.
void FillGuarded(TJson& AObject, const char* AErrorName, const std::function<void(TJson&)>& AFill)
{
    // The failure is caught right around AFill, so under SyncOnMainThread it is turned into text
    // while still on the main thread.
    if (const auto failure = CatchFailure([&] { AFill(AObject); }))
        AObject.Add(AErrorName, "Error: " + failure->Message);
}

// Gives back an object in either case: the filled fields, or those added before the failure plus
// "error".
TJson BuildGuarded(const std::function<void(TJson&)>& AFill)
{
    auto part = TJson::Object();
    FillGuarded(part, "error", AFill);
    return part;
}

TJson DescribeProjectFile(const std::string& AFile)
{
    return TJson::Object({{"name", ExtractFileStem(AFile)}, {"file", AFile}});
}

TJson DescribeGroup(const IOTAProjectGroup& AGroup, const std::string& AActiveFile)
{
    auto projects = TJson::Array();
    for (const auto& project : GroupProjects(AGroup))
        projects.Append(
            DescribeProjectFile(project->GetFileName()).Add("active", project->GetFileName() == AActiveFile));
    return TJson::Object({{"file", AGroup.GetFileName()}, {"projects", projects}});
}

// Uses Set because AddProjectInfo has already put null under both names; returning early or
// finding no project leaves that null as the answer.
void FillWorkspace(TJson& AStatus)
{
    const auto modules = GetModuleServices();
    if (!modules)
        return;
    const auto active = modules->GetActiveProject();
    // Stays empty without an active project, so DescribeGroup then marks no project that has a
    // file name as active.
    const auto activeFile = active ? active->GetFileName() : "";
    if (active)
        AStatus.Set("activeProject", DescribeProjectFile(activeFile).Add("directory", ExtractFileDir(activeFile)));
    if (const auto group = modules->GetMainProjectGroup())
        AStatus.Set("projectGroup", DescribeGroup(*group, activeFile));
}

void FillIde(TJson& AInfo)
{
    if (const auto services = GetOTAServices()) {
        const auto key = services->GetBaseRegistryKey();
        // The key is read like a path and its last segment is the version: a key ending in "\37.0"
        // gives "37.0".
        AInfo.Add("version", ExtractFileName(key)).Add("baseRegistryKey", key);
    }
    const auto theming = GetHostService<IOTAIDEThemingServices>();
    // Without the theming service the three fields still appear, as false, an empty text and an
    // empty list.
    AInfo.Add("themingEnabled", theming && theming->GetIDEThemingEnabled());
    AInfo.Add("activeStyle", theming ? theming->GetActiveTheme() : "");
    AInfo.Add("availableStyles", theming ? TJson::ArrayOf(theming->GetThemeNames()) : TJson::Array());
}

TJson DescribeModule(const TKelmModuleInfo& AModule)
{
    return TJson::Object({{"name", AModule.Name},
                          {"version", AModule.Version},
                          {"company", AModule.Company},
                          {"copyright", AModule.Copyright},
                          {"description", AModule.Description},
                          {"comments", AModule.Comments},
                          {"filePath", AModule.FilePath}});
}

void FillPlugins(TJson& AInfo)
{
    const auto service = GetPluginService();
    if (!service) {
        AInfo.Add("error", "Host BPL does not provide IKelmPluginService");
        return;
    }
    const auto modules = service->GetPluginInfos();
    AInfo.Add("host", DescribeModule(modules.Host)).Add("plugins", TJson::ArrayOf(modules.Plugins, DescribeModule));
}

void FillInkseal(TJson& AInfo)
{
    const auto service = GetHostService<Inkseal::IInksealService>();
    AInfo.Add("available", static_cast<bool>(service));
    if (!service)
        return;
    std::string reason;
    // Fills reason as a side effect, so it has to run before reason is read below.
    const bool canSign = service->IsConfigured(reason);
    AInfo.Add("canSign", canSign);
    if (!canSign)
        AInfo.Add("reason", reason);
}

void FillAnvilor(TJson& AInfo)
{
    const auto service = GetHostService<Anvilor::IAnvilorService>();
    AInfo.Add("available", static_cast<bool>(service));
    if (!service)
        return;
    const auto text = service->GetConfigurationState();
    // Text that does not parse becomes JSON null, which fails the object check just as an array or
    // a number would; the error then quotes the raw text.
    const auto state = TJson::TryParse(text).value_or(nullptr);
    if (!state.IsObject())
        AInfo.Add("error", "Error: the Anvilor service returned no JSON object: " + text);
    // Lifts the service's own fields to the level of "available", so their names are set by the
    // Anvilor side and not here.
    for (const auto& [name, value] : state.Members())
        AInfo.Add(name, value);
}

} // namespace

void AddProjectInfo(TJson& AStatus)
{
    AStatus.Add("activeProject", nullptr).Add("projectGroup", nullptr);
    SyncOnMainThread([&] { FillGuarded(AStatus, "projectInfoError", FillWorkspace); });
}

TJson BuildIdeInfo()
{
    return SyncOnMainThread([] { return BuildGuarded(FillIde); });
}

TJson BuildPluginsInfo()
{
    return BuildGuarded(FillPlugins);
}

TJson BuildInksealInfo()
{
    return BuildGuarded(FillInkseal);
}

TJson BuildAnvilorInfo()
{
    return SyncOnMainThread([] { return BuildGuarded(FillAnvilor); });
}

} // namespace Kelm::Mcp
