/*
 * Applies one edit to an option of a node and tells whether that changed anything.
 * ApplyProjectOption first singles out the inherit mode, which removes own values, and otherwise
 * picks a writer by the kind of option. The writers compare old and new before they touch the
 * node, so repeating an edit does not count as a change. Most edits stay on the given node, but a
 * version is carried down to the configurations and platform nodes below it, and its texts are
 * kept in step with its numbers.
 */
#include "mcp/tools/project/options/Kelm.MCP.ProjectOptions.Writer.h"

#include "mcp/tools/project/options/Kelm.MCP.IDEPaths.h"
#include "mcp/tools/project/options/Kelm.MCP.ProjectOptions.Evaluation.h"
#include "mcp/tools/project/options/Kelm.MCP.ProjectOptions.Values.h"
#include "platform/ide/ProjectOptions.h"
#include "platform/os/Path.h"
#include "platform/pascal/KeyLists.h"

#include <algorithm>

// Each writer returns whether it changed anything.
namespace Kelm::Mcp {

namespace {

bool ClearOwnOptionValue(IOTABuildConfiguration& ANode, const TMcpProjectOption& AOption)
{
    bool changed = false;
    // An option can span several properties, as a version does, and inheriting means dropping all
    // of them. Those that are not set are passed over, so that the result is true only for a real
    // removal.
    for (const auto& property : OptionPropertyNames(AOption))
        if (ANode.PropertyExists(property)) {
            ANode.Remove(property);
            changed = true;
        }
    return changed;
}

/// A line that holds only the marker becomes the node's merged flag: stored as text, it would be run as a command.
bool WriteEventText(IOTABuildConfiguration& ANode, const std::string& AProperty, std::string_view AText)
{
    auto lines = SplitLines(AText);
    std::erase_if(lines, [](const std::string& ALine) { return TrimView(ALine).empty(); });
    // The number of erased lines becomes the flag. A marker line followed by "copy a b" leaves the
    // text "copy a b" with the flag set; where the marker line stood is not kept.
    const bool merged = std::erase_if(
        lines, [&](const std::string& ALine) { return SameText(TrimView(ALine), PropertyReference(AProperty)); });
    const auto text = Join(lines, "\n");
    // Inside a command the marker stays text, and the IDE must not be told to take it out.
    const bool inherits = merged || ContainsText(text, PropertyReference(AProperty));
    // All three must agree. An own but empty event is not the same as no own event, and equal text
    // with another flag gives a different result in the build.
    if (ANode.PropertyExists(AProperty) && ANode.GetOwnValue(AProperty) == text &&
        ANode.GetMerged(AProperty) == inherits)
        return false;
    ANode.SetValue(AProperty, text);
    ANode.SetMerged(AProperty, inherits);
    return true;
}

bool WriteScalarValue(IOTABuildConfiguration& ANode, const TMcpProjectOption& AOption, std::string_view AValue)
{
    const std::string property = AOption.MSBuildProperty;
    if (IsEventTextOption(AOption))
        return WriteEventText(ANode, property, AValue);

    const auto text = CanonicalAllowedValue(AOption, AValue);
    const bool existed = ANode.PropertyExists(property);
    const auto own = ANode.GetOwnValue(property);
    // An equal value that is only inherited does not stop the write; the node must have the value
    // itself. For booleans a difference in letter case is no change.
    if (existed && (AOption.Kind == okBoolean ? SameText(own, text) : own == text))
        return false;
    if (AOption.Kind == okInteger)
        ANode.SetInteger(property, StrToIntDef(text, 0));
    else if (AOption.Kind == okBoolean)
        ANode.SetBoolean(property, SameText(text, "true"));
    else
        ANode.SetValue(property, text);
    // If the property was there, its value differed and has now been replaced. If it was not, the
    // write counts only if the node really holds the property afterwards.
    return existed || ANode.PropertyExists(property);
}

bool ChangeValue(IOTABuildConfiguration& ANode, const std::string& AProperty, const std::string& AOld,
                 const std::string& ANew)
{
    // AOld need not be the node's own value. WriteVersionToNode passes the block in effect, so a
    // node that already inherits the right one gets no copy of it.
    if (ANew != AOld)
        ANode.SetValue(AProperty, ANew);
    return ANew != AOld;
}

bool WriteKeyValues(IOTABuildConfiguration& ANode, const std::string& AProperty, TMcpOptionMode AMode,
                    std::string_view AText)
{
    const auto current = ANode.GetOwnValue(AProperty);
    // Replacing takes the text as the whole new block, without going through its entries.
    if (AMode == omReplace)
        return ChangeValue(ANode, AProperty, current, Trim(AText));
    // The edits are collected in a copy of the node's own block and written at most once. When
    // removing, only the key of an entry counts and its value is ignored; the other modes set the
    // key.
    auto block = current;
    for (const auto& entry : Pascal::KeyListItems(AText))
        if (const auto key = Pascal::KeyListKey(entry); !key.empty())
            block = AMode == omRemove ? Pascal::RemoveKeyListValue(block, key)
                                      : Pascal::SetKeyListValue(block, key, Pascal::KeyListItemValue(entry),
                                                                Pascal::TKeySpelling::ksGiven);
    return ChangeValue(ANode, AProperty, current, block);
}

/// Empty for an entry that cannot be compared.
std::string NormalizePathEntry(std::string_view AEntry, std::string_view ABaseFolder)
{
    // A path with a macro cannot be expanded here, and a relative one needs a base folder. The
    // empty result means "not comparable", so such an entry is kept and not taken for covered.
    if (Contains(AEntry, "$(") || (IsRelativePath(AEntry) && ABaseFolder.empty()))
        return "";
    return ExpandFileName(AEntry, ABaseFolder);
}

std::string FindGlobalPathMatch(std::string_view AEntry, std::string_view ABaseFolder, const TStringArray& ALibraryPath)
{
    if (const auto folder = NormalizePathEntry(AEntry, ABaseFolder); !folder.empty())
        for (const auto& global : ALibraryPath)
            if (IsSameFolder(global, folder))
                return global;
    return "";
}

std::vector<TMcpSkippedPath> TakeOutCovered(TStringArray& AEntries, std::string_view ABaseFolder,
                                            std::string_view APlatform)
{
    const auto libraryPath = TIDEPaths::GetLibraryPaths(APlatform);
    std::vector<TMcpSkippedPath> skipped;
    // Covered entries leave the list but are recorded with the library folder that matched, so
    // that the caller can explain why they were not added.
    std::erase_if(AEntries, [&](const std::string& AEntry) {
        const auto match = FindGlobalPathMatch(AEntry, ABaseFolder, libraryPath);
        if (!match.empty())
            skipped.push_back({AEntry, match});
        return !match.empty();
    });
    return skipped;
}

TStringArray EditList(TStringArray AList, TMcpOptionMode AMode, TStringArray AEntries)
{
    if (AMode == omReplace)
        AList.clear();
    // Each entry is inserted at the very front, so they are taken from last to first to keep their
    // order. Prepending a, b to c puts in b, then a, and gives a, b, c.
    if (AMode == omPrepend)
        std::ranges::reverse(AEntries);
    for (const auto& entry : AEntries) {
        // An entry that is already there moves to the front when prepended but keeps its place
        // when appended. This also folds duplicates within AEntries into one.
        const auto index = IndexOfText(AList, entry);
        if (index && (AMode == omPrepend || AMode == omRemove))
            AList.erase(AList.begin() + *index);
        if (AMode == omPrepend)
            AList.insert(AList.begin(), entry);
        else if (!index && AMode != omRemove)
            AList.push_back(entry);
    }
    return AList;
}

bool WriteList(IOTABuildConfiguration& ANode, const std::string& AProperty, TMcpOptionMode AMode, TStringArray AEntries)
{
    // A node without own entries inherits the list so far, so its first own entry must not cut
    // that off. This has to be read before SetValues, after which the property exists.
    const bool merged = !ANode.PropertyExists(AProperty) || ANode.GetMerged(AProperty);
    const auto before = ReadOwnListValues(ANode, AProperty);
    const auto after = EditList(before, AMode, std::move(AEntries));
    // Replacing with an empty list on a node that has no own entries ends here too, without
    // creating an empty property.
    if (after == before)
        return false;
    ANode.SetValues(AProperty, after);
    ANode.SetMerged(AProperty, merged);
    return true;
}

bool HasOwnVersionKeys(const IOTABuildConfiguration& ANode)
{
    return !TrimView(ANode.GetOwnValue(VersionKeysProperty)).empty();
}

/// Without AForce, a number that the node inherits correctly is left to inheritance.
bool WriteVersionToNode(IOTABuildConfiguration& ANode, const TVersionNumbers& ANumbers, bool AForce)
{
    bool changed = false;
    for (size_t i = 0; i < ANumbers.size(); ++i) {
        const auto* property = VersionNumberProperties[i];
        if (ReadNodeInteger(ANode, property) != ANumbers[i] || (AForce && !ANode.PropertyExists(property)))
            changed |= ChangeValue(ANode, property, ANode.GetOwnValue(property), std::to_string(ANumbers[i]));
    }
    // A configuration without an own block goes on inheriting its texts. A platform node
    // continues, as the block in effect there may state another version.
    if (ANode.GetPlatform().empty() && !HasOwnVersionKeys(ANode))
        return changed;
    // An own block hides the inherited one, so it must be the whole block and not just the two versions.
    const auto keys = ANode.GetValue(VersionKeysProperty);
    // The call comes before "|| changed" on purpose: the other way round, a changed number would
    // skip the update of the texts.
    return ChangeValue(ANode, VersionKeysProperty, keys, WithVersionKeys(keys, VersionText(ANumbers))) || changed;
}

bool WriteVersionToTree(IOTABuildConfiguration& ANode, const TVersionNumbers& ANumbers, bool AForce)
{
    // The node goes before those below it, so they are compared with the new inherited numbers and
    // get own values only where they still differ. AForce is therefore not passed on.
    bool changed = WriteVersionToNode(ANode, ANumbers, AForce);
    if (!ANode.GetPlatform().empty())
        return changed;
    for (const auto& child : ChildConfigurations(ANode))
        changed |= WriteVersionToTree(*child, ANumbers, false);
    // A platform for which there is no node has nothing to override and is skipped.
    for (const auto& platform : ANode.GetPlatforms())
        if (const auto node = ANode.GetPlatformConfiguration(platform))
            changed |= WriteVersionToNode(*node, ANumbers, false);
    return changed;
}

/// Makes the last node's own block follow the numbers that apply there, and drops it if it then adds nothing.
bool SyncLeafVersionKeys(const TMSBuildChain& AChain)
{
    auto& leaf = *AChain.back().Node;
    if (!HasOwnVersionKeys(leaf))
        return false;
    const auto own = leaf.GetOwnValue(VersionKeysProperty);
    const auto synced = WithVersionKeys(own, VersionAlongChain(AChain));
    if (AChain.size() == 1 || synced != ResolveAlongChain(AChain, AChain.size() - 1, VersionKeysProperty))
        return ChangeValue(leaf, VersionKeysProperty, own, synced);
    leaf.Remove(VersionKeysProperty);
    return true;
}

bool SyncVersionKeysInTree(IOTABuildConfiguration& ANode)
{
    // The configuration comes first, then its platforms, then its children, so the blocks that a
    // node is compared with have already been synced.
    bool changed = SyncLeafVersionKeys(BuildMSBuildChain(ANode, ""));
    for (const auto& platform : ANode.GetPlatforms())
        changed |= SyncLeafVersionKeys(BuildMSBuildChain(ANode, platform));
    for (const auto& child : ChildConfigurations(ANode))
        changed |= SyncVersionKeysInTree(*child);
    return changed;
}

} // namespace

TOptionWrite ApplyProjectOption(IOTABuildConfiguration& ANode, const TMcpProjectOption& AOption, TMcpOptionMode AMode,
                                std::string_view AValue, std::string_view ABaseFolder, std::string_view APlatform)
{
    TOptionWrite write;
    if (AMode == omInherit) {
        write.Changed = ClearOwnOptionValue(ANode, AOption);
        // Clearing a configuration's numbers changes what the nodes below it inherit, so version
        // texts that they state themselves have to follow. A platform node has no such nodes below
        // it.
        if (AOption.Kind == okVersion && ANode.GetPlatform().empty())
            write.Changed |= SyncVersionKeysInTree(ANode);
    } else if (AOption.Kind == okList) {
        auto entries = SplitListValue(AValue);
        // Only adding filters out covered paths; replacing and removing take the entries as given.
        // If every entry is covered, WriteList gets none and reports no change, and Skipped holds
        // the reason.
        if (AOption.CheckGlobalPath && (AMode == omAppend || AMode == omPrepend))
            write.Skipped = TakeOutCovered(entries, ABaseFolder, APlatform);
        write.Changed = WriteList(ANode, AOption.MSBuildProperty, AMode, std::move(entries));
    } else if (AOption.Kind == okKeyValue) {
        write.Changed = WriteKeyValues(ANode, AOption.MSBuildProperty, AMode, AValue);
    } else if (AOption.Kind == okVersion) {
        // The text is parsed before any node is touched, so an invalid version throws and leaves
        // the tree as it was.
        write.Changed = WriteVersionToTree(ANode, ParseVersion(AValue), true);
    } else {
        write.Changed = WriteScalarValue(ANode, AOption, AValue);
    }
    return write;
}

} // namespace Kelm::Mcp
