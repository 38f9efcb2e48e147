/*
 * Turns folder text from project and IDE files into paths, and merges the resulting lists.
 * Resolving a path also looks up its spelling on disk, and the merge recognises duplicates by
 * their real path.
 */
#include "sbom/engine/detection/paths/PathList.h"

#include "platform/os/CaseBlind.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "sbom/engine/environment/Tools.global.IdePaths.h"

namespace Kelm::Sbom {

std::string ResolveWrittenPath(std::string_view APath, std::string_view ABaseFolder)
{
    return ResolvePathCase(ABaseFolder.empty() ? NormalizePath(APath) : ExpandFileName(APath, ABaseFolder));
}

TStringArray ExpandPathList(std::string_view AValue, const TMacroContext& AContext)
{
    // Macros are expanded before the split, so one macro that holds "a;b" gives two folders.
    TStringArray folders = SplitTrimmed(TPathResolver::ExpandMacros(AValue, AContext), ";");
    for (auto& folder : folders)
        folder = ResolveWrittenPath(folder, AContext.ProjectDir);
    return folders;
}

std::string ResolveOutputFolder(std::string_view AValue, const TMacroContext& AContext)
{
    const auto folder = TPathResolver::ExpandMacros(AValue, AContext);
    return folder.empty() ? AContext.ProjectDir : ResolveWrittenPath(folder, AContext.ProjectDir);
}

std::string ProjectFolderOf(std::string_view AProjectFile)
{
    return ExtractFileDir(ExpandFileName(AProjectFile));
}

std::string DefaultPackageOutputDir()
{
    return ResolveWrittenPath(CombinePath(GetBDSCommonDir(), "Bpl"));
}

void TPathList::Add(const TStringArray& AFolders)
{
    // The real path serves only for comparison; the list keeps the folder as it was passed in.
    for (const auto& folder : AFolders)
        if (!folder.empty() && FRealPaths.insert(RealPath(folder)).second)
            FFolders.push_back(folder);
}

} // namespace Kelm::Sbom
