/*
 * Finds the package of a linked file by trying a fixed series of sources on its folder, and
 * remembers the answers. PackageOf consults its folder cache and otherwise calls Decide, which
 * goes from the package map through the project and marked folders to a fallback. New packages
 * pass through Add, which appends them to the caller's deque and indexes them by real path, so
 * later files find them again. The marks of each folder are cached too.
 */
#include "sbom/engine/detection/packages/PackageScan.h"

#include "platform/os/Directory.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "sbom/engine/detection/packages/FallbackFolders.h"
#include "sbom/engine/detection/packages/Folders.h"
#include "sbom/engine/detection/packages/PackageSources.h"
#include "sbom/engine/detection/packages/RadStudio.h"
#include "sbom/engine/document/Tools.global.FileNames.h"
#include "sbom/engine/document/Tools.global.Purls.h"
#include "sbom/engine/environment/Tools.global.VirtualSboms.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"

namespace Kelm::Sbom {

// The deque and the virtual SBOM index are held by reference and must outlive this object; the
// project is its own copy.
TPackageScan::TPackageScan(std::deque<TPackage>& APackages, TScannedProject AProject,
                           const TVirtualSBOMIndex& AVirtualSBOMs)
    : FPackages(APackages), FProject(std::move(AProject)), FVirtualSBOMs(AVirtualSBOMs), FRules(BuildDetectionRules()),
      FComponents(GetComponentEntries())
{}

TPackage& TPackageScan::PackageOf(const std::string& AFile)
{
    const auto folder = ExtractFileDir(AFile);
    // Null on the first visit. If Decide raises, the slot stays null and the next file of the
    // folder tries again.
    auto& package = FByUnitFolder[folder];
    // Only C++Builder's libraries of different packages share a folder.
    if (!package || FProject.Kind == pkCpp)
        package = &Decide(AFile, folder);
    // The project is first named after its folder; "Main.dpr" then gives it the identity "Main".
    if (package->PackageType == ptProject && HasExtension(AFile, ".dpr"))
        package->SetProjectIdentity(ExtractFileStem(AFile));
    return *package;
}

TPackage& TPackageScan::Decide(const std::string& AFile, const std::string& AFolder)
{
    if (auto* component = ComponentOf(AFolder))
        return *component;
    if (IsInsideWithoutAnchor(AFolder))
        return ProjectPackage();

    auto root = FProject.Kind == pkCpp ? CppLibraryRoot(AFile) : std::nullopt;
    if (!root)
        root = FindMarkedRoot(AFolder);
    auto& package = root ? PackageAt(*root) : FallbackPackageOf(AFolder);
    // Each folder that leads to the same unknown package adds its own former names.
    if (package.PackageType == ptUnknown)
        AddFormerNames(package, AFolder);
    return package;
}

TPackage* TPackageScan::ComponentOf(const std::string& AFolder)
{
    const auto hit = FComponents.FindForDir(AFolder);
    // What the makers say about their package outranks what the user says.
    if (!hit || AnchorSbomBetween(AFolder, hit->RootDir))
        return nullptr;
    // An entry for C:\src must not swallow a project in C:\src\app. Folders of the project are
    // refused here, while C:\src\lib still goes to the entry. The warning appears once for each
    // root.
    if (NamesBelow(hit->RootDir, FProject.Dir) && IsInsideWithoutAnchor(AFolder)) {
        if (FReportedRoots.insert(hit->RootDir).second)
            LOG.Log(Format(LogLines::ComponentEntryContainsTheProject.English, hit->Entry.Root, FProject.Dir),
                    llWarning);
        return nullptr;
    }
    auto* known = FindByBasePath(hit->RootDir);
    return known ? known : &Add(TPackage::CreateComponent(*hit, FVirtualSBOMs));
}

TPackage& TPackageScan::ProjectPackage()
{
    // A package of another type found here is overwritten in place, not replaced by a new element,
    // so the pointers that modules and caches already hold stay valid.
    auto* known = FindByBasePath(FProject.Dir);
    if (known && known->PackageType == ptProject)
        return *known;
    auto project = TPackage::CreateProject(FProject.Dir, ExtractFileName(FProject.Dir), FVirtualSBOMs);
    if (!known)
        return Add(std::move(project));
    // A walk from a foreign unit reached the project's folder first and took it for a library.
    return *known = std::move(project);
}

std::optional<std::string> TPackageScan::FindMarkedRoot(const std::string& AFolder)
{
    for (const auto& folder : FolderAndParents(AFolder)) {
        // Tested before any mark, so a ceiling folder never becomes a package itself, even if it
        // holds an SBOM.
        if (FRules.IsCeiling(folder))
            break;
        // A known package counts like an SBOM: once C:\libs\foo is in the list, files in an
        // unmarked C:\libs\foo\src join it.
        if (FindByBasePath(folder) || MarksOf(folder).HasSbom)
            return folder;
        if (auto root = RADStudioPackageRoot(folder))
            return root;
        if (IsCatalogRepositoryPackage(folder) || MarksOf(folder).IsAnchor)
            return folder;
    }
    return std::nullopt;
}

TPackage& TPackageScan::FallbackPackageOf(const std::string& AFolder)
{
    const auto [root, skipped, reason] = FallbackPackageDir(AFolder, FRules);
    // Returning early also keeps the log line below to one for each new package.
    if (auto* known = FindByBasePath(root))
        return *known;
    auto& package = PackageAt(root);
    const auto& line =
        skipped.empty() ? LogLines::PackageNamedAfterNoSkippedFolder : LogLines::PackageNamedAfterSkippedFolders;
    LOG.Log(Format(RuntimePattern(line.English), package.PackageName,
                   package.Version.empty() ? "" : " " + package.Version, root, Join(skipped, ", "),
                   reason.empty() ? "" : "; " + reason));
    return package;
}

void TPackageScan::AddFormerNames(const TPackage& APackage, const std::string& AFolder)
{
    // An address works as the key because the deque does not move its elements.
    auto& names = FFormerNames[&APackage];
    for (auto& name : FormerFallbackNames(AFolder))
        if (!SameText(name, APackage.PackageName) && !IndexOfText(names, name))
            names.push_back(std::move(name));
}

void TPackageScan::WarnFormerNameVirtualSBOMs() const
{
    for (const auto& package : FPackages) {
        const auto names = FFormerNames.find(&package);
        // The type is checked again because ProjectPackage may have turned the package into the
        // project since its names were noted.
        if (names == FFormerNames.end() || package.PackageType != ptUnknown || package.HasSBOM())
            continue;
        for (const auto& name : names->second) {
            const auto byName = FVirtualSBOMs.FindByName(name);
            if (const auto file = byName ? byName : FVirtualSBOMs.FindByPurl("pkg:generic/" + PurlEncodeName(name)))
                LOG.Log(Format(LogLines::TheVirtualSBOMMatchesThe.English, *file, name, package.PackageName,
                               package.BasePath, package.PackageName + std::string(SbomExtension)),
                        llWarning);
        }
    }
}

bool TPackageScan::IsInsideWithoutAnchor(const std::string& AFolder)
{
    const auto names = NamesBelow(FProject.Dir, AFolder);
    // In a C++ project everything below the project folder belongs to it, whatever marks it
    // carries.
    if (!names || FProject.Kind == pkCpp)
        return names.has_value();
    // Checks each folder on the way down, but not the project folder itself. With the project in
    // C:\app and a ".git" in C:\app\vendor, C:\app\vendor\zip is not the project's.
    auto folder = FProject.Dir;
    for (const auto& name : *names)
        if (MarksOf(folder = CombinePath(folder, name)).IsAnchor)
            return false;
    return true;
}

bool TPackageScan::AnchorSbomBetween(const std::string& AFolder, const std::string& ARoot)
{
    auto folder = ARoot;
    // A folder outside ARoot gives no names, so only ARoot itself is checked.
    for (const auto& name : NamesBelow(ARoot, AFolder).value_or(TStringArray()))
        if (MarksOf(folder = CombinePath(folder, name)).HasSbom)
            return true;
    return MarksOf(ARoot).HasSbom;
}

const TPackageScan::TMarks& TPackageScan::MarksOf(const std::string& AFolder)
{
    // The entry exists before the folder is listed, so a folder that cannot be listed is tried and
    // reported only once. References to it stay valid when the map grows.
    const auto [cached, isNew] = FMarks.try_emplace(AFolder);
    auto& marks = cached->second;
    if (!isNew)
        return marks;
    try {
        for (const auto& entry : ListDirectory(AFolder)) {
            marks.HasSbom |= IsPackageSbom(entry, FProject.SBOMFile);
            // Whether ".git" is a file does not matter: linked worktrees and submodules have a
            // file of that name instead of a folder.
            marks.IsAnchor |= marks.HasSbom || entry.Name == ".git" ||
                              (entry.IsFile && MatchText(entry.Name, {PackageInfoFile, TmsBuildFile}));
        }
    } catch (const std::exception& error) {
        LOG.Log(Format(LogLines::PackagesCannotList.English, AFolder, error.what()), llWarning);
        // Fixed names can be probed without a listing. An SBOM cannot be found this way, so
        // HasSbom keeps what was seen before the failure.
        for (const auto* name : {PackageInfoFile, TmsBuildFile, ".git"})
            marks.IsAnchor |= PathExists(CombinePath(AFolder, name));
    }
    return marks;
}

TPackage* TPackageScan::FindByBasePath(const std::string& AFolder) const
{
    // Add indexes by RealPath as well, so two spellings that it maps to one path share one
    // package.
    const auto known = FByRealBasePath.find(RealPath(AFolder));
    return known == FByRealBasePath.end() ? nullptr : known->second;
}

TPackage& TPackageScan::PackageAt(const std::string& AFolder)
{
    auto* known = FindByBasePath(AFolder);
    return known ? *known : Add(TPackage::Create(AFolder, FVirtualSBOMs, FProject.SBOMFile));
}

TPackage& TPackageScan::Add(TPackage APackage)
{
    auto& package = FPackages.emplace_back(std::move(APackage));
    // An existing entry for the same path would be kept, so callers look the folder up before they
    // add a package.
    FByRealBasePath.emplace(RealPath(package.BasePath), &package);
    return package;
}

} // namespace Kelm::Sbom
