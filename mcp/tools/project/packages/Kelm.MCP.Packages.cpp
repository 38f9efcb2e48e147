#include "mcp/tools/project/packages/Kelm.MCP.Packages.h"

#include "platform/os/Path.h"
#include "platform/runtime/Text.h"

namespace Kelm::Mcp {

namespace {

std::string WithoutPackageExtension(std::string_view AName)
{
    const auto extension = ExtractFileExt(AName);
    return MatchText(extension, {".bpl", ".so"}) ? std::string(AName.substr(0, AName.size() - extension.size()))
                                                 : std::string(AName);
}

bool Matches(const IOTAPackageInfo& AInfo, std::string_view APackage)
{
    const auto file = AInfo.GetFileName();
    const auto name = AInfo.GetName();
    const auto givenFile = ExtractFileName(APackage);
    const auto givenStem = WithoutPackageExtension(givenFile);
    return SameText(file, APackage) || SameText(ExtractFileName(file), givenFile) || SameText(name, APackage) ||
           SameText(name, givenFile) || SameText(WithoutPackageExtension(ExtractFileName(file)), givenStem) ||
           SameText(WithoutPackageExtension(name), givenStem);
}

} // namespace

TRef<IOTAPackageInfo> FindInstalledPackage(const IOTAPackageServices210& AServices, std::string_view APackage)
{
    for (int i = 0; i < AServices.GetPackageCount(); ++i)
        if (const auto info = AServices.GetPackageInfo(i); info && Matches(*info, APackage))
            return info;
    return nullptr;
}

} // namespace Kelm::Mcp
