#include "sbom/engine/detection/packages/RadStudio.h"

#include "platform/os/CaseBlind.h"
#include "platform/os/Path.h"
#include "sbom/engine/detection/packages/Folders.h"
#include "sbom/engine/environment/Tools.global.IdePaths.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"
#include "sbom/engine/version/FileVersionInfo.h"

#include <algorithm>
#include <fmt/format.h>

namespace Kelm::Sbom {
namespace {

struct TDelphiSubsystem
{
    std::string_view Sub; ///< The folder below "source".
    std::string_view Kind;
    std::string_view DisplayName;
    std::string_view BPLPrefix = {};
    std::string_view Root = {}; ///< Where several folders are joined into one package.
};

constexpr TDelphiSubsystem Subsystems[] = {
    {"rtl", "delphi.rtl", "Delphi RTL", "rtl"},
    {"vcl", "delphi.vcl", "Delphi VCL", "vcl"},
    {"fmx", "delphi.fmx", "Delphi FMX", "fmx"},
    {"soap", "delphi.soap", "Delphi SOAP", "soaprtl"},
    {"xml", "delphi.xml", "Delphi XML", "xmlrtl"},
    {"data", "delphi.data", "Delphi Data", "dbrtl"},
    {"firedac", "delphi.firedac", "Delphi FireDAC", "FireDAC"},
    {"indy", "delphi.indy", "Delphi Indy", "IndySystem", "indy"},
    {"indyimpl", "delphi.indy", "Delphi Indy", "IndySystem", "indy"},
    {"indy10", "delphi.indy", "Delphi Indy", "IndySystem", "indy"},
    {"databinding", "delphi.databinding", "Delphi LiveBindings", "bindengine"},
    {"internet", "delphi.internet", "Delphi Internet", "inet"},
    {"tethering", "delphi.tethering", "Delphi App Tethering", "tethering"},
    {"dunitx", "delphi.dunitx", "Delphi DUnitX", "DUnitXRuntime"},
    {"dunit", "delphi.dunit", "Delphi DUnit", "dunitrtl"},
    {"ibx", "delphi.ibx", "Delphi IBExpress", "ibxpress"},
    {"skia", "delphi.skia", "Delphi Skia", "Skia.Package.RTL"},
    {"toolsapi", "delphi.toolsapi", "Delphi ToolsAPI", "designide"},
    {"dataexplorer", "delphi.dataexplorer", "Delphi DataExplorer", "DataExplorerService"},
    {"experts", "delphi.experts", "Delphi Experts"},
    {"flatbox2d", "delphi.flatbox2d", "Delphi FlatBox2D"},
    {"property editors", "delphi.propertyeditors", "Delphi Property Editors"},
    {"visualizers", "delphi.visualizers", "Delphi Visualizers"}};

constexpr TDelphiSubsystem CompiledUnits{"", "delphi.lib", "Delphi Library"};

struct TDelphiPackageSubsystem
{
    std::string_view Name;
    std::string_view Sub;
    bool Exact = false; ///< Otherwise Name is a prefix.
};

// The first match wins, so the exact names come first.
constexpr TDelphiPackageSubsystem PackageSubsystems[] = {{"rtl", "rtl", true},
                                                         {"vclrestcomponents", "data", true},
                                                         {"restcomponents", "data", true},
                                                         {"xmlrtl", "xml", true},
                                                         {"designide", "toolsapi", true},
                                                         {"dunitrtl", "dunit", true},
                                                         {"tethering", "tethering", true},
                                                         {"vcl", "vcl"},
                                                         {"fmx", "fmx"},
                                                         {"dbrtl", "data"},
                                                         {"dsnap", "data"},
                                                         {"dbx", "data"},
                                                         {"dbexpress", "data"},
                                                         {"adortl", "data"},
                                                         {"bdertl", "data"},
                                                         {"cloudservice", "data"},
                                                         {"ems", "data"},
                                                         {"datasnap", "data"},
                                                         {"customiptransport", "data"},
                                                         {"firedac", "data"},
                                                         {"indy", "indy"},
                                                         {"soap", "soap"},
                                                         {"bind", "databinding"},
                                                         {"inet", "internet"},
                                                         {"dunitx", "dunitx"},
                                                         {"ibx", "ibx"},
                                                         {"ibmonitor", "ibx"},
                                                         {"skia", "skia"},
                                                         {"dataexplorer", "dataexplorer"},
                                                         {"xml", "xml"}};

/// Shipped with the IDE, but made by others.
struct TDelphiUpstream
{
    std::string_view Kind;
    const char* Publisher;
    const char* License;
    const char* Url;
};

constexpr TDelphiUpstream Upstreams[] = {
    {"delphi.indy", "Indy Project", "", "https://www.indyproject.org"},
    {"delphi.skia", "Skia4Delphi Project", "MIT", ""},
    {"delphi.dunitx", "DUnitX Project", "Apache-2.0", "https://github.com/VSoftTechnologies/DUnitX"},
    {"delphi.dunit", "The DUnit Group", "MPL-1.1", "https://dunit.sourceforge.net"}};

/// The names that lead from the installation's root to the folder, if it is or lies below the root's AFirst.
std::optional<TStringArray> PlaceBelow(std::string_view AFirst, const std::string& AFolder)
{
    auto names = NamesBelow(GetBDSRoot(), AFolder);
    return names && !names->empty() && SameText(names->front(), AFirst) ? names : std::nullopt;
}

std::string InstalledPath(std::string_view AFolder, std::string_view AName = {})
{
    return ResolvePathCase(NormalizePath(CombinePath(GetBDSRoot(), AFolder, AName)));
}

const TDelphiSubsystem* SubsystemOfFolder(const std::string& AFolder)
{
    if (const auto names = PlaceBelow("source", AFolder); names && names->size() > 1)
        for (const auto& subsystem : Subsystems)
            if (SameText(subsystem.Sub, (*names)[1]))
                return &subsystem;
    return nullptr;
}

std::optional<std::string_view> SubsystemOfLibrary(std::string_view ALowerName)
{
    for (const auto& row : PackageSubsystems)
        if (row.Exact ? ALowerName == row.Name : ALowerName.starts_with(row.Name))
            return row.Sub;
    return std::nullopt;
}

bool IsCppRuntimeFile(std::string_view ALowerName, std::string_view AExtension)
{
    return (MatchText(AExtension, {".obj", ".o"}) && ALowerName.starts_with("c0")) ||
           MatchText(ALowerName.substr(0, 4), {"cw32", "cw64", "cp32", "cp64"}) ||
           MatchText(ALowerName, {"vcllink", "vclstd"});
}

/// Runtime files carry the IDE's version in their names: "rtl370.bpl" for 37.0.
std::optional<std::string> FindRuntimeFile(std::string_view APrefix, std::string_view ASuffix)
{
    return LocateFile(fmt::format("{}/{}{}{}", GetBDSRoot(), APrefix, ReplaceAll(GetBDSVersion(), ".", ""), ASuffix));
}

std::optional<std::string> DelphiSubsystemBplFile(std::string_view ABplPrefix = {})
{
    const auto own = ABplPrefix.empty() ? std::nullopt : FindRuntimeFile(fmt::format("bin/{}", ABplPrefix), ".bpl");
    return own ? own : FindRuntimeFile("bin/rtl", ".bpl");
}

std::string VersionOf(const std::optional<std::string>& AFile)
{
    return AFile ? TFileVersionInfo::Read(*AFile).FixedVersion : std::string();
}

std::string ReadCppRuntimeVersion(std::string_view APlatform)
{
    const auto* library = SameText(APlatform, "win32c")  ? "bin/cc32c"
                          : SameText(APlatform, "win32") ? "bin/cc32"
                                                         : "bin64/cc64";
    for (const auto* suffix : {"mt.dll", ".dll"})
        if (auto version = VersionOf(FindRuntimeFile(library, suffix)); !version.empty())
            return version;
    return VersionOf(DelphiSubsystemBplFile());
}

void ApplyRadStudioOrigin(TPackage& APackage, TSBOMPackageType AType, std::string_view AKind, std::string_view AName)
{
    APackage.PackageType = AType;
    APackage.Kind = AKind;
    APackage.PackageName = AName;
    APackage.Publisher = "Embarcadero Technologies";
    APackage.License = "LicenseRef-QuarnelSystems-Embarcadero-RAD-Studio-EULA";
    APackage.Supplier = {"Embarcadero Technologies, Inc.", {"https://www.embarcadero.com"}};
    APackage.Manufacturer = APackage.Supplier;

    const auto* upstream = std::ranges::find(Upstreams, AKind, &TDelphiUpstream::Kind);
    if (upstream == std::end(Upstreams))
        return;
    APackage.Publisher = upstream->Publisher;
    APackage.License = upstream->License;
    APackage.Manufacturer = {upstream->Publisher, *upstream->Url ? TStringArray{upstream->Url} : TStringArray()};
}

} // namespace

std::optional<std::string> RADStudioPackageRoot(const std::string& AFolder)
{
    if (!NamesBelow(GetBDSRoot(), AFolder))
        return std::nullopt;
    if (const auto* subsystem = SubsystemOfFolder(AFolder))
        return InstalledPath("source", subsystem->Root.empty() ? subsystem->Sub : subsystem->Root);
    return PlaceBelow("lib", AFolder) ? InstalledPath("lib") : AFolder;
}

std::optional<std::string> CppLibraryRoot(const std::string& AFile)
{
    const auto folder = ExtractFileDir(AFile);
    if (const auto names = PlaceBelow("lib", folder); !names || names->size() < 2)
        return std::nullopt;

    const auto name = LowerCase(ExtractFileStem(AFile));
    const auto extension = ExtractFileExt(AFile);
    if (SameText(ExtractFileName(folder), "psdk"))
        return folder;
    if (MatchText(name, {"import32", "import64"}))
        return ResolvePathCase(folder + "/psdk");
    if (IsCppRuntimeFile(name, extension))
        return ResolvePathCase(folder + "/crtl");
    if (const auto subsystem = SubsystemOfLibrary(name); subsystem && MatchText(extension, {".lib", ".a", ".bpi"}))
        return InstalledPath("source", *subsystem);
    return std::nullopt;
}

bool TryClassifyCppRuntime(TPackage& APackage)
{
    const auto names = PlaceBelow("lib", APackage.BasePath);
    if (!names || !MatchText(names->back(), {"crtl", "psdk"}))
        return false;
    if (SameText(names->back(), "psdk")) {
        ApplyRadStudioOrigin(APackage, ptWindowsImportLib, "cppb.psdk", "Windows SDK Import Libraries");
    } else {
        ApplyRadStudioOrigin(APackage, ptCppRuntime, "cppb.crtl", "C++Builder Runtime Library");
        APackage.Version = ReadCppRuntimeVersion((*names)[1]);
    }
    return true;
}

bool TryClassifyDelphiSubsystem(TPackage& APackage)
{
    const auto* subsystem =
        PlaceBelow("lib", APackage.BasePath) ? &CompiledUnits : SubsystemOfFolder(APackage.BasePath);
    if (!subsystem)
        return false;
    ApplyRadStudioOrigin(APackage, ptDelphi, subsystem->Kind, subsystem->DisplayName);
    APackage.Version = VersionOf(DelphiSubsystemBplFile(subsystem->BPLPrefix));
    return true;
}

void CheckAnchorVersion(const TPackage& APackage, const std::string& ASBOMFile)
{
    if (APackage.Version.empty() || !StartsWithText(APackage.ExplicitPurl, "pkg:radstudio/"))
        return;
    const auto names = PlaceBelow("source", APackage.BasePath);
    const auto file = names && names->size() > 1 ? DelphiSubsystemBplFile() : std::nullopt;
    if (const auto installed = VersionOf(file); !installed.empty() && !SameText(installed, APackage.Version))
        LOG.Log(Format(LogLines::TheAnchorSBOMStatesVersion.English, ASBOMFile, APackage.Version, installed, *file),
                llWarning);
}

} // namespace Kelm::Sbom
