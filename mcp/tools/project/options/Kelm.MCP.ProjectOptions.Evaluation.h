// The value of an option as a build sees it. Main thread only.
//
// That is not always what the IDE shows. The IDE lets ReleaseSetup/Win64 inherit from Release/Win64, whereas a build
// applies the platform nodes of the base and of the built configuration only.
#pragma once

#include "mcp/tools/project/options/Kelm.MCP.ProjectOptions.Configurations.h"
#include "mcp/tools/project/options/Kelm.MCP.ProjectOptions.h"

#include <map>

namespace Kelm::Mcp {

struct TMSBuildStep
{
    TConfigNode Node;
    /// "Release", or "Release/Win64" for a platform node.
    std::string Name;
};

/// The nodes that a build applies, the base first. Never empty.
using TMSBuildChain = std::vector<TMSBuildStep>;

/// ANode is a configuration or one of its platform nodes.
TMSBuildChain BuildMSBuildChain(IOTABuildConfiguration& ANode, std::string_view APlatform);

// These give the value after the first ACount steps.
std::string ResolveAlongChain(const TMSBuildChain& AChain, size_t ACount, const std::string& AProperty);
std::string ResolveOptionAlongChain(const TMSBuildChain& AChain, size_t ACount, const TMcpProjectOption& AOption);

std::string VersionAlongChain(const TMSBuildChain& AChain);
std::string VersionKeysAlongChain(const TMSBuildChain& AChain);
std::string EffectiveOptionValue(const TMSBuildChain& AChain, const TMcpProjectOption& AOption);

/// The node's own entries, without blank ones and without the inheritance marker.
TStringArray ReadOwnListValues(const IOTABuildConfiguration& ANode, const std::string& AProperty);
// As the IDE shows them.
int ReadNodeInteger(const IOTABuildConfiguration& ANode, const std::string& AProperty);
std::string NodeVersionText(const IOTABuildConfiguration& ANode);

/// The copies of the build events in a saved project file, which a build evaluates last.
using TResolvedCopies = std::map<std::string, std::string>;

/// None for a missing file; throws for one that cannot be read.
TResolvedCopies LoadResolvedCopies(const std::string& AProjectFile);
/// Whether the project file can hold a copy there; it has none for the base.
bool HasResolvedCopySlot(const IOTABuildConfiguration& ANode, std::string_view APlatform,
                         const TMcpProjectOption& AOption);
std::optional<std::string> TryGetResolvedCopy(const TResolvedCopies& ACopies, const IOTABuildConfiguration& ANode,
                                              std::string_view APlatform, const TMcpProjectOption& AOption);
/// Commands are joined by "&&", as in a copy.
std::string NormalizeForComparison(const TMcpProjectOption& AOption, std::string_view AText);
bool ResolvedValuesMatch(const TMcpProjectOption& AOption, std::string_view AFirst, std::string_view ASecond);

/// The copy if there is one, else the value along the chain.
std::string ResolveOptionValue(IOTABuildConfiguration& ANode, std::string_view APlatform,
                               const TMcpProjectOption& AOption, const TResolvedCopies& ACopies = {});

} // namespace Kelm::Mcp
