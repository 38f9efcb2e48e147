/*
 * Finds the folder of the IDE's settings from the environment and picks macros and platform
 * settings out of parsed property groups.
 */
#include "platform/pascal/IdeSettingsFiles.h"

#include "platform/os/Environment.h"
#include "platform/os/Path.h"

#include <fmt/format.h>

namespace Kelm::Pascal {

std::string IdeVersionOfEnvironment()
{
    // The trailing delimiter goes first, as the file name behind it would be empty.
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

bool IsGroupOfPlatform(const TXmlElement& AGroup, std::string_view APlatform)
{
    // The quotes are part of the search, so a platform whose name merely begins another's does not
    // match.
    return Contains(AGroup.Attribute("Condition"), fmt::format("'{}'", APlatform));
}

std::string PlatformCondition(std::string_view APlatform)
{
    return fmt::format("'$(Platform)'=='{}'", APlatform);
}

std::string EnvOptionsSetting(const TXmlDocument& AEnvOptions, std::string_view APlatform, std::string_view AName)
{
    for (const auto& group : AEnvOptions.Root().Children("PropertyGroup"))
        if (IsGroupOfPlatform(group, APlatform))
            if (const auto setting = group.Child(AName))
                return setting.Text();
    return {};
}

} // namespace Kelm::Pascal
