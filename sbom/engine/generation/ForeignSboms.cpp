/*
 * Brings SBOMs from other sources into the document of a build in two passes: the virtual SBOMs of
 * the packages, then the external modules. Both write through the one merger of TForeignSboms. A
 * file that cannot be loaded is logged and recorded as a gap, and the loop goes on with the next.
 * The packages need their final bom-refs before this runs, because the virtual components are hung
 * below them.
 */
#include "sbom/engine/generation/ForeignSboms.h"

#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "sbom/engine/detection/imports/Tools.ExternalModules.h"
#include "sbom/engine/document/KelmSBom.Properties.h"
#include "sbom/engine/document/Tools.global.Files.h"
#include "sbom/engine/generation/GenerationGaps.h"
#include "sbom/engine/generation/ScannedBuild.h"
#include "sbom/engine/generation/Tools.SBOMMerge.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"
#include "sbom/engine/validation/KelmSBom.Validation.h"

#include <fmt/format.h>

namespace Kelm::Sbom {
namespace {

// Formats twice: the wording with its own arguments first, then the result into the line that all
// module messages share.
template <typename... TArguments>
void LogModule(TLogLevel ALevel, const Loc::TWording& AWording, const TArguments&... AArguments)
{
    LOG.Log(Format(LogLines::ExternalModules.English, Format(RuntimePattern(AWording.English), AArguments...)), ALevel);
}

// Lives for one call only, as FBuild and FGaps refer to objects of the caller.
class TForeignSboms
{
public:
    TForeignSboms(TJson& ADocument, const TScannedBuild& ABuild, TGenerationGaps& AGaps)
        : FMerger(ADocument), FBuild(ABuild), FGaps(AGaps)
    {}

    void MergeVirtualSBOMComponents()
    {
        for (const auto& package : FBuild.Packages.Packages())
            if (package.IsComponent() && !package.VirtualSBOMFile.empty())
                if (const auto sbom = LoadVirtualSbom(package.VirtualSBOMFile))
                    MergeVirtualSbom(package, *sbom);
    }

    void AddExternalModules()
    {
        auto wanted = WantedModules();
        if (wanted.empty())
            return;
        // The erase both tests and ticks off a name, so of two modules with the same name only the
        // first is added. With a and b wanted and the modules A and C present, A is added, C is
        // passed over and b is left for the loop below. A module whose SBOM proves unusable is
        // ticked off as well and gets a gap of another kind.
        for (const auto& module : LoadExternalModules())
            if (wanted.erase(LowerCase(module.Name)))
                AddExternalModule(module);
        for (const auto& name : wanted) {
            LogModule(llWarning, LogLines::ModuleNotFound, name);
            FGaps.AddGap(GapModuleNotFound, name,
                         "linked in the project settings, no module in the ExternalModules directory");
        }
    }

private:
    std::optional<TJson> LoadVirtualSbom(const std::string& AFile)
    {
        try {
            // Readable content that is no JSON object ends here without an exception. It gets the
            // same kind of gap as a read error, with another detail.
            if (auto sbom = LoadJsonObject(AFile))
                return sbom;
            LOG.Log(Format(LogLines::VirtualSBOMContainsNoJSON.English, AFile), llWarning);
            FGaps.AddGap(GapVirtualSbomUnreadable, ExtractFileName(AFile), "no JSON object");
        } catch (const std::exception& error) {
            LOG.Log(Format(LogLines::VirtualSBOMNotReadableIts.English, AFile, error.what()), llWarning);
            FGaps.AddGap(GapVirtualSbomUnreadable, ExtractFileName(AFile), error.what());
        }
        return std::nullopt;
    }

    void MergeVirtualSbom(const TPackage& APackage, const TJson& ASbom)
    {
        // A library that the binary imports has its component already, with the hashes of the real file.
        const auto importedAs = [&](const TJson& AComponent) {
            // The names must match, and the library must also be third-party and belong to this
            // very package. The DLLName returned is the bom-ref that LibraryComponent gave it; an
            // empty string means that the binary does not import the component.
            const auto* library = FBuild.Libraries.Find(AComponent["name"].Text());
            const bool belongs =
                library && library->Category == dcThirdParty && SameText(library->PackageName, APackage.PackageName);
            return belongs ? library->DLLName : std::string();
        };
        const auto [linked, added] =
            FMerger.MergeComponentsWithoutHashes(ASbom, APackage.BomRef(), importedAs, MarkThirdPartyAnalysis);
        if (linked > 0)
            LOG.Log(Format(LogLines::VirtualSBOMComponentSUnder.English, ExtractFileName(APackage.VirtualSBOMFile),
                           linked, APackage.PackageName, added));
    }

