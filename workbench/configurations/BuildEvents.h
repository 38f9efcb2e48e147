// Build events, which a .dproj holds twice: in the nodes, and resolved for each configuration and platform in groups
// at the end of the file. Those copies stand last, so they are what a build runs. Main thread only.
#pragma once

#include "workbench/configurations/ConfigurationTree.h"

namespace Kelm::Workbench {

/// True for the properties that hold commands, one on each line.
bool IsEventText(std::string_view AProperty);
/// The commands as one line for a shell, which stops at the first that fails.
std::string JoinCommands(std::string_view AEventText);

/// Brings the copies of a property in line with the nodes; does nothing unless it belongs to a build event.
void RewriteResolvedCopies(const TXmlElement& ARoot, std::string_view AProperty);
void RemoveResolvedCopies(const TXmlElement& ARoot, const std::string& AConfigurationName);

} // namespace Kelm::Workbench
