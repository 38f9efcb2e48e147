// The project options that agents address by a short name, and how each may be written. No IDE; any thread.
#pragma once

#include "platform/runtime/Text.h"

#include <span>

namespace Kelm::Mcp {

enum TMcpOptionKind { okScalar, okList, okInteger, okBoolean, okKeyValue, okVersion };
enum TMcpOptionMode { omAppend, omPrepend, omRemove, omReplace, omInherit };

struct TMcpProjectOption
{
    const char* Name;
    /// Empty for the version, which covers five properties.
    const char* MSBuildProperty;
    TMcpOptionKind Kind = okScalar;
    /// Entries that the IDE's library path covers are not added.
    bool CheckGlobalPath = false;
    /// Separated by ","; empty if any value goes.
    std::string_view AllowedValues;
    /// Only the debugger reads it, so the IDE's view of it is the one that counts.
    bool IdeOnly = false;
    /// The project file also holds a copy for each configuration and platform, which a build prefers.
    bool ResolvedCopy = false;
};

std::span<const TMcpProjectOption> ProjectOptionTable();
/// By `Name`, trimmed and in any letter case; null if there is none.
const TMcpProjectOption* FindProjectOption(std::string_view AName);
std::string ProjectOptionNames();
TStringArray OptionPropertyNames(const TMcpProjectOption& AOption);
/// Whether the value is the commands of a build event, one a line.
bool IsEventTextOption(const TMcpProjectOption& AOption);

std::string_view OptionKindName(TMcpOptionKind AKind);
std::string_view OptionModeName(TMcpOptionMode AMode);
std::string OptionModeNames();
/// The default for a blank text depends on the option: `DefaultOptionMode`.
std::optional<TMcpOptionMode> TryParseOptionMode(std::string_view AText);
bool IsModeAllowed(const TMcpProjectOption& AOption, TMcpOptionMode AMode);
std::string AllowedModesText(const TMcpProjectOption& AOption);
TMcpOptionMode DefaultOptionMode(const TMcpProjectOption& AOption);

TStringArray AllowedValueList(const TMcpProjectOption& AOption);
bool IsAllowedValue(const TMcpProjectOption& AOption, std::string_view AValue);
/// Trimmed, and spelled as in the table if it is one of the allowed values.
std::string CanonicalAllowedValue(const TMcpProjectOption& AOption, std::string_view AValue);

/// Throws `EToolRefusal` for a value that the option does not take.
void ValidateOptionValue(const TMcpProjectOption& AOption, TMcpOptionMode AMode, std::string_view AValue);

} // namespace Kelm::Mcp
