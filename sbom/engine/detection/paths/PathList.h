// Folder lists as project and IDE files write them.
#pragma once

#include "sbom/engine/detection/paths/Tools.PathResolver.h"

#include <unordered_set>

namespace Kelm::Sbom {

/// A path from a project or IDE file, normalised and spelled as on disk. A relative one is taken from ABaseFolder,
/// and stays relative without one.
std::string ResolveWrittenPath(std::string_view APath, std::string_view ABaseFolder = {});

/// The non-empty entries of a ";" list, with macros expanded and resolved against the project's folder.
TStringArray ExpandPathList(std::string_view AValue, const TMacroContext& AContext);

/// One folder setting, treated like an entry of such a list; the project's folder when nothing is left of it.
std::string ResolveOutputFolder(std::string_view AValue, const TMacroContext& AContext);

/// The absolute folder of a project file.
std::string ProjectFolderOf(std::string_view AProjectFile);

/// Where the IDE puts packages unless it is told otherwise.
std::string DefaultPackageOutputDir();

/// Keeps each folder once, where it first occurred.
class TPathList
{
public:
    TPathList() = default;
    explicit TPathList(const TStringArray& AFolders) { Add(AFolders); }

    void Add(const TStringArray& AFolders);
    const TStringArray& Folders() const { return FFolders; }
    size_t Count() const { return FFolders.size(); }

private:
    TStringArray FFolders;
    std::unordered_set<std::string> FRealPaths;
};

} // namespace Kelm::Sbom
