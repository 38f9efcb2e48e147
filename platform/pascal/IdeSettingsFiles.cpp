#include "platform/pascal/IdeSettingsFiles.h"

#include "platform/os/Environment.h"
#include "platform/os/Path.h"

#include <fmt/format.h>

namespace Kelm::Pascal {

std::string IdeVersionOfEnvironment()
{
    return ExtractFileName(ExcludeTrailingPathDelimiter(GetEnvironmentVariable("BDS")));
}

std::string IdeSettingsFolder(std::string_view AVersion)
{
    return CombinePath(AppDataFolder(), "Embarcadero/BDS", AVersion);
}

TUserMacros UserMacrosOf(const TXmlDocument& AEnvironment)
{
    TUserMacros macros;
    for (const auto& group : AEnvironment.Root().Children("PropertyGroup"))
        for (const auto& macro : group.Children())
            if (auto value = macro.Text(); !value.empty())
                macros[macro.Name()] = std::move(value);
    return macros;
}

std::string EnvOptionsSetting(const TXmlDocument& AEnvOptions, std::string_view APlatform, std::string_view AName)
{
    const auto quoted = fmt::format("'{}'", APlatform);
    for (const auto& group : AEnvOptions.Root().Children("PropertyGroup"))
        if (Contains(group.Attribute("Condition"), quoted))
            if (const auto setting = group.Child(AName))
                return setting.Text();
    return {};
}

} // namespace Kelm::Pascal
