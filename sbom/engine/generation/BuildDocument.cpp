/*
 * Turns a scanned build into the text of its CycloneDX document. BuildSBOMJson grows one JSON tree
 * in stages: metadata with the product as main component, the scanned packages and libraries, the
 * foreign SBOMs, and last the passes that complete, sort and strip the whole tree. Later stages
 * look up members that earlier ones added, so the order is fixed. Bom-refs tie the parts together:
 * the product goes by its purl in the dependency graph and a library by its DLLName, and each must
 * be spelled the same wherever it is used.
 */
#include "sbom/engine/generation/BuildDocument.h"

#include "platform/os/Path.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/JsonMembers.h"
#include "sbom/engine/document/KelmSBom.Document.h"
#include "sbom/engine/document/KelmSBom.Properties.h"
#include "sbom/engine/document/Tools.global.Files.h"
#include "sbom/engine/document/Tools.global.Order.h"
#include "sbom/engine/document/Tools.global.Purls.h"
#include "sbom/engine/document/Tools.global.Urls.h"
#include "sbom/engine/generation/FileHashes.h"
#include "sbom/engine/generation/ForeignSboms.h"
#include "sbom/engine/generation/GenerationGaps.h"
#include "sbom/engine/generation/ScannedBuild.h"
#include "sbom/engine/generation/Tools.SBOMMerge.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"
#include "sbom/engine/newfile/OptionalMembers.h"
#include "sbom/engine/newfile/Tools.NewFile.h"
#include "sbom/engine/project/SecurityContact.h"

