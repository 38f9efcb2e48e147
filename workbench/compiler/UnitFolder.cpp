/*
 * Decides which compiled units in a project's output folder are out of date, and which files there
 * a clean may remove. The constructor lists the source folders once and maps each unit name to its
 * source; the other methods rely on that snapshot, so an object serves one build or clean. A unit
 * without an entry in the map is left alone. Between builds the state lives in the switches file:
 * its text is the last switches, its time the last complete check.
 */
#include "workbench/compiler/UnitFolder.h"

#include "platform/os/Directory.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Path.h"
#include "platform/pascal/UnitFiles.h"
#include "workbench/compiler/Resources.h"

#include <algorithm>

namespace Kelm::Workbench {

namespace {

TFileTime ModifiedTime(const std::string& AFile)
{
    return GetFileFacts(AFile).value_or(TFileFacts()).Modified;
}

} // namespace

TUnitFolder::TUnitFolder(std::string AFolder, const std::string& AMainSource, const TStringArray& ASourceFolders)
    : FFolder(std::move(AFolder)), FProgramName(ExtractFileStem(AMainSource)),
      FProgramResource(ChangeFileExt(AMainSource, ".res"))
{
    // Kept so that each folder is read once for all passes. The pass counts before the folder: a
    // file matching the first pass in the last folder beats one matching the second pass in the
    // first folder, because try_emplace keeps the earliest entry.
    std::vector<TStringArray> listings;
    for (const auto& folder : ASourceFolders) {
        const auto& files = listings.emplace_back(ListFiles(folder));
        std::ranges::copy_if(files, std::back_inserter(FIncludeFiles),
                             [](const std::string& AFile) { return HasExtension(AFile, ".inc"); });
    }
    // The unit's source that the compiler takes, where the folders hold it with several extensions.
    for (const auto extensions : Pascal::UnitSourcePasses)
        for (const auto& files : listings)
            for (const auto extension : extensions)
                for (const auto& file : files)
                    if (HasExtension(file, extension))
                        FSources.try_emplace(ExtractFileStem(file), file);
}

std::string TUnitFolder::SwitchesFile() const
{
    return CombinePath(FFolder, ".kelm-switches");
}

TStringArray TUnitFolder::OwnUnits() const
{
    auto units = ListFiles(FFolder, "*.ppu");
    std::erase_if(units, [this](const std::string& AUnit) { return !FSources.contains(ExtractFileStem(AUnit)); });
    return units;
}

void TUnitFolder::DiscardOutdated(const TStringArray& ASwitches) const
{
    const auto switches = Join(ASwitches, "\n");
    const auto lastCompleteCheck = ModifiedTime(SwitchesFile());
    // Which unit includes which file is not known here, so one newer include file discards every
    // own unit. A missing switches file reads as no text and does the same.
    const bool discardAll =
        TryReadFileBytes(SwitchesFile()) != switches ||
        std::ranges::any_of(FIncludeFiles, [&](const auto& AFile) { return ModifiedTime(AFile) > lastCompleteCheck; });
    for (const auto& unit : OwnUnits())
        if (discardAll || ModifiedTime(FSources.at(ExtractFileStem(unit))) > ModifiedTime(unit))
            DeleteFile(unit);
    // Written last, so that an interrupted removal is repeated next time. It is written even when
    // the text is unchanged, because its new time is what stops the same include file from
    // discarding everything again.
    if (discardAll)
        ReplaceFileBytes(SwitchesFile(), switches);
}

TStringArray TUnitFolder::GeneratedFiles() const
{
    auto files = GeneratedVersionFiles(FFolder);
    files.push_back(SwitchesFile());
    // By the sources rather than the .ppu files: a compile that failed in a unit leaves its object file alone.
    for (const auto& [name, source] : FSources)
        for (const auto* extension : {".ppu", ".o", ".rsj"})
            files.push_back(CombinePath(FFolder, name + extension));
    for (const auto* extension : {".o", ".obj", ".or", ".rsj"})
        files.push_back(CombinePath(FFolder, FProgramName + extension));
    // When the program's .res lies in this folder, CopyOf returns nothing, and the project's own
    // file stays off the list of what a clean deletes.
    if (auto copy = CopyOf(FProgramResource))
        files.push_back(std::move(*copy));
    return files;
}

std::optional<std::string> TUnitFolder::CopyOf(const std::string& AResource) const
{
    if (SameFile(ExtractFileDir(AResource), FFolder))
        return std::nullopt;
    return CombinePath(FFolder, ExtractFileName(AResource));
}

} // namespace Kelm::Workbench
