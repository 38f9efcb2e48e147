// The IDE installation that built the project. Its root is looked up once per module and kept without a lock. Nothing
// here raises: a missing installation gives empty texts.
#pragma once

#include <string>
#include <string_view>

namespace Kelm::Sbom {

// From the variable BDS, else the highest version in the registry whose folder exists. No trailing delimiter.
std::string GetBDSRoot();
// Lets the next request look the root up again.
void ResetBDSRoot();
// The last folder name of the root, such as "37.0".
std::string GetBDSVersion();

std::string GetBDSLib();
std::string GetBDSInclude();
std::string GetBDSCommonDir();

struct TLibraryRegistryValue
{
    std::string Key; // the key that was read, with "HKCU\" or "HKLM\"; empty when there is none
    std::string Value;
};

// A value of the IDE's library settings for a platform.
TLibraryRegistryValue ReadLibraryRegistryValue(std::string_view APlatform, std::string_view AValueName);

// The program file of the IDE, as it registers itself beside its root; empty when it does not.
std::string GetIdeProgram();

} // namespace Kelm::Sbom
