// The folders of an IDE installation that paths name by macro, such as "$(BDSLIB)". The IDE sets a variable of each
// name in its environment; where one is not set, its folder follows from the installation's root folder. The one table
// of them, for the workbench that sets them and for what reads them. Any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Kelm::Pascal {

/// The names beside "BDS", which names the root itself.
std::vector<std::string_view> InstallationFolderNames();

/// The variable of the name, without a trailing delimiter; empty when it is not set.
std::string InstallationFolderVariable(std::string_view AName);

/// The folder that the name stands for in the installation at ARoot, whatever the environment says of the name
/// itself. Empty without a root, and for a name that is not in the table.
std::string InstallationFolderBelow(std::string_view ARoot, std::string_view AName);

} // namespace Kelm::Pascal
