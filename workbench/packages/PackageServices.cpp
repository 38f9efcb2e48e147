/*
 * Keeps the list of packages that the IDE's services show: the host package if there is one, the
 * workbench itself and the packages installed by the user. The constructor loads the installed
 * ones from the Known Packages registry key, and installing or uninstalling changes that key along
 * with the list. Each entry loads and unloads its own library and throws when that fails; the
 * service catches the error and mostly reports it as a problem message. Queries by index go
 * through At, whose result is tested for null.
 */
#include "workbench/packages/PackageServices.h"

#include "platform/os/Environment.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/os/Registry.h"
#include "platform/os/Resources.h"
#include "platform/os/VersionResource.h"
#include "platform/runtime/Format.h"
#include "platform/ui/core/ClassInfo.h"
#include "workbench/app/Workbench.h"
#include "workbench/compiler/VersionInfo.h"
#include "workbench/configurations/IdeSettings.h"
#include "workbench/core/IndexedItem.h"
#include "workbench/core/Texts.h"
#include "workbench/packages/LoadedPackage.h"

#include <algorithm>

namespace Kelm::Workbench {

namespace {

/// On Linux the file of a package is its name behind the prefix "bpl", as the IDE writes it.
std::string PackageNameOf(const std::string& AFileName)
{
    auto name = ExtractFileStem(AFileName);
    // "bplGrid.so" gives "Grid", while "bpl.so" keeps the name "bpl", as nothing would be left of
    // it. Files with another extension keep their whole stem.
    if (HasExtension(AFileName, ".so") && name.size() > 3 && name.starts_with("bpl"))
        name.erase(0, 3);
    return name;
}

const std::string KnownPackagesKey = std::string(BaseRegistryKey) + "\\Known Packages";

/// A package built by the workbench carries its own; the workbench and the host describe themselves in their version.
std::string PackageDescription(const std::string& APath)
{
    const auto resources = TResources::OfFile(APath);
    // The package's own description takes precedence; the file's version information is read only
    // when there is none.
    if (const auto description = resources.Find(DescriptionResource))
        return std::string(*description);
    return ReadVersionResource(APath).Value("FileDescription");
}

/// Those classes of the component layer that a form can hold.
TStringArray WorkbenchControls()
{
    TStringArray names;
    for (const auto* info : RegisteredClasses())
        if (info->Create && info->InheritsFrom("TControl"))
            names.push_back(info->Name);
    std::ranges::sort(names, TTextLess{});
    // unique removes only neighbours, so the names must be sorted first.
    names.erase(std::unique(names.begin(), names.end(), [](const auto& A, const auto& B) { return SameText(A, B); }),
                names.end());
    return names;
}

} // namespace

// Only pkInstalled can be loaded and unloaded; the other two kinds count as loaded for good.
enum class TPackageKind { pkHost, pkWorkbench, pkInstalled };

// One package in the list. FLoaded holds the library while the package is in use; FStayed
// remembers that the file was still mapped after the last unloading.
class TPackageEntry : public TInterfacedObject<IOTAPackageInfo>
{
public:
    TPackageEntry(TPackageKind AKind, std::string AFileName, std::string AName, TStringArray AComponents = {})
        : FKind(AKind), FFileName(std::move(AFileName)), FName(std::move(AName)),
          FDescription(PackageDescription(FFileName)), FComponents(std::move(AComponents))
    {}

    TPackageKind Kind() const { return FKind; }
    /// The component layer registers its classes as they are first used. An unloaded package has taken its classes
    /// along, also when its file stayed in memory.
    const TStringArray& Components() const
    {
        // Refilled at each call, which is why FComponents is mutable. The list can grow between
        // two calls, so an index or count taken earlier may no longer fit.
        if (FKind == TPackageKind::pkWorkbench)
            FComponents = WorkbenchControls();
        return FKind == TPackageKind::pkInstalled && !FLoaded ? None : FComponents;
    }

    std::string GetFileName() const override { return FFileName; }
    std::string GetName() const override { return FName; }
    std::string GetDescription() const override { return FDescription; }
    /// A package that stayed in memory when it was unloaded still counts as loaded.
    bool GetLoaded() const override
    {
        // FStayed alone is not enough: the file may leave memory later, so the system is asked
        // again each time.
        return FKind != TPackageKind::pkInstalled || FLoaded || (FStayed && IsModuleMapped(FFileName));
    }

