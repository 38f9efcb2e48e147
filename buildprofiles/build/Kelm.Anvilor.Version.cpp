/*
 * Works out and writes the version data of a build cell over a chain of option nodes, ordered from
 * the base to the most specific node. A later node overrides an earlier one, and only the last
 * node is written. `ApplyChainVersion` notes that node's own values, writes, reads the outcome
 * back through the whole chain and puts the noted values back if it differs from what was asked.
 */
#include "Kelm.Anvilor.Version.h"

#include "buildprofiles/build/Kelm.Anvilor.ErrorText.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"

#include "platform/pascal/KeyLists.h"
#include "platform/pascal/VersionProperties.h"
#include "platform/runtime/Text.h"

#include <array>

namespace Kelm::Anvilor {

using Pascal::KeyListValue;
using Pascal::SetKeyListValue;
using Pascal::VersionKeysProperty;
using Pascal::VersionNumberProperties;

namespace {

constexpr std::string_view AutoIncKey = "VerInfo_AutoIncVersion";
constexpr std::array<std::string_view, 2> VersionTextKeys = {"FileVersion", "ProductVersion"};

/// Sets the key when the chain does not give it the wanted text or the node has none of its own; true when the
/// node's own value changed.
bool WriteOwn(IOTABuildConfiguration& ANode, std::string_view AKey, const std::string& AText)
{
    // The change is judged by reading the node before and after, so setting the same text again,
    // or a write that did not take, counts as no change.
    const auto before = ReadOwnValue(ANode, AKey);
    ANode.SetValue(std::string(AKey), AText);
    return !SameOwnValue(ANode, before);
}

bool WriteKeyList(const TOptionsChain& AChain, IOTABuildConfiguration& ANode,
                  const std::vector<std::pair<std::string, std::string>>& AEntries)
{
    // Starts from the list the chain yields, not from the node's own, because the node's list
    // replaces the inherited one: an inherited CompanyName would be lost if only FileVersion were
    // written. An unchanged list is not written, so the node gets no needless copy.
    const auto current = ChainValue(AChain, VersionKeysProperty);
    auto keys = current;
    for (const auto& [key, value] : AEntries)
        keys = SetKeyListValue(keys, key, value);
    return keys != current && WriteOwn(ANode, VersionKeysProperty, keys);
}

bool WriteNumbers(const TOptionsChain& AChain, IOTABuildConfiguration& ANode, const TBuildVersion& AVersion,
                  bool AOwnBlock)
{
    bool changed = false;
    for (int part = 0; part < 4; ++part) {
        const auto key = VersionNumberProperties[static_cast<size_t>(part)];
        // Compared as numbers, so " 7 " equals 7. A part is also written when the chain already
        // gives the wanted number but the node has none of its own; from then on a change further
        // up no longer reaches the cell.
        if (VersionPartValue(ChainValue(AChain, key)) != AVersion.Part(part) || !ANode.PropertyExists(std::string(key)))
            changed |= WriteOwn(ANode, key, std::to_string(AVersion.Part(part)));
    }
    if (AOwnBlock) {
        const auto text = AVersion.ToString();
        changed |= WriteKeyList(AChain, ANode, {{"FileVersion", text}, {"ProductVersion", text}});
    }
    return changed;
}

bool HasEntry(const std::vector<TVerInfoEntry>& AEntries, std::string_view AKey)
{
    return std::ranges::any_of(AEntries, [&](const TVerInfoEntry& AEntry) { return SameText(Trim(AEntry.Key), AKey); });
}

// Found and wanted texts are added in pairs, so both joined lists name the differences in the same
// order.
class TVerification
{
public:
    void Add(std::string AFound, std::string AWanted)
    {
        FFound.push_back(std::move(AFound));
        FWanted.push_back(std::move(AWanted));
    }
    bool Empty() const { return FFound.empty(); }
    std::string Found() const { return Join(FFound, ", "); }
    std::string Wanted() const { return Join(FWanted, ", "); }

private:
    TStringArray FFound;
    TStringArray FWanted;
};

} // namespace

int VersionPartValue(std::string_view AText)
{
    // Text that does not parse as digits, such as an empty one, counts as 0, so a missing part and
    // an explicit 0 read alike.
    return TryDigitsToInt(TrimView(AText)).value_or(0);
}

// For a configuration C with parent B and base A the chain is A, A's platform node, B, C, C's
// platform node. A platform node of B is left out, and one that does not exist is skipped.
TOptionsChain OptionsChain(IOTABuildConfiguration* AConfiguration, std::string_view APlatform)
{
    if (!AConfiguration || !AConfiguration->GetPlatform().empty())
        throw EAnvilorError(
            Loc::FormatBoth("Version.ChainNeedsConfig",
                            "Internal error: the options chain of a build cell must start at a configuration."));
    const auto platformNode = [&](IOTABuildConfiguration& AConfig) -> TRef<IOTABuildConfiguration> {
        const auto wanted = Trim(APlatform);
        if (wanted.empty())
            return nullptr;
        for (const auto& platform : AConfig.GetPlatforms())
            if (SameText(Trim(platform), wanted))
                return AConfig.GetPlatformConfiguration(platform);
        return nullptr;
    };

    TOptionsChain lineage; // From the cell's configuration up to the base.
    for (TRef<IOTABuildConfiguration> node = AConfiguration; node; node = node->GetParent())
        lineage.push_back(node);
    TOptionsChain chain{lineage.back()};
    if (auto node = platformNode(*lineage.back()))
        chain.push_back(std::move(node));
    // Runs from the base downwards and skips the base itself, which already leads the chain.
    for (auto it = std::next(lineage.rbegin()); it != lineage.rend(); ++it)
        chain.push_back(*it);
    // When the cell's configuration is the base, its platform node is in the chain already and
    // must not come twice.
    if (lineage.size() > 1)
        if (auto node = platformNode(*AConfiguration))
            chain.push_back(std::move(node));
    return chain;
}

std::string ChainValue(const TOptionsChain& AChain, std::string_view AKey)
{
    if (AChain.empty())
        return {};
    const std::string key(AKey);
    const auto reference = PropertyReference(key);
    std::string text;
    bool any = false;
    for (const auto& node : AChain)
        if (node->PropertyExists(key)) {
            // A node's text may refer to the property itself, which stands for what was inherited
            // so far: "A" in the base and the reference followed by ";B" in the next node give
            // "A;B". Without the reference the inherited text is dropped. An empty own value
            // counts too and hides what is above it.
            text = ReplaceAllText(node->GetOwnValue(key), reference, text);
            any = true;
        }
    // No node has a value of its own, so the base is asked for the value it answers by itself.
    return any ? text : AChain.front()->GetValue(key);
}

TBuildVersion ChainVersion(const TOptionsChain& AChain)
{
    TBuildVersion version;
    // Each part is resolved by itself, so the four numbers may come from different nodes.
    for (int part = 0; part < 4; ++part)
        version.SetPart(part, VersionPartValue(ChainValue(AChain, VersionNumberProperties[static_cast<size_t>(part)])));
    return version;
}

bool CarriesOwnVersionBlock(IOTABuildConfiguration& ANode)
{
    // A platform node counts even without a key list; a configuration counts only when its own
    // list is not blank.
    return !ANode.GetPlatform().empty() || (ANode.PropertyExists(std::string(VersionKeysProperty)) &&
                                            !Trim(ANode.GetOwnValue(std::string(VersionKeysProperty))).empty());
}

TOwnValue ReadOwnValue(IOTABuildConfiguration& ANode, std::string_view AKey)
{
    const std::string key(AKey);
    const bool exists = ANode.PropertyExists(key);
    return {key, exists, exists ? ANode.GetOwnValue(key) : std::string()};
}

bool SameOwnValue(IOTABuildConfiguration& ANode, const TOwnValue& AValue)
{
    const auto now = ReadOwnValue(ANode, AValue.Name);
    // Existence is compared as well, because an empty own value is not the same as none.
    return now.Exists == AValue.Exists && now.Value == AValue.Value;
}

bool RestoreOwnValues(IOTABuildConfiguration& ANode, const std::vector<TOwnValue>& AValues)
{
    for (const auto& value : AValues) {
        if (SameOwnValue(ANode, value))
            continue;
        // A value that did not exist is removed, not set to empty, since an empty own value would
        // hide the inherited one.
        if (value.Exists)
            ANode.SetValue(value.Name, value.Value);
        else
            ANode.Remove(value.Name);
    }
    // Success means that every value reads as noted, whatever the calls above did. `ANode` must be
    // the node the values were read from.
    return std::ranges::all_of(AValues, [&](const TOwnValue& AValue) { return SameOwnValue(ANode, AValue); });
}

TVersionApplyResult ApplyChainVersion(const TOptionsChain& AChain, bool AApplyVersion, const TBuildVersion& AVersion,
                                      const std::vector<TVerInfoEntry>& AEntries, bool ADisableIdeAutoInc)
{
    TVersionApplyResult result;
    if (AChain.empty() || (!AApplyVersion && AEntries.empty()))
        return result;
    auto& node = *AChain.back();
    // Taken before the first write, and covering each property the code below may write; one left
    // out could not be put back.
    std::vector<TOwnValue> snapshots;
    for (const auto key : VersionNumberProperties)
        snapshots.push_back(ReadOwnValue(node, key));
    snapshots.push_back(ReadOwnValue(node, VersionKeysProperty));
    snapshots.push_back(ReadOwnValue(node, AutoIncKey));
    const bool ownBlock = CarriesOwnVersionBlock(node);
    const bool disableAutoInc = ADisableIdeAutoInc && AApplyVersion;

    try {
        if (AApplyVersion)
            result.Changed = WriteNumbers(AChain, node, AVersion, ownBlock);
        if (!AEntries.empty() && ownBlock) {
            std::vector<std::pair<std::string, std::string>> entries;
            for (const auto& entry : AEntries)
                entries.emplace_back(entry.Key, entry.Value);
            // After the numbers, so an entry for FileVersion wins over the text `WriteNumbers` has
            // just set. The list is read from the chain again and keeps that earlier write.
            result.Changed |= WriteKeyList(AChain, node, entries);
        }
        if (disableAutoInc && SameText(Trim(ChainValue(AChain, AutoIncKey)), "true"))
            result.Changed |= WriteOwn(node, AutoIncKey, "false");
    } catch (const std::exception& error) {
        // With the old values back, the caller gets the original exception; otherwise the text
        // also says that the node was left altered.
        if (!RestoreOwnValues(node, snapshots))
            throw EAnvilorError(AnvilorErrorText(error) + " " + VersionNotRestoredText());
        throw;
    }

    TVerification check;
    const auto versionText = AVersion.ToString();
    const auto keys = ChainValue(AChain, VersionKeysProperty);
    if (AApplyVersion) {
        if (const auto found = ChainVersion(AChain); found != AVersion) {
            check.Add(found.ToString(), versionText);
            result.Dropped = true;
        }
        for (const auto key : VersionTextKeys) {
            // The caller's own entry decides this key and is checked further down.
            if (HasEntry(AEntries, key))
                continue;
            const auto found = Trim(KeyListValue(keys, key));
            // Without a block of its own the node got no text keys, so a missing key is fine, but
            // an inherited one with another version is still a mismatch.
            if (found != versionText && (!found.empty() || ownBlock)) {
                check.Add(std::string(key) + "=" + found, std::string(key) + "=" + versionText);
                result.Dropped |= ownBlock;
            }
        }
    }
    for (const auto& entry : AEntries) {
        const auto found = Trim(KeyListValue(keys, entry.Key));
        const auto wanted = Trim(entry.Value);
        if (found != wanted) {
            check.Add(entry.Key + "=" + found, entry.Key + "=" + wanted);
            // Entries are written only to a node with its own block. Elsewhere a difference is
            // reported but not called dropped, as no write was tried.
            result.Dropped |= ownBlock;
        }
    }
    if (disableAutoInc && SameText(Trim(ChainValue(AChain, AutoIncKey)), "true")) {
        check.Add("VerInfo_AutoIncVersion=true", "VerInfo_AutoIncVersion=false");
        result.Dropped = true;
    }
    if (!check.Empty()) {
        result.Mismatch = check.Found();
        result.Wanted = check.Wanted();
        // One mismatch undoes everything, the values that did take included, so the node is not
        // left half changed. `Changed` then stays true only if putting back failed.
        result.Restored = RestoreOwnValues(node, snapshots);
        result.Changed = !result.Restored;
    }
    return result;
}

Loc::TBilingual VersionNotRestoredText()
{
    return Loc::FormatBoth("Build.VersionNotRestored",
                           "Restoring the previous values failed - check the version in the project options.");
}

} // namespace Kelm::Anvilor