    /// In lower case.
    std::set<std::string> WantedModules() const
    {
        // The set joins modules that the binary imports with those named in the settings, so one
        // that occurs in both is wanted once. Lower case lets AddExternalModules compare the names
        // directly.
        std::set<std::string> names;
        for (const auto& library : FBuild.Libraries.Items())
            if (library.Category == dcExternalModule)
                names.insert(LowerCase(library.PackageName));
        for (const auto& name : SplitTrimmed(FBuild.Settings.ExternalPackages, ";"))
            names.insert(LowerCase(name));
        return names;
    }

    // Whatever the cause, the gap has the same kind and only the detail differs. As
    // TGenerationGaps keeps the first gap of a kind and name, a detail recorded during the scan
    // wins over this one.
    template <typename... TArguments>
    void Skip(const TExternalModule& AModule, const std::string& ADetail, const Loc::TWording& AWhy,
              const TArguments&... AArguments)
    {
        LogModule(llWarning, AWhy, AModule.Name, AArguments...);
        FGaps.AddGap(GapModuleSbomUnreadable, AModule.Name, ADetail);
    }

    void AddExternalModule(const TExternalModule& AModule)
    {
        const auto& file = AModule.CdxFile;
        // Tested before AModule.Error, so that a missing file is reported as missing and not by
        // some error that followed from it.
        if (!FileExists(file))
            return Skip(AModule, "module SBOM missing: " + file, LogLines::ModuleSbomMissing, file);
        if (!AModule.Error.empty())
            return Skip(AModule, AModule.Error, LogLines::ModuleSbomUnreadable, AModule.Error);
        // Covers loading and merging alike, so an exception from either costs this module and not
        // the document.
        try {
            if (auto sbom = LoadJsonObject(file))
                ReferenceOrEmbed(AModule, *sbom);
            else
                Skip(AModule, "no JSON object: " + file, LogLines::ModuleSbomNoObject, file);
        } catch (const std::exception& error) {
            Skip(AModule, error.what(), LogLines::ModuleMergeError, file, error.what());
        }
    }

    void ReferenceOrEmbed(const TExternalModule& AModule, TJson& ASbom)
    {
        // The SBOM is validated as it was read, before isExternal is set below. If the settings
        // want no references, MayReference is not called and logs nothing.
        const bool mayReference = FBuild.Settings.ReferenceModuleSboms && MayReference(AModule.Name, ASbom);
        // PrimaryComponentOf guards the chain of Find calls. An SBOM without a main component is
        // left as it is, and a failed MergeSBOM reports it further down.
        if (AModule.IsExternal && PrimaryComponentOf(ASbom))
            ASbom.Find("metadata")->Find("component")->Set("isExternal", true);

        if (mayReference) {
            // A BOM-Link is built from the serial number of the SBOM it points to. If no link can
            // be made, the module is embedded after all.
            if (FMerger.ReferenceModuleByBomLink(ASbom))
                return LogModule(llInfo, LogLines::ModuleReferenced, AModule.Name);
            LogModule(llWarning, LogLines::ModuleEmbeddedNoSerial, AModule.Name);
        }
        if (FMerger.MergeSBOM(ASbom))
            LogModule(llInfo, LogLines::ModuleMerged, AModule.Name);
        else
            Skip(AModule, "no metadata.component: " + AModule.CdxFile, LogLines::ModuleSbomNoComponent,
                 AModule.CdxFile);
    }

    bool MayReference(const std::string& AName, const TJson& ASbom) const
    {
        // Only csNotCompliant counts against a link. Such a module is embedded under the BSI
        // profile; without the profile it is still referenced, with a note in the log.
        if (ValidateBsi(ASbom).Status != csNotCompliant)
            return true;
        if (FBuild.Settings.BsiProfile)
            LogModule(llWarning, LogLines::ModuleNotConformantEmbedded, AName);
        else
            LogModule(llInfo, LogLines::ModuleNotConformantReferenced, AName);
        return !FBuild.Settings.BsiProfile;
    }

    TSBOMMerger FMerger;
    const TScannedBuild& FBuild;
    TGenerationGaps& FGaps;
};

} // namespace

void AddForeignSboms(TJson& ADocument, const TScannedBuild& ABuild, TGenerationGaps& AGaps)
{
    TForeignSboms sboms(ADocument, ABuild, AGaps);
    sboms.MergeVirtualSBOMComponents();
    sboms.AddExternalModules();
}

} // namespace Kelm::Sbom
