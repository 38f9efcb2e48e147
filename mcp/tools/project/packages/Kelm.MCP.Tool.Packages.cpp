// pkg_list_installed, pkg_list_components, pkg_list_with_components and pkg_manage.
#include "mcp/core/dispatch/Kelm.MCP.Refusals.Wordings.h"
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Projects.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/project/Kelm.MCP.Project.Wordings.h"
#include "mcp/tools/project/Kelm.MCP.ProjectTools.h"
#include "mcp/tools/project/options/Kelm.MCP.IDEPaths.h"
#include "mcp/tools/project/packages/Kelm.MCP.Packages.h"
#include "platform/ide/IdeServices.h"
#include "platform/os/Files.h"

namespace Kelm::Mcp {

namespace {

constexpr char ListInstalledDescription[] =
    "Returns all installed design-time packages (BPLs) with their names and registered component counts. Includes "
    "fileName (full BPL path) and package description. Useful for checking which libraries are available. WARNING: "
    "Returns ALL packages (600+) without filtering - output can exceed 100KB. Consider using "
    "pkg_list_with_components with a filter parameter for targeted searches.";

constexpr char ListComponentsDescription[] =
    "Returns all components registered by a specific installed package. Use pkg_list_installed first to get the "
    "package index. Returns component class names registered by the package. Includes fileName (full BPL path) and "
    "sourceDir to help locate component source code.";

constexpr char WithComponentsDescription[] =
    "Returns all installed design-time packages that register components, with their component class names. Each "
    "package may include sourceDir - a best-effort source directory derived from the .bpl location (only when source "
    "sits near the .bpl). The top-level librarySearchPaths lists the IDE-configured browsing + library directories "
    "(dynamic, all $()-macros expanded) - use these to locate the source of any component, including centrally "
    "deployed third-party libraries whose source lives away from their .bpl. Use the optional filter parameter to "
    "search by package name or component class name (case-insensitive substring match). WARNING: Without filter, "
    "output can exceed 100KB (600+ packages). Always prefer using a filter for targeted searches.";

constexpr char ManageDescription[] =
    "Manage your own design-time component packages (BPLs) in the running IDE: install, uninstall, unload or load "
    "them. For component development: after building a new component package, install it; to rebuild an installed "
    "one, unload it (frees the BPL file lock), build it with project_compile, then load it again. Parameter "
    "\"action\": one of install | uninstall | load | unload. Parameter \"package\": for install the full path to the "
    ".bpl file; for uninstall/load/unload the package name or full path (matched against the installed-package "
    "list). install/uninstall change the IDE Known-Packages registry permanently; load/unload only toggle the "
    "in-memory load state (SetLoaded) without removing the package from the list. The only protected package is the "
    "host BPL Kelm_IdeHost (uninstall/unload refused) because it carries the running plugin/MCP infrastructure. Use "
    "pkg_list_installed to inspect installed packages.";

struct TListComponentsArgs
{
    TArg<int> PackageIndex{"packageIndex", "Package index (0-based, from pkg_list_installed)", Required};
};

struct TWithComponentsArgs
{
    TArg<std::string> Filter{"filter", "Optional filter text. Matches against package name and component class names "
                                       "(case-insensitive). Only packages with a match are returned."};
};

struct TManageArgs
{
    TArg<std::string> Action{"action", "One of: install | uninstall | load | unload", Required};
    TArg<std::string> Package{
        "package", "For install: full path to the .bpl file. For uninstall/load/unload: package name or full path.",
        Required};
};

TRef<IOTAPackageServices> RequirePackageServices()
{
    const auto services = IdeService<IOTAPackageServices>();
    if (!services)
        throw EToolRefusal(Format(ProjectErrors::PackageServices));
    return services;
}

TStringArray ComponentsOf(const IOTAPackageServices& AServices, int AIndex)
{
    TStringArray names;
    for (int i = 0; i < AServices.GetComponentCount(AIndex); ++i)
        names.push_back(AServices.GetComponentName(AIndex, i));
    return names;
}

/// Null from services that give no package facts.
TRef<IOTAPackageInfo> PackageInfoOf(const TRef<IOTAPackageServices>& AServices, int AIndex)
{
    const auto detailed = Supports<IOTAPackageServices210>(AServices);
    return detailed ? detailed->GetPackageInfo(AIndex) : nullptr;
}

TJson& AddFileFacts(TJson& APackage, const IOTAPackageInfo& AInfo)
{
    return APackage.Add("fileName", AInfo.GetFileName()).Add("description", AInfo.GetDescription());
}

/// Runs the work on the main thread; an exception there becomes "Error: " and its message.
TMcpToolResult PackageWork(const std::function<TJson()>& AWork)
{
    return SyncOnMainThread([&]() -> TMcpToolResult {
        try {
            return JsonResult(AWork());
        } catch (const EToolRefusal&) {
            throw;
        } catch (const std::exception& error) {
            throw EToolRefusal(Format(RefusalWordings::AnyError, std::string_view(error.what())));
        }
    });
}

TMcpToolResult ListInstalled()
{
    return PackageWork([] {
        const auto services = RequirePackageServices();
        auto packages = TJson::Array();
        for (int i = 0; i < services->GetPackageCount(); ++i) {
            auto package = TJson::Object({{"index", i},
                                          {"name", services->GetPackageName(i)},
                                          {"componentCount", services->GetComponentCount(i)}});
            if (const auto info = PackageInfoOf(services, i))
                AddFileFacts(package, *info);
            packages.Append(std::move(package));
        }
        return TJson::Object({{"packages", std::move(packages)}});
    });
}

TMcpToolResult ListComponents(const TListComponentsArgs& AArgs)
{
    const int index = ArgIntRequired(AArgs.PackageIndex, 0, std::numeric_limits<int>::max());
    return PackageWork([index] {
        const auto services = RequirePackageServices();
        const int count = services->GetPackageCount();
        if (index >= count)
            throw EToolRefusal(Format(ProjectErrors::PackageIndex, index, count - 1));
        auto answer = TJson::Object({{"components", TJson::ArrayOf(ComponentsOf(*services, index))},
                                     {"packageName", services->GetPackageName(index)},
                                     {"packageIndex", index}});
        if (const auto info = PackageInfoOf(services, index))
            AddFileFacts(answer, *info).Add("sourceDir", FindSourceFolder(info->GetFileName()));
        return answer.Add("componentCount", services->GetComponentCount(index));
    });
}

bool PackageMatches(const std::string& AName, const TStringArray& AComponents, const std::string& AFilter)
{
    return AFilter.empty() || LowerCase(AName).find(AFilter) != std::string::npos ||
           std::ranges::any_of(AComponents, [&](const std::string& AClass) {
               return LowerCase(AClass).find(AFilter) != std::string::npos;
           });
}

TMcpToolResult ListWithComponents(const TWithComponentsArgs& AArgs)
{
    const auto filter = LowerCase(ArgString(AArgs.Filter));
    auto result = PackageWork([&] {
        const auto services = RequirePackageServices();
        auto packages = TJson::Array();
        for (int i = 0; i < services->GetPackageCount(); ++i) {
            const auto components = ComponentsOf(*services, i);
            const auto name = services->GetPackageName(i);
            if (components.empty() || !PackageMatches(name, components, filter))
                continue;
            auto package = TJson::Object({{"index", i}, {"name", name}});
            const auto info = PackageInfoOf(services, i);
            if (info)
                AddFileFacts(package, *info);
            if (const auto folder = info ? FindSourceFolder(info->GetFileName()) : std::string(); !folder.empty())
                package.Add("sourceDir", folder);
            packages.Append(
                package.Add("componentCount", components.size()).Add("components", TJson::ArrayOf(components)));
        }
        const auto listed = packages.Count();
        auto answer = TJson::Object({{"packages", std::move(packages)},
                                     {"totalPackages", services->GetPackageCount()},
                                     {"packagesWithComponents", listed}});
        if (!filter.empty())
            answer.Add("filter", filter);
        return answer;
    });
    if (result.IsError)
        return result;
    auto answer = TJson::Parse(result.Text);
    answer.Add("librarySearchPaths", TJson::ArrayOf(TIDEPaths::GetSourceSearchPaths("Win32")));
    return JsonResult(answer);
}

/// The IDE's word is not enough: a package that stays in memory after unloading still holds its file.
void RequireLoadState(const IOTAPackageInfo& AInfo, bool AWanted)
{
    if (AInfo.GetLoaded() != AWanted)
        throw EToolRefusal(AWanted ? Format(ProjectErrors::StillUnloaded, AInfo.GetName())
                                   : Format(ProjectErrors::StillLoaded, AInfo.GetName()));
}

/// Unloads the package first, so that a package that cannot go says why, as an unload does.
TJson Uninstall(IOTAPackageServices210& AServices, IOTAPackageInfo& AInfo, TJson& AAnswer)
{
    std::string unloadFailure;
    try {
        AInfo.SetLoaded(false);
    } catch (const std::exception& error) {
        unloadFailure = error.what();
    }
    if (AInfo.GetLoaded())
        throw EToolRefusal(unloadFailure.empty() ? Format(ProjectErrors::StillLoaded, AInfo.GetName())
                                                 : Format(RefusalWordings::AnyError, unloadFailure));
    // A unit that failed in its finalization leaves the package unloaded all the same.
    const bool removed = AServices.UninstallPackage(AInfo.GetFileName());
    AAnswer.Add("success", removed);
    if (!unloadFailure.empty())
        AAnswer.Add("warning", unloadFailure);
    if (!removed)
        AAnswer.Add("message", "The package was unloaded, but the IDE could not take it off its list of known "
                               "packages - see its message view");
    return std::move(AAnswer);
}

TJson Manage(const std::string& AAction, const std::string& APackage)
{
    if (APackage.empty())
        throw EToolRefusal(Format(ProjectErrors::PackageRequired));
    const auto services = IdeService<IOTAPackageServices210>();
    if (!services)
        throw EToolRefusal(Format(ProjectErrors::PackageServices210));
    auto answer = TJson::Object({{"action", AAction}, {"package", APackage}});

    if (AAction == "install") {
        if (!FileExists(APackage))
            throw EToolRefusal(Format(ProjectErrors::BplNotFound, APackage));
        const bool installed = services->InstallPackage(APackage);
        answer.Add("success", installed);
        if (!installed)
            answer.Add("message", "InstallPackage returned False (already installed, or the package failed to load)");
        return answer;
    }
    if (!MatchText(AAction, {"uninstall", "load", "unload"}))
        throw EToolRefusal(Format(ProjectErrors::UnknownAction, AAction));
    const auto info = FindInstalledPackage(*services, APackage);
    if (!info)
        throw EToolRefusal(Format(ProjectErrors::NotInstalled, APackage));
    if (AAction != "load" && IsHostPackageFile(info->GetFileName()))
        throw EToolRefusal(Format(ProjectErrors::HostPackage, AAction, info->GetName()));
    answer.Add("resolvedName", info->GetName()).Add("resolvedFileName", info->GetFileName());

    if (AAction == "uninstall")
        return Uninstall(*services, *info, answer);
    const bool wanted = AAction == "load";
    info->SetLoaded(wanted);
    RequireLoadState(*info, wanted);
    return answer.Add("success", true).Add("note", "Load-state change applied; verify with pkg_list_with_components");
}

TMcpToolResult ManagePackage(const TManageArgs& AArgs)
{
    const TIdeLock lock;
    const auto action = LowerCase(Trim(ArgString(AArgs.Action)));
    const auto package = Trim(ArgString(AArgs.Package));
    return PackageWork([&] { return Manage(action, package); });
}

} // namespace

void RegisterPackageTools(TToolRegistry& ARegistry)
{
    const TToolFamily family(ARegistry, ProjectErrorText);
    ARegistry.Add({.Name = "pkg_list_installed",
                   .Description = ListInstalledDescription,
                   .Annotations = {.ReadOnly = true},
                   .ReturnType = mrtJson},
                  ListInstalled);
    ARegistry.Add({.Name = "pkg_list_components",
                   .Description = ListComponentsDescription,
                   .Annotations = {.ReadOnly = true},
                   .ReturnType = mrtJson},
                  ListComponents);
    ARegistry.Add({.Name = "pkg_list_with_components",
                   .Description = WithComponentsDescription,
                   .Annotations = {.ReadOnly = true},
                   .ReturnType = mrtJson},
                  ListWithComponents);
    ARegistry.Add({.Name = "pkg_manage",
                   .Description = ManageDescription,
                   .Annotations = {.Destructive = true},
                   .ReturnType = mrtJson},
                  ManagePackage, {.RefuseIfDialogOpen = true});
}

} // namespace Kelm::Mcp
