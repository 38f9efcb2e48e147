/*
 * Collects the libraries a program imports, finds their files, reads their version data and
 * decides whose each one is. The steps build on one map: names are added first, then ResolvePaths
 * fills the paths, ReadVersionInfos reads those files, and Classify judges by path and maker.
 * Classify then lets virtual SBOMs and after them external modules claim what is still
 * undescribed. The categories end up as numbers in the build-data file, from which
 * ExcludedDllLines later derives the report's list of omitted libraries.
 */
#include "sbom/engine/detection/imports/DLLInfo.h"

#include "platform/os/CaseBlind.h"
#include "platform/os/CommandLine.h"
#include "platform/os/Environment.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "sbom/engine/detection/NameLists.h"
#include "sbom/engine/detection/imports/Tools.ExternalModules.h"
#include "sbom/engine/detection/paths/Tools.PathResolver.h"
#include "sbom/engine/document/Tools.global.Files.h"
#include "sbom/engine/environment/SbomConfig.h"
#include "sbom/engine/environment/Tools.global.IdePaths.h"
#include "sbom/engine/environment/Tools.global.VirtualSboms.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"
#include "sbom/engine/version/FileVersionInfo.h"

#include <fmt/format.h>

namespace Kelm::Sbom {
namespace {

std::string WindowsSystemFolder(bool AIs64Bit)
{
    const auto windows = ExcludeTrailingPathDelimiter(GetEnvironmentVariable("WINDIR"));
    // 32-bit libraries lie in SysWOW64 on a 64-bit Windows. A 32-bit Windows lacks that folder and
    // keeps them in System32.
    const auto for32Bit = AIs64Bit ? std::nullopt : LocateDirectory(windows + "/SysWOW64");
    return for32Bit.value_or(windows + "/System32");
}

TStringArray WindowsLibraryFolders(const std::string& AOutputDir, const std::string& APlatform)
{
    const bool is64Bit = MatchText(APlatform, {"Win64", "Win64x"});
    // The order is the search order, since ResolvePaths takes the first hit: a copy in the output
    // folder wins over one in the system, IDE or PATH folders.
    TStringArray folders{AOutputDir, WindowsSystemFolder(is64Bit)};
    const auto root = GetBDSRoot();
    if (!root.empty()) {
        folders.push_back(root + (is64Bit ? "/bin64" : "/bin"));
        if (const auto common = GetBDSCommonDir(); !common.empty())
            folders.push_back(common + (is64Bit ? "/Bpl/Win64" : "/Bpl"));
    }
    // The IDE's 32-bit packages are on the PATH and have the same names as the 64-bit ones.
    const auto wrongBitness = is64Bit && !root.empty() ? ResolvePathCase(root + "/bin") : std::string();
    for (const auto& folder : SearchPathFolders())
        if (!SameFile(ResolvePathCase(folder), wrongBitness))
            folders.push_back(folder);
    return folders;
}

TStringArray LinuxLibraryFolders(const std::string& AOutputDir, const std::string& APlatform)
{
    auto folders = TPathResolver::GetPlatformSdkLibraryDirs(APlatform);
    if (folders.empty())
        LOG.Log(LogLines::DLLNoLinux64SDKFound.English, llWarning);
    // Goes in front even when no SDK was found, so libraries shipped with the program can still be
    // located.
    folders.insert(folders.begin(), AOutputDir);
    return folders;
}

bool IsLinuxSystemLibrary(std::string_view AName, const TStringArray& ASystemLibraries)
{
    // The version suffix is cut off, so "libc.so.6" is looked up as "libc". A name that starts
    // with ".so" stays whole, as cutting it would leave nothing.
    const auto suffix = FindText(AName, ".so");
    return IndexOfText(ASystemLibraries, suffix == 0 ? AName : AName.substr(0, suffix)).has_value();
}

/// Such names stand for parts of Windows and never exist as files.
bool IsApiSetLibrary(std::string_view AName)
{
    return StartsWithText(AName, "api-") || StartsWithText(AName, "ext-");
}

TDLLCategory CategoryByPlaceAndMaker(const TDLLInfo& ALibrary, const std::string& AOutputDir, bool AIsLinux)
{
    const auto& path = ALibrary.FilePath;
    const bool inOutputFolder = !path.empty() && !AOutputDir.empty() && IsPathInside(path, AOutputDir);
    const bool inSystemFolder = ContainsText(path, "/system32/") || ContainsText(path, "/syswow64/");

    // These names have no file and so no path or maker to judge by, which is why the name decides
    // first. A real file of such a name in the output folder is judged by the rules below.
    if (!AIsLinux && !inOutputFolder && IsApiSetLibrary(ALibrary.DLLName))
        return dcWindows;
    // The maker alone is not enough: a Microsoft runtime copied to the output folder is shipped
    // with the program and becomes dcProject.
    if (inSystemFolder && ContainsText(ALibrary.CompanyName, "microsoft"))
        return dcWindows;
    // Stands before the folder test, so an IDE package copied beside the program is still
    // dcDelphi.
    if (ContainsText(ALibrary.CompanyName, "embarcadero"))
        return dcDelphi;
    return inOutputFolder ? dcProject : dcUnknown;
}

std::string_view ExclusionReason(int ACategory)
{
    switch (ACategory) {
    case dcWindows:
        return "Windows system library";
    case dcProject:
        return "in the output folder and named by no external module, counted as part of the project";
    case dcLinuxSystem:
        return "Linux base system library";
    // The empty text means that the library is not reported as excluded. This covers the described
    // categories, dcUnknown and any number not known here.
    default:
        return {};
    }
}

} // namespace

TJson TDLLInfo::ToJson() const
{
    // ExcludedDllLines reads "dllName" and "category" back, so these keys must stay the same in
    // both places.
    return TJson::Object({{"dllName", DLLName},
                          {"filePath", FilePath},
                          {"delayed", Delayed},
                          {"companyName", CompanyName},
                          {"productName", ProductName},
                          {"fileVersion", FileVersion},
                          {"copyright", Copyright},
                          {"category", static_cast<int>(Category)},
                          {"packageName", PackageName}});
}

void TDLLList::AddImport(std::string_view ADLLName, bool ADelayed)
{
    // "kernel32" becomes "kernel32.dll", while "winspool.drv" keeps its extension. Without this,
    // one library could be listed under two names.
    const auto name = std::string(ADLLName) + (ExtractFileExt(ADLLName).empty() ? ".dll" : "");
    // Leaves an existing entry untouched, so a library imported both directly and delayed keeps
    // the ADelayed value of its first mention.
    FItems.try_emplace(name, TDLLInfo{name, ADelayed});
}

void TDLLList::AddNeededLibrary(std::string_view AName)
{
    FItems.try_emplace(std::string(AName), TDLLInfo{std::string(AName)});
}

const TDLLInfo* TDLLList::Find(std::string_view ADLLName) const
{
    const auto item = FItems.find(ADLLName);
    return item == FItems.end() ? nullptr : &item->second;
}

TDLLInfo* TDLLList::FindUndescribed(std::string_view ADLLName)
{
    const auto item = FItems.find(ADLLName);
    // dcProject is only a guess from the folder, so a description may still replace it. Once a
    // library is dcThirdParty or dcExternalModule it is refused here, which makes the first claim
    // win.
    if (item == FItems.end() || (item->second.Category != dcUnknown && item->second.Category != dcProject))
        return nullptr;
    return &item->second;
}

void TDLLList::ResolvePaths(const std::string& AOutputDir, const std::string& APlatform)
{
    auto folders = IsLinuxPlatform(APlatform) ? LinuxLibraryFolders(AOutputDir, APlatform)
                                              : WindowsLibraryFolders(AOutputDir, APlatform);
    // An unknown output folder arrives as an empty text, which names no place to search.
    std::erase(folders, "");
    TCaseBlindCache disk;
    for (auto& [name, library] : FItems) {
        std::optional<std::string> path;
        for (auto folder = folders.begin(); !path && folder != folders.end(); ++folder)
            path = disk.LocateFile(CombinePath(*folder, name));
        // Also clears a path from an earlier run when the library is no longer found.
        library.FilePath = path.value_or("");
    }
}

void TDLLList::ReadVersionInfos()
{
    for (auto& [name, library] : FItems) {
        // Without a file the maker stays empty, so Classify can go only by name for such a
        // library.
        if (library.FilePath.empty())
            continue;
        const auto version = TFileVersionInfo::Read(library.FilePath);
        // Trimming makes a maker of nothing but blanks count as none in the later checks.
        library.CompanyName = Trim(version.CompanyName);
        library.ProductName = Trim(version.ProductName);
        library.FileVersion = Trim(version.FileVersion);
        library.Copyright = Trim(version.LegalCopyright);
    }
}

void TDLLList::Classify(const std::string& AOutputDir, const std::string& APlatform,
                        const TVirtualSBOMIndex& AVirtualSBOMs)
{
    // Needs the results of ResolvePaths and ReadVersionInfos. Without them nearly everything would
    // end as dcUnknown, except what is recognised by name.
    const bool isLinux = IsLinuxPlatform(APlatform);
    const auto systemLibraries = isLinux ? GetConfig().LinuxSystemLibraries() : TStringArray();
    for (auto& [name, library] : FItems)
        library.Category = IsLinuxSystemLibrary(name, systemLibraries)
                               ? dcLinuxSystem
                               : CategoryByPlaceAndMaker(library, AOutputDir, isLinux);
    // The order matters: virtual SBOMs take precedence over external modules, and the warning
    // comes last so that it names only libraries nobody claimed.
    TryMatchVirtualSBOMs(AVirtualSBOMs);
    TryMatchExternalModules();
    ReportProjectFolderLibraries();
}

void TDLLList::TryMatchVirtualSBOMs(const TVirtualSBOMIndex& AVirtualSBOMs)
{
    // An entry without a name is passed over, because PackageName would have nothing to show.
    for (const auto& entry : AVirtualSBOMs.Entries())
        for (const auto& name : entry.ComponentNames)
            if (auto* library = FindUndescribed(name); library && !entry.Core.Name.empty()) {
                library->Category = dcThirdParty;
                library->PackageName = entry.Core.Name;
            }
}

void TDLLList::TryMatchExternalModules()
{
    for (const auto& module : LoadExternalModules())
        for (const auto& file : module.Files) {
            // Only the file name is compared, so a module may list its files with folders:
            // "bin/foo.dll" matches "foo.dll".
            auto* library = FindUndescribed(ExtractFileName(file));
            if (!library)
                continue;
            if (module.Error.empty()) {
                library->Category = dcExternalModule;
                library->PackageName = module.Name;
                LOG.Log(Format(LogLines::ExternalModulesMatched.English, file, module.Name));
            } else {
                // The module claims the file but its SBOM could not be read. Going back to
                // dcUnknown keeps a library in the output folder from being excluded as part of
                // the project, and a later module that lists the same file can still claim it.
                library->Category = dcUnknown;
                LOG.Log(Format(LogLines::ExternalModulesNotAssignedToIts.English, file, module.Name, module.Error),
                        llWarning);
            }
        }
}

void TDLLList::ReportProjectFolderLibraries() const
{
    for (const auto& library : Items())
        if (library.Category == dcProject)
            LOG.Log(Format(LogLines::DLLIsInTheOutput.English, library.DLLName,
                           library.CompanyName.empty() ? std::string(LogLines::None.English) : library.CompanyName),
                    llWarning);
}

TStringArray ExcludedDllLines(const std::string& ABuildDataFile)
{
    const auto data = LoadJsonObject(ABuildDataFile).value_or(TJson());
    TStringArray lines;
    for (const auto& library : data["dlls"].Items())
        if (const auto reason = ExclusionReason(library["category"].AsInt()); !reason.empty())
            lines.push_back(fmt::format("{} - {}", library["dllName"].Text(), reason));
    SortOrdinal(lines);
    return lines;
}

} // namespace Kelm::Sbom