    void SetLoaded(bool ALoaded) override
    {
        if (ALoaded == GetLoaded())
            return;
        // Host and workbench always count as loaded, so only a request to unload them gets this
        // far.
        if (FKind == TPackageKind::pkHost)
            throw TrError<EInvalidOpException>("The host package stays loaded: it carries the add-ons.",
                                               "Das Host-Package bleibt geladen: Es trägt die Add-ons.");
        if (FKind == TPackageKind::pkWorkbench)
            throw TrError<EInvalidOpException>("The workbench's controls are part of the workbench and stay loaded.",
                                               "Die Steuerelemente der Workbench gehören zu ihr und bleiben geladen.");
        ALoaded ? Load() : Unload();
    }

private:
    void Load()
    {
        // If this throws, FLoaded stays empty and the components and description keep their former
        // values.
        FLoaded.emplace(FFileName);
        FComponents.clear();
        for (const auto& component : FLoaded->Components())
            FComponents.push_back(component.ClassName);
        // Read again because the file may have been rebuilt since the entry was made.
        FDescription = PackageDescription(FFileName);
    }

    void Unload()
    {
        const auto failure = FLoaded->Finalize();
        // The library has to be released before the next line can tell whether it really left
        // memory. Whatever is thrown below, FLoaded is already empty.
        FLoaded.reset();
        FStayed = IsModuleMapped(FFileName);
        if (FStayed && !failure.empty())
            throw TrError<EInvalidOpException>(
                "The package %s failed in a unit's finalization and is still in memory: %s",
                "Das Package %s ist in der Finalisierung einer Unit gescheitert und noch im Speicher: %s", FFileName,
                failure);
        if (FStayed)
            throw TrError<EInvalidOpException>("%s is still in memory: something that it made holds it there.",
                                               "%s ist noch im Speicher: Etwas, das es erzeugt hat, hält es dort.",
                                               FFileName);
        if (!failure.empty())
            throw TrError<EInvalidOpException>("The package %s failed in a unit's finalization: %s",
                                               "Das Package %s ist in der Finalisierung einer Unit gescheitert: %s",
                                               FFileName, failure);
    }

    static inline const TStringArray None;

