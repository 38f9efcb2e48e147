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

} // namespace Kelm::Workbench