namespace Kelm::Sbom {
namespace {

// The addresses come as one text separated by semicolons: "x; y" gives the two entries x and y.
TSBOMSupplier EntityOf(const std::string& AName, std::string_view AURLs, std::string_view AContacts)
{
    return {AName, SplitTrimmed(AURLs, ";"), ParseContacts(AContacts)};
}

// Only the name has a fallback, the company name of the product. Addresses and contacts come from
// the settings alone, so a supplier may consist of just a name.
TSBOMSupplier SupplierOf(const TScannedBuild& ABuild)
{
    const auto& settings = ABuild.Settings;
    return EntityOf(settings.SupplierName.empty() ? ABuild.Metadata.CompanyName : settings.SupplierName,
                    settings.SupplierURLs, settings.SupplierContacts);
}

// The security contacts come first, followed by the references that the settings list freely.
std::vector<TSBOMExternalRef> ExternalRefsOf(const TSBOMGenerationSettings& ASettings)
{
    auto refs = SecurityExternalRefs({ASettings.SecurityEmail, ASettings.SecurityUrl, ASettings.SecurityTxt});
    std::ranges::move(ParseExternalRefs(ASettings.ExternalRefs), std::back_inserter(refs));
    return refs;
}

/// A file time that stands in for the version stays out, so that the purl survives a rebuild.
std::string ProductPurl(const TScannedBuild& ABuild)
{
    const auto& settings = ABuild.Settings;
    // An ecosystem from the settings is put in lower case, so "NuGet" becomes "nuget"; without one
    // the type is "delphi". The version is the bare ProjectVersion, which may be empty.
    return BuildPurl(settings.Ecosystem.empty() ? "delphi" : LowerCase(settings.Ecosystem), settings.Namespace,
                     ABuild.Metadata.ProjectName, ABuild.Metadata.ProjectVersion);
}

TJson MainComponent(const TScannedBuild& ABuild)
{
    const auto& settings = ABuild.Settings;
    const auto& product = ABuild.Metadata;
    // Without a product version the time of the output file serves as text. UsedFileTime remembers
    // this, so that the finished component can be marked below.
    const auto version = TextOrFileTime(product.ProjectVersion, product.OutputFile);
    auto component = TSBOMMainComponent{.ComponentType = ABuild.IsProgram ? "application" : "library",
                                        .Name = product.ProjectName,
                                        .Version = version.Text,
                                        .Description = settings.Description,
                                        .Group = settings.Namespace,
                                        .License = settings.License,
                                        .Publisher = settings.Publisher,
                                        .Supplier = SupplierOf(ABuild),
                                        .Copyright = product.Copyright,
                                        .Purl = ProductPurl(ABuild)}
                         .ToJson();

    // Hashed once and used twice, for the component itself and for its distribution reference.
    const auto hashes = ComputeFileHashes(product.OutputFile);
    AddHashes(component, hashes);
    if (settings.BsiProfile) {
        // The run has read the binary as a program or library, whatever its name says: on Linux it has no extension.
        auto facts = ExecutableFileFacts(product.OutputFile);
        facts.EffectiveLicense = settings.License;
        ApplyComponentFacts(component, facts);
    }
    // The references from the settings go in first. AddDistributionReference looks for an entry of
    // the type "distribution" and adds its own only if it finds none, so the other order could
    // leave two.
    AddExternalRefs(component, ExternalRefsOf(settings));
    AddDistributionReference(component, ExtractFileName(product.OutputFile), hashes);
    if (version.UsedFileTime)
        MarkVersionFromFileTime(component);
    return component;
}

void CompleteMetadata(TJson& AMetadata, const TScannedBuild& ABuild)
{
    const auto& settings = ABuild.Settings;
    const auto author = EntityOf(settings.ManufacturerName, settings.ManufacturerURLs, settings.ManufacturerContacts);
    // A missing author costs a warning, not the run.
    if (author.IsEmpty())
        LOG.Log(LogLines::MetadataManufacturerSBOMAuthorNTIA.English, llWarning);
    AddEntity(AMetadata, "manufacturer", author);
    AddEntity(AMetadata, "supplier", SupplierOf(ABuild));
    AMetadata.Add("component", MainComponent(ABuild));
    // What built the program may be another compiler than the IDE's own, and on a build agent no IDE is installed.
    const auto compiler = CompilerOf(ABuild.Metadata.OutputFile);
    // Relies on the metadata holding tools.components already, since the results of both Find
    // calls are used directly.
    if (compiler)
        AddCompilerTool(*AMetadata.Find("tools")->Find("components"), *compiler);
    AddPropertyOnce(EnsurePropertiesArray(AMetadata), PropertyFramework, FrameworkName(compiler));
}

// The bom-ref is the DLLName even where the package name serves as the display name.
// AddScannedComponents reserves the same string and lists it under dependsOn, so a change here
// must be made there too.
TJson LibraryComponent(const TDLLInfo& ALibrary, bool ABsiProfile)
{
    auto component = TJson::Object({{"type", "library"},
                                    {"bom-ref", ALibrary.DLLName},
                                    {"name", ALibrary.PackageName.empty() ? ALibrary.DLLName : ALibrary.PackageName}});
    const auto version = TextOrFileTime(ALibrary.FileVersion, ALibrary.FilePath);
    AddUnlessEmpty(component, "version", version.Text);
    AddUnlessEmpty(component, "publisher", ALibrary.CompanyName);
    AddEntity(component, "manufacturer", {ALibrary.CompanyName});
    AddUnlessEmpty(component, "copyright", ALibrary.Copyright);

    // A library that was not found on disk gives empty hashes, and the next two calls then add
    // nothing.
    const auto hashes = ComputeFileHashes(ALibrary.FilePath);
    AddHashes(component, hashes);
    AddDistributionReference(component, ALibrary.DLLName, hashes);
    // The facts are drawn from the file name alone, while MainComponent has them stated for a file
    // known to be executable.
    if (ABsiProfile)
        ApplyComponentFacts(component, ComponentFactsFromFileName(ALibrary.DLLName));
    if (version.UsedFileTime)
        MarkVersionFromFileTime(component);
    MarkThirdPartyAnalysis(component);
    return component;
}

/// Adds what the scan found: the packages, the libraries and the dependencies among them.
void AddScannedComponents(TJson& ADocument, TScannedBuild& ABuild)
{
    const auto& settings = ABuild.Settings;
    const auto libraries = ABuild.LibraryComponents();
    // The modules are handed over only if the settings ask for evidence; otherwise the pointer is
    // null.
    TPackageList::TComponentOptions options{
        settings.BsiProfile, settings.IncludeEvidence ? &ABuild.Modules : nullptr, {ProductPurl(ABuild)}};
    // Libraries have their DLLName as a fixed bom-ref, so these names are reserved before the
    // packages settle theirs. Otherwise a package could end up with the ref of a library.
    for (const auto* library : libraries)
        options.ReservedRefs.push_back(library->DLLName);

    auto components = TJson::Array();
    // Has to run before MainDependencyRefs and AddPackageDependencies: the reserved names are
    // passed only here, and the graph must be built from the settled refs.
    ABuild.Packages.SBOMJsonAddComponents(components, options);
    auto direct = TJson::ArrayOf(ABuild.Packages.MainDependencyRefs());
    for (const auto* library : libraries) {
        components.Append(LibraryComponent(*library, settings.BsiProfile));
        direct.Append(library->DLLName);
    }
    // The product depends directly on its main packages and on each library component. With the
    // refs p1 and p2 and the library c.dll, dependsOn becomes p1, p2, c.dll.
    auto dependencies = TJson::Array({TJson::Object({{"ref", ProductPurl(ABuild)}, {"dependsOn", direct}})});
    ABuild.Packages.AddPackageDependencies(dependencies);
    ADocument.Add("components", std::move(components));
    ADocument.Add("dependencies", std::move(dependencies));
}

void CheckForComponents(const TJson& ADocument, const TScannedBuild& ABuild, TGenerationGaps& AGaps)
{
    // Called after the foreign SBOMs are in, so an embedded module counts as a component too. An
    // empty list gives a warning and a gap, but the document is still returned.
    if (ADocument["components"].Count() > 0)
        return;
    LOG.Log(Format(LogLines::TheSBOMListsNoComponents.English, ABuild.MapFile), llWarning);
    AGaps.AddGap(GapNoComponents, ExtractFileName(ABuild.Metadata.OutputFile),
                 "the SBOM lists no components; check the MAP file " + ABuild.MapFile);
}

} // namespace

std::string BuildSBOMJson(TScannedBuild& ABuild, TGenerationGaps& AGaps)
{
    auto document = NewCycloneDxRoot(ABuild.Metadata.Timestamp, "build");
    CompleteMetadata(*document.Find("metadata"), ABuild);
    AddScannedComponents(document, ABuild);
    AddForeignSboms(document, ABuild, AGaps);
    CheckForComponents(document, ABuild, AGaps);

    // Comes after the merge, so that components from foreign SBOMs are covered as well.
    if (ABuild.Settings.BsiProfile)
        if (const int derived = AddEffectiveLicences(*document.Find("components")); derived > 0)
            LOG.Log(Format(LogLines::BSIEffectiveLicenceDerivedFromThe.English, derived));

    const auto& completeness = ABuild.Settings.DependencyCompleteness;
    // The check only logs what speaks against the claim; the value goes into the graph unchanged.
    if (completeness == "complete")
        CheckDependencyCompleteness(ABuild);
    CompleteDependencyGraph(document, completeness, completeness);
    // Sorting and stripping work on the finished tree. Anything added after them would stand
    // unsorted and keep its address as it was.
    SortCycloneDxDocument(document);
    StripAndLogUrls(document, "SBOM: ");
    return FormatJson(document);
}

} // namespace Kelm::Sbom
