// ide_list_platforms and ide_list_library_paths.
#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Projects.h"
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/project/Kelm.MCP.Project.Wordings.h"
#include "mcp/tools/project/Kelm.MCP.ProjectTools.h"
#include "mcp/tools/project/options/Kelm.MCP.IDEPaths.h"

namespace Kelm::Mcp {

namespace {

// Sets the limits of the answer: it tells what the project can be built for, and sends the reader
// elsewhere for the platforms that are enabled.
constexpr char PlatformsDescription[] =
    "Returns the target platforms (Win32, Win64, Android, etc.) the project named in \"project\" can be "
    "built for, with its current platform and configuration. supportedPlatforms are the valid ones, not "
    "necessarily enabled - project_get_config reports the enabled platforms.";

// The names "browsingPaths" and "libraryPaths" are the keys that `ListLibraryPaths` writes, so
// both places must change together.
constexpr char LibraryPathsDescription[] =
    "Returns the IDE's configured source/library search paths for a platform: browsingPaths (source/.pas "
    "directories) and libraryPaths (.dcu/lib directories). Read dynamically from the IDE's EnvOptions.proj "
    "with all $()-macros expanded (including environment.proj entries). No hardcoded vendor names or paths. "
    "Use browsingPaths to locate the source of any installed component or third-party library - including "
    "centrally deployed packages whose source lives away from their .bpl. Every project inherits "
    "libraryPaths automatically through the $(DCC_UnitSearchPath) tail of its own search path - installed "
    "components and most libraries are reachable through this list WITHOUT any project-local entry. Check "
    "here before adding a search path with project_set_options; that tool skips directories this list "
    "already covers.";

struct TPlatformsArgs
{
    TPathArg Project = OpenProjectArg();
};

struct TLibraryPathsArgs
{
    // The default in this text is applied in `ListLibraryPaths`, and the two must agree.
    TArg<std::string> Platform{"platform", "Target platform (e.g. Win32, Win64). Defaults to Win32."};
};

// The whole answer is built inside the lambda, because each value comes from the IDE's project
// object. What leaves the main thread is the finished result, not a reference to the project.
TMcpToolResult ListPlatforms(const TPlatformsArgs& AArgs)
{
    return SyncOnMainThread([&] {
        const auto project = RequireOpenProject(ArgString(AArgs.Project));
        return JsonResult(TJson::Object({{"project", ProjectFileName(*project)},
                                         {"currentPlatform", project->GetCurrentPlatform()},
                                         {"currentConfiguration", project->GetCurrentConfiguration()},
                                         {"supportedPlatforms", TJson::ArrayOf(project->GetSupportedPlatforms())}}));
    });
}

// Needs no open project and, unlike `ListPlatforms`, does not switch to the main thread. The calls
// to `TIDEPaths` therefore run on the thread that handles the tool call.
TMcpToolResult ListLibraryPaths(const TLibraryPathsArgs& AArgs)
{
    const auto given = Trim(ArgString(AArgs.Platform));
    // A blank platform means Win32, not the active platform, so the result does not depend on what
    // the user has selected. The answer names the platform, which shows the caller that the
    // default was used.
    const auto platform = given.empty() ? "Win32" : given;
    return JsonResult(TJson::Object({{"platform", platform},
                                     {"browsingPaths", TJson::ArrayOf(TIDEPaths::GetBrowsingPaths(platform))},
                                     {"libraryPaths", TJson::ArrayOf(TIDEPaths::GetLibraryPaths(platform))}}));
}

} // namespace

void RegisterIdePathTools(TToolRegistry& ARegistry)
{
    // Stays in scope for both registrations below, so the two tools come under the same family and
    // its `ProjectErrorText`.
    const TToolFamily family(ARegistry, ProjectErrorText);
    ARegistry.Add({.Name = "ide_list_platforms",
                   .Description = PlatformsDescription,
                   .Annotations = {.ReadOnly = true},
                   .ReturnType = mrtJson},
                  ListPlatforms);
    ARegistry.Add({.Name = "ide_list_library_paths",
                   .Description = LibraryPathsDescription,
                   .Annotations = {.ReadOnly = true},
                   .ReturnType = mrtJson},
                  ListLibraryPaths);
}

} // namespace Kelm::Mcp
