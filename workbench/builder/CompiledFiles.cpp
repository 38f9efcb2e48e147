/*
 * Works out which files a build reads, from the project's units and the folders that the compiler
 * searches. The constructor collects the folders once; Holds then tells whether an open module
 * takes part, and Sources lists the files on disk.
 */
#include "workbench/builder/CompiledFiles.h"

#include "platform/os/Directory.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "workbench/compiler/BuildRequest.h"
#include "workbench/modules/DiskFile.h"
#include "workbench/projects/Project.h"

#include <algorithm>

namespace Kelm::Workbench {

namespace {

bool IsCompilerInput(std::string_view AFileName)
{
    return MatchText(ExtractFileExt(AFileName),
                     {".pas", ".pp", ".p", ".inc", ".dpr", ".dpk", ".lpr", ".dfm", ".fmx", ".lfm", ".rc"});
}

} // namespace

TCompiledFiles::TCompiledFiles(const TProject& AProject, const TBuildRequest& ARequest)
    : FProject(AProject), FUnits(AProject.OpenUnits()), FMainSource(ARequest.MainSource),
      FProjectFolder(ExtractFileDir(ARequest.MainSource))
{
    FFolderPaths = ARequest.SearchPath;
    // The project's folder and the working folder come before the search path, and Sources lists
    // them in that order.
    FFolderPaths.insert(FFolderPaths.begin(), {ExtractFileDir(ARequest.MainSource), ARequest.WorkingFolder});
    for (const auto& folder : FFolderPaths)
        FFolders.insert(TDiskFile::KeyOf(ExcludeTrailingPathDelimiter(folder)));
}

bool TCompiledFiles::Holds(const TIdeModule& AModule) const
{
    const auto isThis = [&AModule](const TRef<TIdeModule>& AUnit) { return AUnit.Get() == &AModule; };
    // The project and its open units count whatever their folder or extension; other modules need
    // a file that passes both tests.
    if (&AModule == &FProject || std::ranges::any_of(FUnits, isThis))
        return true;
    return std::ranges::any_of(AModule.Files(), [this](const TDiskFile* AFile) {
        return IsCompilerInput(AFile->Path()) && IsInSearchedFolder(AFile->Path());
    });
}

TStringArray TCompiledFiles::Sources() const
{
    TStringArray sources{FMainSource};
    for (const auto& unit : FProject.Units())
        sources.push_back(unit.FileName);
    for (const auto& folder : FFolderPaths)
        for (auto& file : ListFiles(folder))
            if (IsCompilerInput(file))
                sources.push_back(std::move(file));
    return sources;
}

bool TCompiledFiles::IsInSearchedFolder(const std::string& AFile) const
{
    // The second test also takes in subfolders of the project: sub/x.inc counts although only the
    // project's own folder is in the set.
    return FFolders.contains(TDiskFile::KeyOf(ExtractFileDir(AFile))) || IsRealPathInside(AFile, FProjectFolder);
}

} // namespace Kelm::Workbench
