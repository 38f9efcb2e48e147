// Sees a saved project as the developer's IDE does: where the compiler searched, where the output went and what it is
// called. Nothing here raises: a problem is logged and a default is returned. The project is read once for all the
// questions that share its context; the IDE's settings are read anew at each call.
//
// Folders come back with '/' and spelled as on disk, whatever separator and letter case the project used. The IDE's
// macro list is kept per module without a lock, so callers make one call at a time.
#pragma once

#include "platform/runtime/Text.h"
#include "sbom/engine/detection/paths/ProjectContext.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Kelm::Sbom {

/// What macro references stand for, besides the IDE's folders, its "environment.proj" and the environment.
struct TMacroContext
{
    std::string Platform;
    std::string Config;
    std::string ProjectDir;
    std::vector<std::pair<std::string, std::string>> ProjectMacros;
};

struct TMacroExpansion
{
    std::string Text;
    std::string Missing; ///< The reference that has no value; Text is then empty.

    explicit operator bool() const { return Missing.empty(); }
};

struct TEffectiveProperty
{
    std::string Value;
    std::string Source; ///< The key of the group that set it, or "Project".
};

struct TProjectOutputInfo
{
    std::string AppType;
    bool IsPackage = false;
    bool IsLibrary = false;
    std::string OutputExt;
    std::string DllPrefix;
    std::string DllSuffix;
    std::string DllVersion; ///< With its leading point.
    std::string OutputBaseName;
    std::string Platform; ///< Empty for a C++Builder project.

    std::string OutputFileName() const { return OutputBaseName + OutputExt; }
    bool IsProgram() const { return !IsPackage && !IsLibrary; }
    std::string MapFileName() const;
};

inline bool IsLinuxPlatform(std::string_view APlatform)
{
    return SameText(APlatform, "Linux64");
}

class TPathResolver
{
public:
    TPathResolver() = delete;

    /// A reference without a value is dropped with a warning.
    static std::string ExpandMacros(std::string_view AValue, const TMacroContext& AContext = {});
    /// For paths that must not be used half expanded. Logs nothing and ignores project macros.
    static TMacroExpansion TryExpandMacros(std::string_view AValue, const TMacroContext& AContext = {});

    static TStringArray GetIDEPaths(const std::string& APlatform);
    static TStringArray GetIDEBrowsingPaths(const std::string& APlatform);
    static TStringArray GetProjectPaths(const TProjectContext& AProject);
    static TStringArray GetProjectBrowsingPaths(const TProjectContext& AProject);
    /// The project's folder, its search and browsing paths, then the IDE's browsing and library paths; each once.
    static TStringArray GetAllSearchPaths(const TProjectContext& AProject);

    static std::string GetOutputPath(const TProjectContext& AProject);
    /// Also takes a ".dpr" or ".dpk" beside its project file. An empty platform lets every platform's base count.
    static TProjectOutputInfo GetProjectOutputInfo(const TProjectContext& AProject);

    /// The last value in the file among the groups that apply, trimmed; an empty element counts as a value.
    static std::optional<TEffectiveProperty> ReadEffectiveProperty(const TProjectContext& AProject,
                                                                   std::string_view AElementName);
    static TStringArray GetUnitScopeNames(const TProjectContext& AProject);
    static std::string GetDefaultPlatform(const TProjectContext& AProject);
    /// The path of an existing main source file, or empty.
    static std::string GetMainSourceFile(const TProjectContext& AProject);

    /// The library folders of the SDK that the IDE links against by default.
    static TStringArray GetPlatformSdkLibraryDirs(const std::string& APlatform);
};

} // namespace Kelm::Sbom
