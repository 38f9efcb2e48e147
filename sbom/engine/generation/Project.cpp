/*
 * Runs the whole generation after a compile. AfterCompile goes through settings, output paths, map
 * file, scan and writing in this order; each step fills FBuild for the next, and the first one
 * that cannot go on decides the outcome. The scan also fills FGaps, which the document and the VEX
 * step extend. No file is written until map and scan have succeeded, so a refused run leaves the
 * former SBOM in place.
 */
#include "sbom/engine/generation/Project.h"

#include "platform/os/CaseBlind.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "sbom/engine/detection/imports/Tools.PEScanner.h"
#include "sbom/engine/document/KelmSBom.Document.h"
#include "sbom/engine/document/Tools.global.FileNames.h"
#include "sbom/engine/document/Tools.global.Files.h"
#include "sbom/engine/environment/Tools.global.DataFolder.h"
#include "sbom/engine/environment/Tools.global.VirtualSboms.h"
#include "sbom/engine/generation/BuildData.h"
#include "sbom/engine/generation/BuildDocument.h"
#include "sbom/engine/generation/ProductMetadata.h"
#include "sbom/engine/generation/SBOM.Vex.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"
#include "sbom/engine/validation/KelmSBom.Validation.h"

#include <fmt/format.h>

namespace Kelm::Sbom {

TProject::TProject(const std::string& AFileName, TReportWriter AWriteReport)
    : TProject(TProjectContext(ExpandFileNameCase(AFileName)), std::move(AWriteReport))
{}

TProject::TProject(TProjectContext AProject, TReportWriter AWriteReport)
    : FWriteReport(std::move(AWriteReport)), FProject(std::move(AProject))
{
    FBuild.ProjectFile = FProject.File();
    // The kind is settled once from the project file and later decides how the map is read and
    // whether unit uses are analysed.
    FBuild.Kind = IsCppProject(FProject.File()) ? pkCpp : pkDelphi;
    LOG.Log(Format(LogLines::CreateTProject.English, ProductNameOf(FBuild.Kind), FBuild.ProjectFile));
}

TGenerationOutcome TProject::AfterCompile(const std::string& APlatform, const std::string& AConfig)
{
    // Comes first because Refuse depends on SBOMEnabled and PlaceSBOM on the folder from the
    // settings.
    LoadSettings(AConfig);
    // The conditions in project and settings files match only the IDE's own spelling.
    const auto platform = FindSupportedPlatform(APlatform);
    if (!platform) {
        // No output folder can be worked out without a platform, but SBOMFile is to be set even
        // for a refused run.
        PlaceSBOM("");
        return Refuse(goPlatformUnsupported, Format(LogLines::PlatformIsNotSupportedYet.English, APlatform,
                                                    fmt::format("{}", fmt::join(SupportedPlatforms, ", "))));
    }

    const auto project = FProject.For(*platform, AConfig);
    LocateOutput(project);
    if (const auto refusal = CheckMapFile(*platform))
        return *refusal;
    if (const auto refusal = ReadMapFile())
        return *refusal;

    // An empty text means success. After a failure, the existence of the binary tells whether it
    // could not be read or was never there.
    const auto failure = Scan(project);
    if (failure.empty())
        return WriteFiles();
    const auto& binary = FBuild.Metadata.OutputFile;
    if (FileExists(binary))
        return Refuse(goScanFailure, Format(LogLines::TheLibrariesOfCouldNot.English, binary, failure));
    return Refuse(goScanFailure, Format(LogLines::TheBinaryDoesNotExist.English, binary));
}

void TProject::LoadSettings(const std::string& AConfig)
{
    FBuild.Settings = LoadSBOMSettingsFromDproj(FProject);
    FBuild.SBOMEnabled = FBuild.Settings.EnabledFor(AConfig);

    auto& completeness = FBuild.Settings.DependencyCompleteness;
    if (IsDependencyCompletenessValue(completeness))
        return;
    // The invalid value is kept for the message and the default of fresh settings takes its place.
    // Through the reference, the message also names the value now in force.
    const auto given = std::exchange(completeness, TSBOMGenerationSettings().DependencyCompleteness);
    LOG.Log(Format(LogLines::DependencyCompletenessIsNotOne.English, given,
                   fmt::format("{}", fmt::join(DependencyCompletenessValues, ", ")), completeness),
            llWarning);
}

void TProject::PlaceSBOM(const std::string& AOutputDir)
{
    // A folder from the settings wins over the output folder. For Demo.dproj the file name is
    // "Demo" followed by SbomExtension.
    auto folder = FBuild.Settings.SbomFolder(FBuild.ProjectFile);
    if (folder.empty())
        folder = AOutputDir;
    FBuild.SBOMFile = ResolvePathCase(CombinePath(folder, ExtractFileStem(FBuild.ProjectFile).append(SbomExtension)));
}

void TProject::LocateOutput(const TProjectContext& AProject)
{
    const auto folder = TPathResolver::GetOutputPath(AProject);
    const auto output = TPathResolver::GetProjectOutputInfo(AProject);
    PlaceSBOM(folder);
    FBuild.IsProgram = output.IsProgram();
    FBuild.Modules.SearchPaths = TPathResolver::GetAllSearchPaths(AProject);

    const auto binary = ResolvePathCase(CombinePath(folder, output.OutputFileName()));
    // Replaces the metadata as a whole, so the time stamp can only be set afterwards.
    FBuild.Metadata = ReadProductMetadata({AProject, binary}, FBuild.Settings);
    FBuild.Metadata.Timestamp = UtcTimestamp();

    // Some linkers name the map after the project, whatever prefix and suffix the binary has.
    FBuild.MapFile = ResolvePathCase(CombinePath(folder, output.MapFileName()));
    // Tries the project's own name second. If that fails too, the first path stays, and the
    // message about the missing map names the place where it was expected.
    if (!FileExists(FBuild.MapFile))
        FBuild.MapFile =
            LocateFile(CombinePath(folder, ExtractFileStem(AProject.File()) + ".map")).value_or(FBuild.MapFile);
    LOG.Log(Format(LogLines::MapFile.English, FBuild.MapFile));
}

std::optional<TGenerationOutcome> TProject::CheckMapFile(const std::string& APlatform) const
{
    if (!FileExists(FBuild.MapFile)) {
        const auto& hint = IsLinuxPlatform(APlatform) ? LogLines::MapHintLinux : LogLines::MapHintWindows;
        return Refuse(goMapMissing, Format(LogLines::NoMAPFileWithoutIt.English, FBuild.MapFile, hint.English));
    }
    // An empty text means that map and binary belong together. An outdated map would describe
    // units of another build, so the run stops here.
    if (const auto mismatch = MapBinaryMismatch(FBuild.MapFile, FBuild.Metadata.OutputFile); !mismatch.empty())
        return Refuse(goMapStale, Format(LogLines::MapStale.English, mismatch));
    return std::nullopt;
}

std::optional<TGenerationOutcome> TProject::ReadMapFile()
{
    // Set before LoadFromMap, and for Delphi only.
    if (FBuild.Kind == pkDelphi)
        FBuild.Modules.ProjectSource = TPathResolver::GetMainSourceFile(FProject);
    FBuild.Modules.LoadFromMap(FBuild.MapFile, FBuild.Kind);
    // Every program links at least its runtime, so an empty list means that the file is no map of this build.
    if (!FBuild.Modules.Modules.empty())
        return std::nullopt;
    return Refuse(goMapUnreadable, Format(LogLines::NoLinkedUnitCouldBe.English, FBuild.MapFile));
}

std::string TProject::Scan(const TProjectContext& AProject)
{
    // One index serves the package scan, the import scan and the gaps, so all three see the same
    // virtual SBOMs.
    const TVirtualSBOMIndex virtualSboms(GetVirtualSBOMDir());
    FBuild.Packages.Scan(FBuild.Modules, {ExtractFileDir(AProject.File()), FBuild.Kind, FBuild.SBOMFile}, virtualSboms);
    LOG.Log(Format(LogLines::PackageListRebuiltPackages.English, FBuild.Packages.Packages().size()));
    if (FBuild.Kind == pkDelphi)
        FBuild.Packages.AnalyseUses(FBuild.Modules, TPathResolver::GetUnitScopeNames(AProject));

    const auto& binary = FBuild.Metadata.OutputFile;
    auto imports = ScanBinaryImports(binary, ExtractFileDir(binary), AProject.Platform(), virtualSboms);
    FBuild.Libraries = std::move(imports.Libraries);
    // Needs both packages and libraries in FBuild. It also runs when the import scan failed; the
    // failure is handed back only after that.
    CollectGenerationGaps(FBuild, virtualSboms, FGaps);
    return imports.Failure;
}

// With the SBOM switched off, each refusal becomes goDisabled and logs nothing. Otherwise the
// reason is logged as an error and the given outcome is passed through.
TGenerationOutcome TProject::Refuse(TGenerationOutcome AOutcome, const std::string& AReason) const
{
    // Nobody is waiting for an SBOM, so its absence is no error.
    if (!FBuild.SBOMEnabled)
        return goDisabled;
    LOG.Log(Format(LogLines::SBOMNOTWrittenAnExisting.English, AReason), llError);
    return AOutcome;
}

TGenerationOutcome TProject::WriteFiles()
{
    // The SBOM goes first, and if it fails the data file is not touched, so the two do not drift
    // apart. With the SBOM switched off the data file is still saved, but VEX and report are left
    // out.
    if (FBuild.SBOMEnabled && !WriteSBOM()) {
        LOG.Log(LogLines::DataFileNOTUpdatedThe.English, llWarning);
        return goWriteFailed;
    }
    SaveDataFile(FBuild);
    if (!FBuild.SBOMEnabled)
        return goDisabled;
    // Takes the time stamp of the build, the same that went into the document.
    WriteVex(FBuild.ProjectFile, FBuild.SBOMFile, FBuild.Metadata.Timestamp, FGaps);
    GenerateReport();
    return goSBOMWritten;
}

bool TProject::WriteSBOM()
{
    try {
        // The text is complete before WriteFileAtomic is called. An exception while building it
        // therefore ends in the catch below with the former file unchanged.
        WriteFileAtomic(FBuild.SBOMFile, BuildSBOMJson(FBuild, FGaps));
    } catch (const std::exception& error) {
        LOG.Log(Format(LogLines::SBOMNOTWritten.English, error.what()), llError);
        return false;
    }
    LOG.Log(Format(LogLines::SBOMWritten.English, FBuild.SBOMFile));
    return true;
}

// The writer may be empty, and then no report is made. An exception from it is only logged: the
// SBOM is already on disk, and the outcome stays goSBOMWritten.
void TProject::GenerateReport() const
{
    try {
        if (FWriteReport)
            FWriteReport(FBuild.SBOMFile, FBuild.DataFile(),
                         std::string(ProfileKeyword(FBuild.Settings.BsiProfile ? spBSI : spCycloneDX)));
    } catch (const std::exception& error) {
        LOG.Log(Format(LogLines::SBOMReportFailed.English, error.what()), llError);
    }
}

} // namespace Kelm::Sbom
