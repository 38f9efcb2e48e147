// The surroundings of this process: variables, well-known folders, names.
//
// Any thread may ask. Changing a variable while other threads run is unsafe, as everywhere on POSIX: give a child its
// variables through TProcessOptions instead.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kelm {

/// The variable of exactly that name, else one that differs in letter case only. USERPROFILE, APPDATA, LOCALAPPDATA,
/// ProgramData, TEMP, TMP, COMPUTERNAME and USERNAME, when not set, answer with their counterparts below.
std::optional<std::string> FindEnvironmentVariable(std::string_view AName);
/// Empty when the variable is not set.
std::string GetEnvironmentVariable(std::string_view AName);
/// No value removes the variable.
void SetEnvironmentVariable(std::string_view AName, const std::optional<std::string>& AValue);
/// All variables as "NAME=value".
std::vector<std::string> GetEnvironmentStrings();

/// Sets or removes a variable for its own lifetime.
class TScopedEnvironmentVariable
{
public:
    TScopedEnvironmentVariable(std::string_view AName, const std::optional<std::string>& AValue);
    ~TScopedEnvironmentVariable();
    TScopedEnvironmentVariable(const TScopedEnvironmentVariable&) = delete;
    TScopedEnvironmentVariable& operator=(const TScopedEnvironmentVariable&) = delete;

private:
    std::string FName;
    std::optional<std::string> FPrevious;
};

// The folders are read from the environment at each call, have no trailing delimiter and need not exist.

/// $USERPROFILE, else $HOME.
std::string HomeFolder();
/// $APPDATA, else $XDG_CONFIG_HOME, else ~/.config.
std::string AppDataFolder();
/// $LOCALAPPDATA, else $XDG_STATE_HOME, else ~/.local/state.
std::string LocalAppDataFolder();
/// $ProgramData, else $XDG_DATA_HOME, else ~/.local/share.
std::string ProgramDataFolder();
/// $TMPDIR, else /tmp.
std::string TemporaryFolder();
std::string CurrentFolder();

std::string ComputerName();
std::string UserName();

/// The file of the running program.
std::string ProgramPath();
/// The arguments of the running program, without its own name; also available to a loaded module.
std::vector<std::string> ProgramArguments();

} // namespace Kelm
