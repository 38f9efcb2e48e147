#include "sbom/engine/generation/ProductMetadata.h"

#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/pascal/KeyLists.h"
#include "sbom/engine/detection/paths/Tools.PathResolver.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"
#include "sbom/engine/version/FileVersionInfo.h"

#include <map>

namespace Kelm::Sbom {
namespace {

void TakeStrings(TSBOMMetadata& AMetadata, const TFileVersionInfo& AVersion)
{
    if (const auto& name = AVersion.ProductName.empty() ? AVersion.FileDescription : AVersion.ProductName;
        !name.empty())
        AMetadata.ProjectName = name;
    AMetadata.CompanyName = AVersion.CompanyName;
    AMetadata.Copyright = AVersion.LegalCopyright;
}

/// "Key=value;Key=value" holds what the string table of the resource would.
TFileVersionInfo ParseVersionKeys(std::string_view AKeys)
{
    std::map<std::string, std::string, TTextLess> values;
    for (const auto& [key, value] : Pascal::KeyListPairs(AKeys, ";\r\n"))
        values.emplace(key, Trim(value));
    return {.FileVersion = values["FileVersion"],
            .ProductName = values["ProductName"],
            .FileDescription = values["FileDescription"],
            .CompanyName = values["CompanyName"],
            .LegalCopyright = values["LegalCopyright"]};
}

void ReadDprojVersionInfo(TSBOMMetadata& AMetadata, const TBuiltProduct& AProduct)
{
    const auto& project = AProduct.Project;
    const auto& platform = project.Platform();
    const auto& config = project.Config();
    // The keys count only if the project includes version information for this configuration and
    // platform. Otherwise the name stays the file stem and the version stays empty.
    const auto included = TPathResolver::ReadEffectiveProperty(project, "VerInfo_IncludeVerInfo");
    if (!included || !SameText(included->Value, "true"))
        return LOG.Log(Format(LogLines::VersionInfoTheDprojIncludesNo.English, config, platform), llWarning);
    const auto keys = TPathResolver::ReadEffectiveProperty(project, "VerInfo_Keys");
    if (!keys || keys->Value.empty())
        return LOG.Log(Format(LogLines::VersionInfoTheDprojHasNo.English, config, platform), llWarning);

    // Macros are expanded in the whole text before it is split into pairs, so each value is final
    // when it is read.
    const auto version = ParseVersionKeys(TPathResolver::ExpandMacros(
        keys->Value,
        {platform, config, ExtractFileDir(project.File()), {{"MSBuildProjectName", ExtractFileStem(project.File())}}}));
    AMetadata.ProjectVersion = version.FileVersion;
    TakeStrings(AMetadata, version);
    LOG.Log(Format(LogLines::VersionInfoVFromVerInfoKeys.English, AMetadata.ProjectName, AMetadata.ProjectVersion,
                   keys->Source));
}

void ReadVersionInfo(TSBOMMetadata& AMetadata, const TBuiltProduct& AProduct)
{
    if (!FileExists(AProduct.Binary))
        return LOG.Log(Format(LogLines::VersionInfoFileNotFound.English, AProduct.Binary), llWarning);

    const auto version = TFileVersionInfo::Read(AProduct.Binary);
    switch (version.State) {
    // The only state that falls back to the project file. A resource that exists but cannot be
    // read does not, and leaves the metadata as it was.
    case fvNoResource:
        LOG.Log(Format(LogLines::VersionInfoNoVersionResourceIn.English, AProduct.Binary));
        ReadDprojVersionInfo(AMetadata, AProduct);
        break;
    case fvUnreadable:
        LOG.Log(LogLines::VersionInfoGetFileVersionInfoFailed.English, llError);
        break;
    case fvNoStrings:
        AMetadata.ProjectVersion = version.FixedVersion;
        LOG.Log(LogLines::VersionInfoNoTranslationTable.English, llWarning);
        break;
    case fvComplete:
        AMetadata.ProjectVersion = version.FixedVersion;
        TakeStrings(AMetadata, version);
        LOG.Log(Format(LogLines::VersionInfoV.English, AMetadata.ProjectName, AMetadata.ProjectVersion));
        break;
    }
}

} // namespace

TSBOMMetadata ReadProductMetadata(const TBuiltProduct& AProduct, const TSBOMGenerationSettings& ASettings)
{
    TSBOMMetadata metadata{.ProjectName = ExtractFileStem(AProduct.Project.File()), .OutputFile = AProduct.Binary};
    ReadVersionInfo(metadata, AProduct);
    // An empty name in the settings is ignored, as the product needs one. The other three are
    // taken even when empty: with VersionFromFileInfo off and no version given, the version
    // becomes empty, and the document then shows the file time instead.
    if (!ASettings.NameFromFileInfo && !ASettings.ProjectName.empty())
        metadata.ProjectName = ASettings.ProjectName;
    if (!ASettings.VersionFromFileInfo)
        metadata.ProjectVersion = ASettings.ProjectVersion;
    if (!ASettings.CopyrightFromFileInfo)
        metadata.Copyright = ASettings.Copyright;
    if (!ASettings.CompanyFromFileInfo)
        metadata.CompanyName = ASettings.CompanyName;
    return metadata;
}

} // namespace Kelm::Sbom
