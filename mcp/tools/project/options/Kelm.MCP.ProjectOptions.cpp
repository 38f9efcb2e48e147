/*
 * Holds the fixed table of project options and answers questions about its rows: how a name is
 * found, which write modes it takes, and which values pass. Callers look a row up first and hand
 * it to the other functions, so the rules follow from the row's kind, allowed values and flags
 * rather than from its name. The mode check and the value check are separate, and a write has to
 * pass both. Nothing here changes at run time, as the tables are constants. Refusals leave as
 * `EToolRefusal`, thrown by the value check.
 */
#include "mcp/tools/project/options/Kelm.MCP.ProjectOptions.h"

#include "mcp/core/dispatch/Kelm.MCP.Tools.Results.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.TextArgs.h"
#include "mcp/tools/project/Kelm.MCP.Project.Wordings.h"
#include "mcp/tools/project/options/Kelm.MCP.ProjectOptions.Values.h"
#include "platform/pascal/KeyLists.h"
#include "platform/runtime/EnumNames.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <ranges>

namespace Kelm::Mcp {

namespace {

// The row order is also the order of `ProjectOptionNames` and of the options in the answer of
// project_get_options. A row without `.Kind` is a scalar, and one without `.AllowedValues` takes
// any text that its kind permits.
constexpr TMcpProjectOption Options[] = {
    {.Name = "searchPath", .MSBuildProperty = "DCC_UnitSearchPath", .Kind = okList, .CheckGlobalPath = true},
    {.Name = "defines", .MSBuildProperty = "DCC_Define", .Kind = okList},
    {.Name = "unitScopeNames", .MSBuildProperty = "DCC_Namespace", .Kind = okList},
    {.Name = "usePackages", .MSBuildProperty = "DCC_UsePackage", .Kind = okList},
    {.Name = "linkWithRuntimePackages", .MSBuildProperty = "UsePackages", .Kind = okBoolean},
    {.Name = "outputDir", .MSBuildProperty = "DCC_ExeOutput"},
    {.Name = "unitOutputDir", .MSBuildProperty = "DCC_DcuOutput"},
    {.Name = "bplOutputDir", .MSBuildProperty = "DCC_BplOutput"},
    {.Name = "dcpOutputDir", .MSBuildProperty = "DCC_DcpOutput"},
    {.Name = "runParams", .MSBuildProperty = "Debugger_RunParams", .IdeOnly = true},
    {.Name = "debuggerCwd", .MSBuildProperty = "Debugger_CWD", .IdeOnly = true},
    {.Name = "debuggerEnvVars", .MSBuildProperty = "Debugger_EnvVars", .IdeOnly = true},
    {.Name = "debuggerIncludeSystemVars",
     .MSBuildProperty = "Debugger_IncludeSystemVars",
     .Kind = okBoolean,
     .IdeOnly = true},
    {.Name = "debuggerHostApplication", .MSBuildProperty = "Debugger_HostApplication", .IdeOnly = true},
    {.Name = "resourceCompiler", .MSBuildProperty = "BRCC_CompilerToUse", .AllowedValues = "brcc,rc,msrc"},
    {.Name = "resourceCodePage", .MSBuildProperty = "BRCC_CodePage", .Kind = okInteger},
    {.Name = "resourceOutputDir", .MSBuildProperty = "BRCC_OutputDir"},
    {.Name = "preBuildEvent", .MSBuildProperty = "PreBuildEvent", .ResolvedCopy = true},
    {.Name = "preBuildEventIgnoreExitCode",
     .MSBuildProperty = "PreBuildEventIgnoreExitCode",
     .Kind = okBoolean,
     .ResolvedCopy = true},
    {.Name = "preLinkEvent", .MSBuildProperty = "PreLinkEvent", .ResolvedCopy = true},
    {.Name = "preLinkEventIgnoreExitCode",
     .MSBuildProperty = "PreLinkEventIgnoreExitCode",
     .Kind = okBoolean,
     .ResolvedCopy = true},
    {.Name = "postBuildEvent", .MSBuildProperty = "PostBuildEvent", .ResolvedCopy = true},
    {.Name = "postBuildEventIgnoreExitCode",
     .MSBuildProperty = "PostBuildEventIgnoreExitCode",
     .Kind = okBoolean,
     .ResolvedCopy = true},
    {.Name = "postBuildEventExecuteWhen",
     .MSBuildProperty = "PostBuildEventExecuteWhen",
     .AllowedValues = "Always,TargetOutOfDate",
     .ResolvedCopy = true},
    {.Name = "version", .MSBuildProperty = "", .Kind = okVersion},
    {.Name = "verInfoKeys", .MSBuildProperty = "VerInfo_Keys", .Kind = okKeyValue},
    {.Name = "majorVersion", .MSBuildProperty = "VerInfo_MajorVer", .Kind = okInteger},
    {.Name = "minorVersion", .MSBuildProperty = "VerInfo_MinorVer", .Kind = okInteger},
    {.Name = "releaseVersion", .MSBuildProperty = "VerInfo_Release", .Kind = okInteger},
    {.Name = "buildVersion", .MSBuildProperty = "VerInfo_Build", .Kind = okInteger},
    {.Name = "verInfoLocale", .MSBuildProperty = "VerInfo_Locale", .Kind = okInteger},
    {.Name = "includeVerInfo", .MSBuildProperty = "VerInfo_IncludeVerInfo", .Kind = okBoolean},
    {.Name = "autoIncVersion", .MSBuildProperty = "VerInfo_AutoIncVersion", .Kind = okBoolean},
    {.Name = "autoGenVersion", .MSBuildProperty = "VerInfo_AutoGenVersion", .Kind = okBoolean},
    {.Name = "verInfoPreRelease", .MSBuildProperty = "VerInfo_PreRelease", .Kind = okBoolean},
    {.Name = "verInfoDebug", .MSBuildProperty = "VerInfo_Debug", .Kind = okBoolean},
    {.Name = "verInfoSpecial", .MSBuildProperty = "VerInfo_Special", .Kind = okBoolean},
    {.Name = "verInfoPrivate", .MSBuildProperty = "VerInfo_Private", .Kind = okBoolean},
    {.Name = "verInfoDLL", .MSBuildProperty = "VerInfo_DLL", .Kind = okBoolean},
};

// Indexed by the number of the enumerator, so the order must be that of `TMcpOptionKind`:
// `okKeyValue` is 4 and gives "keyValue". A new kind needs its name at the same position.
constexpr std::string_view KindNames[] = {"scalar", "list", "integer", "boolean", "keyValue", "version"};
// Each name stands beside its mode, so the order matters just for texts that list the modes, such
// as "append, prepend, remove, replace, inherit".
constexpr TEnumName<TMcpOptionMode> ModeNames[] = {
    {omAppend, "append"}, {omPrepend, "prepend"}, {omRemove, "remove"}, {omReplace, "replace"}, {omInherit, "inherit"}};

} // namespace

// The span refers to a constant array with static lifetime, so callers may keep it, or pointers to
// its rows, for as long as they like.
std::span<const TMcpProjectOption> ProjectOptionTable()
{
    return Options;
}

const TMcpProjectOption* FindProjectOption(std::string_view AName)
{
    // The first match wins, so two names must not differ in letter case alone, or the later row
    // could not be reached.
    for (const auto& option : Options)
        if (SameText(option.Name, TrimView(AName)))
            return &option;
    return nullptr;
}

std::string ProjectOptionNames()
{
    TStringArray names;
    for (const auto& option : Options)
        names.push_back(option.Name);
    return Join(names, ", ");
}

TStringArray OptionPropertyNames(const TMcpProjectOption& AOption)
{
    // The version has an empty `MSBuildProperty`, so returning that field for it would yield one
    // blank name. It is spread over the number properties and the key list instead, with the key
    // list last.
    if (AOption.Kind != okVersion)
        return {AOption.MSBuildProperty};
    TStringArray names(VersionNumberProperties.begin(), VersionNumberProperties.end());
    names.push_back(VersionKeysProperty);
    return names;
}

bool IsEventTextOption(const TMcpProjectOption& AOption)
{
    // All three conditions are needed. preBuildEvent meets them, preBuildEventIgnoreExitCode drops
    // out as a boolean, and postBuildEventExecuteWhen, though a scalar with a resolved copy, drops
    // out because it has a fixed set of values.
    return AOption.ResolvedCopy && AOption.Kind == okScalar && AOption.AllowedValues.empty();
}

std::string_view OptionKindName(TMcpOptionKind AKind)
{
    return KindNames[AKind];
}

std::string_view OptionModeName(TMcpOptionMode AMode)
{
    return EnumName(ModeNames, AMode);
}

std::string OptionModeNames()
{
    // Takes the second member of each table entry, so a mode added to `ModeNames` appears here
    // without further work.
    return fmt::to_string(fmt::join(ModeNames | std::views::values, ", "));
}

std::optional<TMcpOptionMode> TryParseOptionMode(std::string_view AText)
{
    // An empty result means that the text names no mode. It does not choose a default, since that
    // needs the option as well.
    return EnumFromName(ModeNames, TrimView(AText));
}

bool IsModeAllowed(const TMcpProjectOption& AOption, TMcpOptionMode AMode)
{
    // Replace and inherit suit any kind. A list takes all five modes, a key list all but prepend,
    // and a scalar, integer, boolean or version just those two.
    return AMode == omReplace || AMode == omInherit || AOption.Kind == okList ||
           (AOption.Kind == okKeyValue && AMode != omPrepend);
}

std::string AllowedModesText(const TMcpProjectOption& AOption)
{
    TStringArray names;
    // Asks the same check that decides on a write, so the text cannot disagree with it. For
    // verInfoKeys it gives "append, remove, replace, inherit".
    for (const auto& [mode, name] : ModeNames)
        if (IsModeAllowed(AOption, mode))
            names.emplace_back(name);
    return Join(names, ", ");
}

TMcpOptionMode DefaultOptionMode(const TMcpProjectOption& AOption)
{
    // Lists and key lists are added to by default, so a call that names no mode keeps their
    // present entries. The other kinds cannot be appended to and are replaced.
    return IsModeAllowed(AOption, omAppend) ? omAppend : omReplace;
}

TStringArray AllowedValueList(const TMcpProjectOption& AOption)
{
    return SplitTrimmed(AOption.AllowedValues, ",");
}

bool IsAllowedValue(const TMcpProjectOption& AOption, std::string_view AValue)
{
    // Answers for options with a fixed set. Whether an option has one must be asked first, through
    // an empty `AllowedValues`, as `ValidateOptionValue` does.
    return IndexOfText(AllowedValueList(AOption), TrimView(AValue)).has_value();
}

std::string CanonicalAllowedValue(const TMcpProjectOption& AOption, std::string_view AValue)
{
    const auto allowed = AllowedValueList(AOption);
    const auto index = IndexOfText(allowed, TrimView(AValue));
    // The spelling of the table wins over the caller's: " MSRC " becomes "msrc". A text outside
    // the set comes back trimmed, not as an error.
    return index ? allowed[*index] : Trim(AValue);
}

void ValidateOptionValue(const TMcpProjectOption& AOption, TMcpOptionMode AMode, std::string_view AValue)
{
    // These modes accept any text, so removing from verInfoKeys by a bare key is not refused for
    // want of an "=".
    if (AMode == omRemove || AMode == omInherit)
        return;
    // Builds the exception without throwing it, so each check below has its own `throw`.
    const auto refusal = [&](std::string_view AExpected, std::string_view AGot, std::string_view AAdvice = {}) {
        return EToolRefusal(Format(ProjectErrors::OptionValue, AOption.Name, AExpected, AGot, AAdvice));
    };
    const auto text = TrimView(AValue);
    // A blank value is refused here too, since no fixed set in the table has a blank entry. The
    // advice points to inherit, the mode that passes without a value.
    if (!AOption.AllowedValues.empty() && !IsAllowedValue(AOption, text))
        throw refusal(Format(ProjectErrors::OneOf, Join(AllowedValueList(AOption), ", ")), AValue,
                      ProjectErrors::InheritAdvice.English);
    // The default of -1 sends text that is no number down the same path as a negative one: "abc"
    // gives -1 and "-5" gives -5, both refused, while "0" passes.
    if (AOption.Kind == okInteger && StrToIntDef(text, -1) < 0)
        throw refusal(ProjectErrors::WholeNumber.English, AValue);
    if (AOption.Kind == okBoolean && !MatchText(text, {"true", "false"}))
        throw refusal(ProjectErrors::TrueOrFalse.English, AValue);
    if (AOption.Kind == okVersion && !TryParseVersion(text))
        throw refusal(ProjectErrors::VersionForm.English, AValue);
    // Entries are checked in order, and the first bad one ends the call, so the refusal names that
    // entry and not the whole text.
    if (AOption.Kind == okKeyValue)
        for (const auto& entry : Pascal::KeyListItems(text)) {
            // The first "=" divides the entry, so a value may contain more of them: "Comments=a=b"
            // has the key "Comments" and the value "a=b". An entry that starts with "=" or has
            // none is refused, but "Comments=" passes this step with an empty value.
            const auto equals = entry.find('=');
            if (equals == 0 || equals == entry.npos)
                throw refusal(ProjectErrors::KeyValueForm.English, entry);
            // The same limits as those of a build profile's version information, which goes into the same block.
            if (auto problem =
                    VersionInfoProblem(AOption.Name, Trim(entry.substr(0, equals)), entry.substr(equals + 1));
                !problem.empty())
                throw EToolRefusal(Format(ProjectErrors::NothingChanged, problem));
        }
}

} // namespace Kelm::Mcp
