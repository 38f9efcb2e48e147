/*
 * Creates a new CycloneDX JSON document for one main component and writes it to disk. The
 * constructor splits the given path into directory, base name and extension, and FilePath joins
 * them again. Save refuses an empty directory, then has BuildRoot assemble the document from the
 * shared skeleton, the component and the suppliers. Failures it catches are logged and returned as
 * false.
 */
#include "sbom/engine/newfile/Tools.NewFile.h"

#include "platform/os/FileWrite.h"
#include "platform/os/Path.h"
#include "platform/runtime/JsonMembers.h"
#include "sbom/engine/document/KelmSBom.Document.h"
#include "sbom/engine/document/Tools.global.FileNames.h"
#include "sbom/engine/document/Tools.global.Files.h"
#include "sbom/engine/environment/Tools.global.Identity.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"
#include "sbom/engine/newfile/OptionalMembers.h"

namespace Kelm::Sbom {

TJson NewCycloneDxRoot(std::string_view ATimestamp, std::string_view ALifecyclePhase)
{
    auto tools = TJson::Array();
    AddGeneratorTool(tools);
    AddIdeTool(tools);
    const auto metadata = TJson::Object({{"timestamp", ATimestamp},
                                         {"lifecycles", TJson::Array({TJson::Object({{"phase", ALifecyclePhase}})})},
                                         {"tools", TJson::Object({{"components", tools}})}});
    return TJson::Object({{"bomFormat", "CycloneDX"},
                          {"specVersion", "1.7"},
                          {"version", 1},
                          {"serialNumber", NewSerialNumber()},
                          {"metadata", metadata}});
}

TJson TSBOMMainComponent::ToJson() const
{
    auto component = TJson::Object({{"type", ComponentType}, {"name", Name}});
    AddUnlessEmpty(component, "version", Version);
    AddUnlessEmpty(component, "description", Description);
    AddUnlessEmpty(component, "group", Group);
    AddLicenses(component, License, LicenseDeclared);
    AddUnlessEmpty(component, "publisher", Publisher);
    // An unset Manufacturer falls back to Supplier. One that is set but empty does not, and the
    // member is then left out.
    AddEntity(component, "manufacturer", Manufacturer.value_or(Supplier));
    AddEntity(component, "supplier", Supplier);
    AddUnlessEmpty(component, "copyright", Copyright);
    // The purl doubles as the component's bom-ref, so without one both members are missing.
    AddUnlessEmpty(component, "bom-ref", Purl);
    AddUnlessEmpty(component, "purl", Purl);
    return component;
}

TSBOMNewFile::TSBOMNewFile(std::string_view APath)
{
    const bool isFile = HasExtension(APath, SbomExtension);
    // A path without the SBOM extension is taken as a directory, and the file is named after it:
    // out/app/ gives directory out/app and base name app. The trailing delimiter goes first
    // because the name is read from the last path part.
    Directory = isFile ? ExtractFileDir(APath) : ExcludeTrailingPathDelimiter(APath);
    FileName = isFile ? SbomBaseName(APath) : ExtractFileName(Directory);
    // The file chosen is the file written: another one beside it that differs only in case stays untouched.
    Extension = isFile ? std::string(APath.substr(APath.size() - SbomExtension.size())) : std::string(SbomExtension);
}

std::string TSBOMNewFile::FilePath() const
{
    return CombinePath(Directory, FileName + Extension);
}

TJson TSBOMNewFile::BuildRoot() const
{
    auto component = Component.ToJson();
    // ToJson writes the name even when it is empty, hence Set here instead of Add.
    if (Component.Name.empty())
        component.Set("name", FileName);
    AddExternalRefs(component, ExternalRefs);

    auto root = NewCycloneDxRoot(UtcTimestamp(), "post-build");
    // NewCycloneDxRoot puts metadata in every root, so the result of Find is dereferenced
    // unchecked.
    auto& metadata = *root.Find("metadata");
    AddEntity(metadata, "manufacturer", Manufacturer);
    AddEntity(metadata, "supplier", Component.Supplier);
    metadata.Add("component", std::move(component));
    root.Add("components", TJson::Array());
    root.Add("dependencies", TJson::Array());
    return root;
}

bool TSBOMNewFile::Save() const
{
    // A bare file name with the extension has no directory part and ends here.
    if (Directory.empty()) {
        LOG.Log(LogLines::NewFileNoDirectorySpecified.English, llError);
        return false;
    }
    ForceDirectories(Directory);
    try {
        // BuildRoot runs inside the try, so a std::exception thrown while building is reported
        // like a failed write.
        WriteJsonFileAtomic(FilePath(), BuildRoot());
    } catch (const std::exception& error) {
        LOG.Log(Format(LogLines::NewFileErrorWritingFile.English, error.what()), llError);
        return false;
    }
    LOG.Log(Format(LogLines::NewFileSBOMCreated.English, FilePath()));
    return true;
}

} // namespace Kelm::Sbom
