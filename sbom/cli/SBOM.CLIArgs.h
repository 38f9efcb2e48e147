// The option syntax of the console tools: -name=value, -name:value or /name=value, and switches without a value.
// Names ignore case, and a value never comes from the following argument.
#pragma once

#include "platform/runtime/Text.h"

#include <span>
#include <stdexcept>

namespace Kelm::Sbom::Cli {

/// Ends a run with its message as an error line and exit code 1, as any exception does.
struct EUsageError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

class TArguments
{
public:
    explicit TArguments(TStringArray AArguments) : FArguments(std::move(AArguments)) {}

    bool IsEmpty() const { return FArguments.empty(); }
    /// The first argument that is none of the known options, as it should be shown; empty when all are known.
    std::string FirstInvalidArgument(std::span<const std::string_view> AKnownOptions) const;
    /// The first occurrence counts, and an empty value is as good as none.
    std::string OptionValue(std::string_view AName, std::string_view ADefault = {}) const;
    bool HasValue(std::string_view AName) const { return !OptionValue(AName).empty(); }
    /// Only the bare name switches on: "-strict=yes" does not.
    bool HasSwitch(std::string_view AName) const;

    // Each gives the option's full path, or an empty text when it is not given. They throw EUsageError.

    /// For something to read, spelled as on disk.
    std::string InputPath(std::string_view AName) const;
    /// For something to write, whose own name is taken as it is.
    std::string OutputPath(std::string_view AName) const;
    std::string CheckDirOption(std::string_view AName) const;
    std::string CheckFileOption(std::string_view AName) const;

private:
    std::string FullPath(std::string_view AName) const;

    TStringArray FArguments;
};

/// Why kelmsbom cannot act on these options together; empty when it can.
std::string CheckOptionCombination(const TArguments& AArguments);

} // namespace Kelm::Sbom::Cli
