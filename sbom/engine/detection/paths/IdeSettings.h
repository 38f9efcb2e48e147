// The IDE's per-user settings: "EnvOptions.proj" with the library paths, "environment.proj" beside it with the user's
// macros, and the registry for an account that has neither. The state belongs to the module and has no lock.
#pragma once

#include "platform/runtime/Text.h"

#include <optional>
#include <string>
#include <string_view>

namespace Kelm::Sbom {

/// For a build agent whose account has no IDE profile. Empty restores the account's own file.
void SetEnvOptionsFileOverride(std::string AFile);
/// The file that the caller named, else the account's own; empty without an IDE. It need not exist.
std::string GetEnvOptionsFile();

/// The value from "environment.proj", else from the environment. The file is read once for each path.
std::string GetEnvironmentMacro(std::string_view AName);

/// One library setting under its two names.
struct TIdeSettingName
{
    std::string_view Element;
    std::string_view RegistryValue;
};

struct TIdeSetting
{
    std::string Value;
    std::string Source; ///< The file or registry key that was read.
};

/// Nothing when the IDE has no settings for the platform at all.
std::optional<TIdeSetting> ReadIDESetting(const std::string& APlatform, const TIdeSettingName& AName);

/// Forgets the override, the macro list and which warnings were given, as unloading the module does.
void ResetIdeSettings();

} // namespace Kelm::Sbom
