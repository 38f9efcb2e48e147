/*
 * Writes a package out in three forms: ToJson gives a flat record of its main fields, ToComponent
 * a CycloneDX component for a larger document, and CreatePackageSBOM an SBOM file of its own on
 * disk. All three take the identity from Purl, so they agree on it. The first two only build
 * values in memory; the third touches the disk and leaves an existing file alone.
 */
#include "sbom/engine/detection/packages/Packages.h"

#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/JsonMembers.h"
#include "sbom/engine/document/KelmSBom.Properties.h"
#include "sbom/engine/document/Tools.global.FileNames.h"
#include "sbom/engine/environment/Tools.global.DataFolder.h"
#include "sbom/engine/licenses/KelmSBom.Licenses.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"
#include "sbom/engine/newfile/OptionalMembers.h"
#include "sbom/engine/newfile/Tools.NewFile.h"

#include <algorithm>

namespace Kelm::Sbom {
namespace {

/// A package names itself, so its name may be "../x" or "@scope/x".
std::string VirtualSbomFileFor(std::string AName)
{
    std::ranges::replace_if(
        AName,
        [](char c) {
            // Each character is tested between two letters, so that a dot is judged as a character
            // and not as the special name "." or "..". Whatever may not stand in a file name, such
            // as a slash, becomes "_", which keeps the file in the virtual SBOM folder.
            return !IsPlainFileName(std::string{'x', c, 'x'});
        },
        '_');
    return CombinePath(GetVirtualSBOMDir(), AName.append(SbomExtension));
}

} // namespace

TJson TPackage::ToJson() const
{
    // The two enums are written as bare numbers, so reordering their values changes the meaning of
    // the output. Empty texts are written too; only the external references are left out when
    // there are none.
    auto json = TJson::Object({{"basePath", BasePath},
                               {"packageType", static_cast<int>(PackageType)},
                               {"sbomStatus", static_cast<int>(SBOMStatus)},
                               {"packageName", PackageName},
                               {"version", Version},
                               {"kind", Kind},
                               {"description", Description},
                               {"copyright", Copyright},
                               {"namespace", Namespace},
                               {"license", License},
                               {"publisher", Publisher},
                               {"purl", Purl()}});
    AddEntity(json, "supplier", Supplier);
    if (!ExternalRefs.empty())
        json.Add("externalRefs", ExternalRefsToJson(ExternalRefs));
    return json;
}

TJson TPackage::ToComponent(bool ABsiProfile) const
{
    auto component = TJson::Object({{"type", "library"}, {"bom-ref", BomRef()}});
    AddUnlessEmpty(component, "group", Group);
    component.Add("name", PackageName);
    AddUnlessEmpty(component, "version", Version);
    AddUnlessEmpty(component, "description", Description);
    component.Add("purl", Purl());
    AddUnlessEmpty(component, "cpe", Cpe);
    AddUnlessEmpty(component, "copyright", Copyright);
    // An array read from an SBOM is passed on as it stands, with all its entries. Only without one
    // is the entry built from the single name and its declared flag.
    if (Licenses.IsNull())
        AddLicenses(component, License, LicenseDeclared);
    else
        component.Add("licenses", Licenses);
    AddUnlessEmpty(component, "publisher", Publisher);
    AddEntity(component, "manufacturer", Manufacturer);
    AddEntity(component, "supplier", Supplier);
    AddExternalRefs(component, ExternalRefs);
    if (!ForeignProperties.empty())
        component.Add("properties", TJson::ArrayOf(ForeignProperties));

    // Only a package with its own SBOM, not itself a third-party analysis, goes unmarked. A
    // package described by a virtual SBOM gets the mark too.
    if (SBOMStatus != ssHasSBOM || SBOMIsThirdPartyAnalysis)
        MarkThirdPartyAnalysis(component);
    if (VersionFromDirName)
        MarkVersionFromDirName(component);
    if (ABsiProfile)
        ApplyComponentFacts(component, {.EffectiveLicense = Licenses.IsNull() ? License : CommonLicenseOf(Licenses)});
    return component;
}

std::optional<std::string> TPackage::CreatePackageSBOM(bool AVirtual) const
{
    // Only a file beside the package needs its folder; a virtual SBOM is named after the package
    // and can do without.
    if (!AVirtual && BasePath.empty())
        return std::nullopt;
    TSBOMNewFile file(AVirtual ? VirtualSbomFileFor(PackageName) : BasePath);
    file.Component = {.ComponentType = "library",
                      .Name = PackageName,
                      .Version = Version,
                      .Description = Description,
                      .Group = Namespace,
                      .License = License,
                      .LicenseDeclared = LicenseDeclared,
                      .Publisher = Publisher,
                      .Supplier = Supplier,
                      .Copyright = Copyright,
                      .Purl = Purl()};
    file.ExternalRefs = ExternalRefs;
    // An existing SBOM is not overwritten. Its path is returned as for a new one, so a result
    // tells that the file is there, not that this call wrote it. Only a failed save, or the
    // missing folder above, gives nothing.
    if (FileExists(file.FilePath())) {
        LOG.Log(Format(LogLines::NewFileSBOMExistsAndIs.English, file.FilePath()));
        return file.FilePath();
    }
    return file.Save() ? std::optional(file.FilePath()) : std::nullopt;
}

} // namespace Kelm::Sbom
