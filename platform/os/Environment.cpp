#include "platform/os/Environment.h"

#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Text.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <filesystem>

namespace Kelm {
namespace {

struct TStandIn
{
    std::string_view Name;
    std::string (*Value)();
};

constexpr TStandIn WindowsVariables[] = {
    {"USERPROFILE", HomeFolder},        {"APPDATA", AppDataFolder}, {"LOCALAPPDATA", LocalAppDataFolder},
    {"ProgramData", ProgramDataFolder}, {"TEMP", TemporaryFolder},  {"TMP", TemporaryFolder},
    {"COMPUTERNAME", ComputerName},     {"USERNAME", UserName},
};

std::optional<std::string> FindSetVariable(std::string_view AName)
{
    if (const char* value = std::getenv(std::string(AName).c_str()))
        return value;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string_view text = *entry;
        // Comparing the position of "=" with the length rules out longer names: for "path",
        // "PATH=/bin" has it at 4 and matches, while "PATHEXT=x" has it at 7.
        if (text.find('=') == AName.size() && SameText(text.substr(0, AName.size()), AName))
            return std::string(text.substr(AName.size() + 1));
    }
    return std::nullopt;
}

std::optional<std::string> FolderIn(std::initializer_list<std::string_view> AVariables)
{
    for (const auto name : AVariables) {
        // A variable set to nothing counts as absent here, so the next name gets its turn.
        if (const auto value = FindSetVariable(name); value && !value->empty())
            return ExpandFileName(*value);
    }
    return std::nullopt;
}

std::string FolderInOrAtHome(std::initializer_list<std::string_view> AVariables, std::string_view ABelowHome)
{
    const auto folder = FolderIn(AVariables);
    return folder ? *folder : CombinePath(HomeFolder(), ABelowHome);
}

std::optional<std::string> AccountField(char* passwd::*AField)
{
    passwd account{};
    passwd* found = nullptr;
    // The fields of the account point into this buffer, so the result must become a string before
    // the function returns.
    std::array<char, 16384> buffer;
    if (getpwuid_r(geteuid(), &account, buffer.data(), buffer.size(), &found) != 0 || !found)
        return std::nullopt;
    return account.*AField;
}

} // namespace

std::optional<std::string> FindEnvironmentVariable(std::string_view AName)
{
    if (auto value = FindSetVariable(AName))
        return value;
    for (const auto& variable : WindowsVariables) {
        if (SameText(variable.Name, AName))
            return variable.Value();
    }
    return std::nullopt;
}

std::string GetEnvironmentVariable(std::string_view AName)
{
    return FindEnvironmentVariable(AName).value_or("");
}

void SetEnvironmentVariable(std::string_view AName, const std::optional<std::string>& AValue)
{
    const std::string name(AName);
    if (AValue)
        setenv(name.c_str(), AValue->c_str(), 1);
    else
        unsetenv(name.c_str());
}

std::vector<std::string> GetEnvironmentStrings()
{
    std::vector<std::string> strings;
    for (char** entry = environ; entry && *entry; ++entry)
        strings.emplace_back(*entry);
    return strings;
}

TScopedEnvironmentVariable::TScopedEnvironmentVariable(std::string_view AName, const std::optional<std::string>& AValue)
    : FName(AName)
{
    if (const char* previous = std::getenv(FName.c_str()))
        FPrevious = previous;
    SetEnvironmentVariable(FName, AValue);
}

TScopedEnvironmentVariable::~TScopedEnvironmentVariable()
{
    // Removes the variable when it had no value before. Nested scopes for one name must end in
    // reverse order.
    SetEnvironmentVariable(FName, FPrevious);
}

std::string HomeFolder()
{
    const auto folder = FolderIn({"USERPROFILE", "HOME"});
    return folder ? *folder : AccountField(&passwd::pw_dir).value_or("/");
}

std::string AppDataFolder()
{
    return FolderInOrAtHome({"APPDATA", "XDG_CONFIG_HOME"}, ".config");
}

std::string LocalAppDataFolder()
{
    return FolderInOrAtHome({"LOCALAPPDATA", "XDG_STATE_HOME"}, ".local/state");
}

std::string ProgramDataFolder()
{
    return FolderInOrAtHome({"ProgramData", "XDG_DATA_HOME"}, ".local/share");
}

std::string TemporaryFolder()
{
    return FolderIn({"TMPDIR"}).value_or("/tmp");
}

std::string CurrentFolder()
{
    std::error_code error;
    const auto folder = std::filesystem::current_path(error);
    // When the folder has been deleted, relative paths must go on naming nothing rather than files of the root.
    return error ? "/proc/self/cwd" : folder.string();
}

std::string ComputerName()
{
    std::array<char, HOST_NAME_MAX + 1> name{};
    // A name that is cut off may arrive without a terminator; the last byte, held back here, stays
    // zero.
    gethostname(name.data(), name.size() - 1);
    const std::string_view host = name.data();
    return std::string(host.substr(0, host.find('.')));
}

std::string UserName()
{
    return AccountField(&passwd::pw_name).value_or(std::to_string(geteuid()));
}

std::string ProgramPath()
{
    auto path = RealPath("/proc/self/exe");
    constexpr std::string_view rebuiltMark = " (deleted)";
    // Linux adds the mark once the program's file is gone: "/opt/tool (deleted)" becomes
    // "/opt/tool". A program really named that way still exists and keeps its name.
    if (path.ends_with(rebuiltMark) && !PathExists(path))
        path.resize(path.size() - rebuiltMark.size());
    return path;
}

std::vector<std::string> ProgramArguments()
{
    const auto block = TryReadFileBytes("/proc/self/cmdline").value_or("");
    std::vector<std::string> arguments;
    // Each argument ends with a zero byte. In "prog\0-v\0" the first zero, at 4, leads to "-v";
    // the one at 7 is the last byte and stops the loop, which would otherwise add an empty
    // argument.
    for (auto end = block.find('\0'); end != std::string::npos && end + 1 < block.size();
         end = block.find('\0', end + 1))
        arguments.emplace_back(block.c_str() + end + 1);
    return arguments;
}

} // namespace Kelm
