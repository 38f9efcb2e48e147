#include "sbom/engine/environment/Tools.global.Identity.h"

#include "platform/os/Module.h"
#include "platform/os/Path.h"
#include "platform/os/VersionResource.h"
#include "platform/runtime/Text.h"
#include "sbom/engine/environment/Tools.global.IdePaths.h"

namespace Kelm::Sbom {

namespace {

TJson ToolEntry(std::string_view AName, std::string_view APublisher)
{
    return TJson::Object({{"type", "application"}, {"name", AName}, {"publisher", APublisher}});
}

} // namespace

bool IsCppProject(std::string_view AProjectFile)
{
    return HasExtension(AProjectFile, ".cbproj");
}

std::string ProductNameOf(TProjectKind AKind)
{
    return AKind == pkCpp ? "C++Builder" : "Delphi";
}

std::optional<std::string> FindSupportedPlatform(std::string_view APlatform)
{
    for (const auto platform : SupportedPlatforms)
        if (SameText(platform, APlatform))
            return std::string(platform);
    return std::nullopt;
}

bool IsSupportedPlatform(std::string_view APlatform)
{
    return FindSupportedPlatform(APlatform).has_value();
}

std::string GetEngineFileVersion()
{
    return ReadVersionResource(OwnModulePath()).FileVersionText();
}

std::string IdeToolName()
{
    return GetBDSRoot().empty() ? "Delphi" : "Delphi " + GetBDSVersion();
}

void AddGeneratorTool(TJson& ATools)
{
    auto tool = ToolEntry("KELM SBOM Generator", "Quarnel Systems");
    if (const auto version = GetEngineFileVersion(); !version.empty())
        tool.Add("version", version);
    ATools.Append(std::move(tool));
}

void AddIdeTool(TJson& ATools)
{
    ATools.Append(ToolEntry(IdeToolName(), "Embarcadero Technologies"));
}

} // namespace Kelm::Sbom
