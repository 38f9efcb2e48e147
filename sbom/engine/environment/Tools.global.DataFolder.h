// Where the machine-wide SBOM data lives. Nothing here creates a folder, except to take over the data of the former
// per-user locations. The state belongs to the module and has no lock.
#pragma once

#include <string>
#include <string_view>

namespace Kelm::Sbom {

// For the rest of the run; the texts are stored as given, and an empty one restores the default.
void SetDataDirOverride(std::string AFolder);
void SetVirtualSBOMDirOverride(std::string AFolder);
void SetExternalModulesDirOverride(std::string AFolder);
// Back to the state of a freshly loaded module.
void ResetDataFolders();

// The first request for the default folder takes over the former data.
std::string GetDataDir();
std::string GetConfigDir();
std::string GetVirtualSBOMDir();
std::string GetExternalModulesDir();
// Raises EInOutError when the machine has none.
std::string GetCommonAppDataDir();

// Copies what the data folder still lacks and returns the number of files. The former files are only read; failures
// are logged.
int MigrateLegacyData(std::string_view ADataDir, std::string_view AUserAppData);

} // namespace Kelm::Sbom
