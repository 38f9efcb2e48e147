// Reading the source of a program, library or package. Any thread.
#pragma once

#include "platform/ide/Project.h"
#include "platform/pascal/Conditions.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Kelm::Workbench {

/// The units written as `Name in 'file' {Form}`, with their file names as they stand there.
std::vector<TOTAModuleInfo> ReadUnitEntries(std::string_view ASource);

/// What a package's source says besides its units.
struct TPackageHeading
{
    std::string Name;
    /// The packages of its `requires` clause.
    std::vector<std::string> Requires;
    /// Of `{$DESCRIPTION 'text'}`; empty without one.
    std::string Description;
};

TPackageHeading ReadPackageHeading(std::string_view ASource);

/// A directive's argument, and whether the conditionals around it may skip it.
struct TDirectiveArgument
{
    std::string Text;
    bool Conditional = false;
};

/// Reads the file that `{$I name}` or `{$INCLUDE name}` names, as it is written, with the same conditions: the
/// extensions that it gives, in reading order.
using TIncludeReader = std::function<std::vector<TDirectiveArgument>(const TDirectiveArgument& AInclude)>;

/// The `{$EXTENSION 'ext'}` directives of a program's or library's source that the compiler may read, without their
/// point, in the order in which it reads them, those of the files that it includes at their place: it gives the
/// output the extension of the last, however the build names the output. A directive that the conditions skip for
/// certain is left out, and so is a file that they skip. The conditions go on with the directives as they come.
std::vector<TDirectiveArgument> ReadOutputExtensions(std::string_view ASource, Pascal::TConditionReader& AConditions,
                                                     const TIncludeReader& AInclude);

} // namespace Kelm::Workbench
