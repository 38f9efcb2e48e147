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

bool IsSupportedPlatform(std::string_view APlatform)
{
    return MatchText(APlatform, {"Win32", "Win64", "Win64x", "Linux64"});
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