    TPackageKind FKind;
    std::string FFileName;
    std::string FName;
    std::string FDescription;
    mutable TStringArray FComponents;
    std::optional<TLoadedPackage> FLoaded;
    bool FStayed = false;
};

TPackageServices::TPackageServices(TWorkbench& AWorkbench) : FWorkbench(AWorkbench)
{
    const auto& host = AWorkbench.Startup().Package;
    if (!host.empty())
        FPackages.push_back(MakeRef<TPackageEntry>(TPackageKind::pkHost, ExpandFileName(host), ExtractFileStem(host)));
    FPackages.push_back(MakeRef<TPackageEntry>(TPackageKind::pkWorkbench, ProgramPath(), "KelmWorkbenchControls"));
    if (const auto known = ReadRegistryKey(TRegistryRoot::rrCurrentUser, KnownPackagesKey))
        for (const auto& [file, description] : known->Values) {
            // Each package is loaded under its own try, so that one failure does not keep the
            // others out. An entry that failed is still listed, unloaded, and can be loaded later
            // or uninstalled.
            auto entry = MakeRef<TPackageEntry>(TPackageKind::pkInstalled, file, PackageNameOf(file));
            try {
                entry->SetLoaded(true);
            } catch (const std::exception& error) {
                Report(ShownMessage(error));
            }
            FPackages.push_back(std::move(entry));
        }
    // The service is announced only once the list is complete.
    AWorkbench.Services().Add(this);
}

// The packages' code goes before the workbench's classes do.
TPackageServices::~TPackageServices()
{
    for (const auto& package : FPackages)
        if (package->Kind() == TPackageKind::pkInstalled)
            try {
                package->SetLoaded(false);
            } catch (const std::exception&) {
            }
}

TPackageEntry* TPackageServices::At(int AIndex) const
{
    return ItemAt(FPackages, AIndex).Get();
}

// Searches every kind of package, the host and the workbench too. InstallPackage therefore refuses
// their files, and UninstallPackage has to check the kind itself. The pointer belongs to FPackages
// and is valid only while the entry is listed.
TPackageEntry* TPackageServices::FindInstalled(const std::string& AFileName) const
{
    for (const auto& package : FPackages)
        if (package->GetFileName() == AFileName || SameFile(package->GetFileName(), AFileName))
            return package.Get();
    return nullptr;
}

TPackageEntry* TPackageServices::FindNamed(const std::string& AName) const
{
    for (const auto& package : FPackages)
        if (SameText(package->GetName(), AName))
            return package.Get();
    return nullptr;
}

void TPackageServices::Report(const std::string& AText) const
{
    FWorkbench.Messages().AddProblem(AText);
}

std::string TPackageServices::GetPackageName(int AIndex) const
{
    const auto* package = At(AIndex);
    return package ? package->GetName() : std::string();
}

int TPackageServices::GetComponentCount(int APackageIndex) const
{
    const auto* package = At(APackageIndex);
    return package ? static_cast<int>(package->Components().size()) : 0;
}

std::string TPackageServices::GetComponentName(int APackageIndex, int AComponentIndex) const
{
    const auto* package = At(APackageIndex);
    // A negative index, one past the end or an unknown package gives an empty name.
    if (!package || AComponentIndex < 0 || AComponentIndex >= GetComponentCount(APackageIndex))
        return {};
    return package->Components()[static_cast<std::size_t>(AComponentIndex)];
}

TRef<IOTAPackageInfo> TPackageServices::GetPackageInfo(int AIndex) const
{
    return At(AIndex);
}

bool TPackageServices::InstallPackage(const std::string& AFileName)
{
    // The full path becomes the entry's file name and the name of its registry value, so a
    // relative path means the same file at the next start.
    const auto file = ExpandFileName(AFileName);
    if (FindInstalled(file))
        return false;
    // Another build of an installed package would register the same classes, and its name would find either.
    const auto name = PackageNameOf(file);
    // With /a/bplGrid.so installed, /b/bplGrid.so is refused, since both are named "Grid".
    if (const auto* namesake = FindNamed(name)) {
        Report(TrFormat("A package named %s is installed already: %s",
                        "Ein Package namens %s ist bereits installiert: %s", name, namesake->GetFileName()));
        return false;
    }
    auto entry = MakeRef<TPackageEntry>(TPackageKind::pkInstalled, file, name);
    try {
        // Loading comes first, so that a package that cannot be loaded is never recorded for the
        // next start. It also refreshes the description that is written to the registry. If either
        // step fails, the entry is dropped, and its library is released with it.
        entry->SetLoaded(true);
        WriteRegistryString(TRegistryRoot::rrCurrentUser, KnownPackagesKey, file, entry->GetDescription());
    } catch (const std::exception& error) {
        Report(ShownMessage(error));
        return false;
    }
    FPackages.push_back(std::move(entry));
    return true;
}

bool TPackageServices::UninstallPackage(const std::string& AFileName)
{
    auto* package = FindInstalled(ExpandFileName(AFileName));
    if (!package || package->Kind() != TPackageKind::pkInstalled)
        return false;
    try {
        package->SetLoaded(false);
    } catch (const std::exception& error) {
        Report(ShownMessage(error)); // A unit that failed to finalize leaves the package unloaded all the same.
        // A package still in memory counts as loaded and keeps both its entry and its registry
        // value. One that only failed to finalize goes on to be removed.
        if (package->GetLoaded())
            return false;
    }
    try {
        // Uses the entry's own file name, not the caller's spelling, because the registry value
        // was stored under it. If the deletion fails, the entry stays listed, unloaded, and
        // uninstalling can be tried again.
        DeleteRegistryValue(TRegistryRoot::rrCurrentUser, KnownPackagesKey, package->GetFileName());
    } catch (const std::exception& error) {
        Report(ShownMessage(error));
        return false;
    }
    // Has to come last: dropping the entry can destroy the object that package points to.
    std::erase_if(FPackages, [&](const auto& AEntry) { return AEntry.Get() == package; });
    return true;
}

} // namespace Kelm::Workbench
