/*
 * Builds both paths by one rule: the settings folder of the version the environment gives, or of
 * `IdeVersion` when that is empty, joined with the file's name; nothing is kept here between
 * calls.
 */
#include "workbench/configurations/IdeSettings.h"

#include "platform/os/CaseBlind.h"
#include "platform/os/Path.h"
#include "platform/pascal/IdeSettingsFiles.h"

namespace Kelm::Workbench {

namespace {

std::string SettingsFile(std::string_view AName)
{
    const auto version = Pascal::IdeVersionOfEnvironment();
    return ResolvePathCase(CombinePath(Pascal::IdeSettingsFolder(version.empty() ? IdeVersion : version), AName));
}

} // namespace

std::string EnvOptionsFile()
{
    return SettingsFile(Pascal::EnvOptionsFileName);
}

std::string UserMacrosFile()
{
    return SettingsFile(Pascal::UserMacrosFileName);
}

} // namespace Kelm::Workbench
