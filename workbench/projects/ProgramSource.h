// Reading the source of a program, library or package. Any thread.
#pragma once

#include "platform/ide/Project.h"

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

/// A directive's argument, and whether it stands inside a conditional, which may skip it.
struct TDirectiveArgument
{
    std::string Text;
    bool Conditional = false;
};

/// The directives of a program's or library's source, or of a file that it includes, that can rename what the
/// compiler links: it gives the output the extension of the last `{$EXTENSION 'ext'}` that it reads, also in an
/// include file, however the build names the output.
struct TOutputDirectives
{
    /// Without their point, in the order in which they stand, also those that a condition may skip.
    std::vector<TDirectiveArgument> Extensions;
    /// The files of `{$I name}` and `{$INCLUDE name}`, as they are written.
    std::vector<TDirectiveArgument> Includes;
};

TOutputDirectives ReadOutputDirectives(std::string_view ASource);

} // namespace Kelm::Workbench
