#include "workbench/builder/CompiledFiles.h"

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
    : FProject(AProject), FUnits(AProject.OpenUnits()), FProjectFolder(ExtractFileDir(ARequest.MainSource))
{
    FFolders.insert(TDiskFile::KeyOf(ExtractFileDir(ARequest.MainSource)));
    FFolders.insert(TDiskFile::KeyOf(ARequest.WorkingFolder));
    for (const auto& folder : ARequest.SearchPath)
        FFolders.insert(TDiskFile::KeyOf(ExcludeTrailingPathDelimiter(folder)));
}

bool TCompiledFiles::Holds(const TIdeModule& AModule) const
{
    const auto isThis = [&AModule](const TRef<TIdeModule>& AUnit) { return AUnit.Get() == &AModule; };
    if (&AModule == &FProject || std::ranges::any_of(FUnits, isThis))
        return true;
    return std::ranges::any_of(AModule.Files(), [this](const TDiskFile* AFile) {
        return IsCompilerInput(AFile->Path()) && IsInSearchedFolder(AFile->Path());
    });
}

bool TCompiledFiles::IsInSearchedFolder(const std::string& AFile) const
{
    return FFolders.contains(TDiskFile::KeyOf(ExtractFileDir(AFile))) || IsRealPathInside(AFile, FProjectFolder);
}

} // namespace Kelm::Workbench
