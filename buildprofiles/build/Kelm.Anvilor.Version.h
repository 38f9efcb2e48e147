// The version that a build cell stamps, read along the cell's chain of option nodes, and a step's version data written
// into the cell's most specific node, read back, and taken back when the IDE did not keep it. Main thread only: the
// nodes are the IDE's objects.
#pragma once

#include "buildprofiles/model/Kelm.Anvilor.Model.Scheme.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"

#include "platform/ide/ProjectOptions.h"

#include <string>
#include <vector>

namespace Kelm::Anvilor {

/// The nodes whose values make up a cell's options, in the order in which they apply: the base, the base's node of
/// the platform, every configuration from the base's child down to the cell's, and the cell's own platform node.
using TOptionsChain = std::vector<TRef<IOTABuildConfiguration>>;

/// Throws `EAnvilorError` when AConfiguration is missing or is a platform node.
TOptionsChain OptionsChain(IOTABuildConfiguration* AConfiguration, std::string_view APlatform);

/// Each own value replaces "$(<key>)" by what came before; without any, what the first node reports.
std::string ChainValue(const TOptionsChain& AChain, std::string_view AKey);
/// Parts that are not whole numbers read as 0.
TBuildVersion ChainVersion(const TOptionsChain& AChain);
/// A version key's value as a part of the version: trimmed digits, and 0 for anything else.
int VersionPartValue(std::string_view AText);

/// A platform node, or one with an own "VerInfo_Keys" that is not blank.
bool CarriesOwnVersionBlock(IOTABuildConfiguration& ANode);

/// One key of one node as it was.
struct TOwnValue
{
    std::string Name;
    bool Exists = false;
    std::string Value;
};

TOwnValue ReadOwnValue(IOTABuildConfiguration& ANode, std::string_view AKey);
bool SameOwnValue(IOTABuildConfiguration& ANode, const TOwnValue& AValue);
/// True when afterwards every key is as the snapshot has it.
bool RestoreOwnValues(IOTABuildConfiguration& ANode, const std::vector<TOwnValue>& AValues);

struct TVersionApplyResult
{
    /// An own value of the node is not what it was.
    bool Changed = false;
    /// What the cell resolves to where it differs from what was wanted, and what was wanted; ", " between entries.
    std::string Mismatch;
    std::string Wanted;
    /// The mismatch arose in a node with its own version block, so the IDE dropped a written value.
    bool Dropped = false;
    /// After a mismatch the node's own values are all as before.
    bool Restored = false;
};

/// Says that a failed write could not be taken back, so the user must look at the version.
Loc::TBilingual VersionNotRestoredText();

/// Writes into the last node of the chain, reads the result back along the chain and, on a mismatch, puts the node
/// back. An error while writing puts it back too and passes on.
TVersionApplyResult ApplyChainVersion(const TOptionsChain& AChain, bool AApplyVersion, const TBuildVersion& AVersion,
                                      const std::vector<TVerInfoEntry>& AEntries, bool ADisableIdeAutoInc);

} // namespace Kelm::Anvilor
