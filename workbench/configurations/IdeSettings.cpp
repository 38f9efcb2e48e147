#include "workbench/configurations/IdeSettings.h"

#include "platform/os/CaseBlind.h"
#include "platform/os/Environment.h"
#include "platform/os/Path.h"

namespace Kelm::Workbench {

namespace {

std::string SettingsFile(std::string_view AName)
{
    const auto version = ExtractFileName(ExcludeTrailingPathDelimiter(GetEnvironmentVariable("BDS")));
    return ResolvePathCase(
        CombinePath(AppDataFolder(), "Embarcadero/BDS", version.empty() ? IdeVersion : version, AName));
}

} // namespace

std::string EnvOptionsFile()
{
    return SettingsFile("EnvOptions.proj");
}

std::string UserMacrosFile()
{
    return SettingsFile("environment.proj");
}

} // namespace Kelm::Workbench
