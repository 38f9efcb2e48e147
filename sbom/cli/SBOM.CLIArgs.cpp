/*
 * Answers each question about an option by scanning the stored arguments afresh; nothing is parsed
 * ahead. AfterName decides whether an argument is the option asked for, and the lookups of values,
 * switches and unknown names rest on it. The path methods read a value through FullPath and
 * correct its spelling, and the Check methods also demand that it exists. An option that was not
 * given passes through them as an empty text.
 */
#include "sbom/cli/SBOM.CLIArgs.h"

#include "platform/os/CaseBlind.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"

#include <fmt/core.h>

#include <algorithm>

namespace Kelm::Sbom::Cli {
namespace {

/// What follows the name when the argument is that option.
std::optional<std::string_view> AfterName(std::string_view AArgument, std::string_view AName)
{
    if (!AArgument.starts_with('-') && !AArgument.starts_with('/'))
        return std::nullopt;
    AArgument.remove_prefix(1);
    // The name is compared whole, so "-parts=lists" is no match for "part". Without a separator
    // the rest of the argument is the name.
    if (!SameText(AArgument.substr(0, AArgument.find_first_of("=:")), AName))
        return std::nullopt;
    // The separator stays in front: "-profile=bsi" gives "=bsi" and "-strict" gives "". HasSwitch
    // relies on that difference.
    return AArgument.substr(AName.size());
}

} // namespace

std::string TArguments::FirstInvalidArgument(std::span<const std::string_view> AKnownOptions) const
{
    for (const auto& argument : FArguments) {
        // An empty argument matches no option. Returned as it is, it would mean that all are
        // known, hence the quotes.
        if (std::ranges::none_of(AKnownOptions, [&](auto name) { return AfterName(argument, name).has_value(); }))
            return argument.empty() ? "\"\"" : argument;
    }
    return {};
}

std::string TArguments::OptionValue(std::string_view AName, std::string_view ADefault) const
{
    for (const auto& argument : FArguments) {
        if (auto value = AfterName(argument, AName)) {
            // At most one of each is removed, the colon first, so "-out=C:\a.pdf" keeps the colon
            // of its drive.
            for (const char separator : {':', '='})
                value->remove_prefix(value->starts_with(separator) ? 1 : 0);
            // An empty first occurrence ends the search: "-config= -config=Debug" gives the
            // default.
            return std::string(value->empty() ? ADefault : *value);
        }
    }
    return std::string(ADefault);
}

bool TArguments::HasSwitch(std::string_view AName) const
{
    // No match compares unequal to "", and "-strict=" leaves "=", so neither switches on.
    return std::ranges::any_of(FArguments, [&](const auto& argument) { return AfterName(argument, AName) == ""; });
}

std::string TArguments::FullPath(std::string_view AName) const
{
    const auto value = OptionValue(AName);
    if (!value.empty() && TrimView(value).empty())
        throw EUsageError(fmt::format("-{} names no path", AName));
    return ExpandFileName(value);
}

std::string TArguments::InputPath(std::string_view AName) const
{
    return ResolvePathCase(FullPath(AName));
}

std::string TArguments::OutputPath(std::string_view AName) const
{
    const auto path = FullPath(AName);
    return CombinePath(ResolvePathCase(ExtractFileDir(path)), ExtractFileName(path));
}

std::string TArguments::CheckDirOption(std::string_view AName) const
{
    auto path = InputPath(AName);
    if (!path.empty() && !DirectoryExists(path))
        throw EUsageError(fmt::format("-{} directory not found: {}", AName, path));
    return path;
}

std::string TArguments::CheckFileOption(std::string_view AName) const
{
    auto path = InputPath(AName);
    if (!path.empty() && !FileExists(path))
        throw EUsageError(fmt::format("-{} file not found: {}", AName, path));
    return path;
}

std::string CheckOptionCombination(const TArguments& AArguments)
{
    const bool exports = AArguments.HasValue("export-settings");
    const bool imports = AArguments.HasValue("import-settings");
    // The truth values add up as integers: -project together with -validate gives 2.
    if (AArguments.HasValue("project") + AArguments.HasValue("validate") + exports + imports > 1)
        return "use only one of -project, -validate, -export-settings and -import-settings";
    if (AArguments.HasValue("parts") && !exports && !imports)
        return "-parts needs -export-settings or -import-settings";
    if (AArguments.HasValue("import-mode") && !imports)
        return "-import-mode needs -import-settings";
    if (AArguments.HasSwitch("backup") && !imports)
        return "-backup needs -import-settings";
    return {};
}

} // namespace Kelm::Sbom::Cli
