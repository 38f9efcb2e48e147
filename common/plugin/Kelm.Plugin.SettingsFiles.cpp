/*
 * Builds each path anew from the application-data folder; a settings file is its name appended to
 * the suite's folder.
 */
#include "common/plugin/Kelm.Plugin.SettingsFiles.h"

#include "platform/os/Environment.h"
#include "platform/os/Path.h"

namespace Kelm {

std::string SuiteSettingsFolder()
{
    return CombinePath(AppDataFolder(), "Quarnel Systems", "KELM Delphi Tools");
}

std::string SuiteSettingsFile(std::string_view AName)
{
    return CombinePath(SuiteSettingsFolder(), AName);
}

} // namespace Kelm
