/*
 * Finds the IDE's options file and answers two kinds of question: a library setting for a
 * platform, and a macro by name. Library settings come from that file, which is parsed for each
 * question, or from the registry when it is missing and no override is set. Macros come from a
 * second file in the same folder, so an override moves both. Their list stays in the module state
 * until the path changes or the state is reset.
 */
#include "sbom/engine/detection/paths/IdeSettings.h"

#include "platform/os/CaseBlind.h"
#include "platform/os/Environment.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/pascal/IdeSettingsFiles.h"
#include "sbom/engine/environment/Tools.global.IdePaths.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"

#include <map>
#include <utility>

namespace Kelm::Sbom {
namespace {

using TMacros = Pascal::TUserMacros;

struct TState
{
    std::string EnvOptionsOverride;
    // Unset until the first load. An empty path is a value of its own and means that there was no
    // options file to look beside.
    std::optional<std::string> MacroFile;
    TMacros Macros;
    bool WarnedOfRegistry = false;
} State;

// A missing or unreadable file gives an empty list, and GetEnvironmentMacro then falls through to
// the environment.
TMacros ReadEnvironmentMacros(const std::string& AFile)
{
    TMacros macros;
    if (!FileExists(AFile)) {
        LOG.Log(Format(LogLines::PathResolverEnvironmentProjNotFound.English, AFile));
        return macros;
    }
    try {
        macros = Pascal::UserMacrosOf(TXmlDocument::Parse(ReadFileBytes(AFile)));
        LOG.Log(Format(LogLines::PathResolverLoadedMacrosFrom.English, macros.size(), AFile));
    } catch (const std::exception& error) {
        LOG.Log(Format(LogLines::PathResolverErrorReadingEnvironmentProj.English, error.what()), llError);
    }
    return macros;
}

void LoadEnvironmentMacros()
{
    const auto options = GetEnvOptionsFile();
    const auto file =
        options.empty() ? options : ResolvePathCase(ExtractFilePath(options) + Pascal::UserMacrosFileName);
    // Only the path is compared, so edits to the file go unnoticed until ResetIdeSettings or a
    // change of path.
    if (State.MacroFile == file)
        return;
    // Recorded whatever the read yields, so a missing or broken file is not tried again for every
    // macro.
    State.MacroFile = file;
    State.Macros = file.empty() ? TMacros() : ReadEnvironmentMacros(file);
}

std::string ReadEnvOptionsValue(const std::string& AFile, std::string_view APlatform, std::string_view AElement)
{
    try {
        return Pascal::EnvOptionsSetting(TXmlDocument::Parse(ReadFileBytes(AFile)), APlatform, AElement);
    } catch (const std::exception& error) {
        LOG.Log(Format(LogLines::PathResolverErrorReadingFrom.English, AElement, AFile, error.what()), llError);
    }
    // After an error the caller still gets a setting, with an empty value and the file as its
    // source.
    return {};
}

std::optional<TIdeSetting> ReadRegistrySetting(const std::string& APlatform, std::string_view AValueName,
                                               const std::string& AMissingFile)
{
    auto [key, value] = ReadLibraryRegistryValue(APlatform, AValueName);
    if (key.empty()) {
        LOG.Log(Format(LogLines::PathResolverNoIDESettingsFor.English, APlatform, AMissingFile), llWarning);
        return std::nullopt;
    }
    // The exchange sets the flag and returns its old value, so the warning appears once until the
    // state is reset.
    if (!std::exchange(State.WarnedOfRegistry, true))
        LOG.Log(Format(LogLines::PathResolverEnvOptionsFromRegistry.English, AMissingFile, key,
                       R"(%APPDATA%\Embarcadero\BDS\<version>)"),
                llWarning);
    return TIdeSetting{std::move(value), std::move(key)};
}

} // namespace

void SetEnvOptionsFileOverride(std::string AFile)
{
    State.EnvOptionsOverride = std::move(AFile);
}

std::string GetEnvOptionsFile()
{
    if (!State.EnvOptionsOverride.empty())
        return ResolvePathCase(State.EnvOptionsOverride);
    const auto appData = AppDataFolder();
    // Both the IDE's root and the account's application data folder must be known before a path
    // can be built.
    if (GetBDSRoot().empty() || appData.empty())
        return {};
    return ResolvePathCase(CombinePath(Pascal::IdeSettingsFolder(GetBDSVersion()), Pascal::EnvOptionsFileName));
}

std::string GetEnvironmentMacro(std::string_view AName)
{
    LoadEnvironmentMacros();
    const auto macro = State.Macros.find(AName);
    return macro != State.Macros.end() ? macro->second : GetEnvironmentVariable(AName);
}

std::optional<TIdeSetting> ReadIDESetting(const std::string& APlatform, const TIdeSettingName& AName)
{
    const auto file = GetEnvOptionsFile();
    // A file that exists settles the question. Even when it yields an empty value, the registry is
    // not asked.
    if (FileExists(file))
        return TIdeSetting{ReadEnvOptionsValue(file, APlatform, AName.Element), file};
    if (State.EnvOptionsOverride.empty())
        return ReadRegistrySetting(APlatform, AName.RegistryValue, file);

    // Whoever names a file wants its paths or none, not those of the build agent's account.
    LOG.Log(Format(LogLines::PathResolverEnvOptionsFileNotFound.English, file), llWarning);
    return std::nullopt;
}

void ResetIdeSettings()
{
    // Assigning a fresh state also covers fields added later.
    State = {};
}

} // namespace Kelm::Sbom
