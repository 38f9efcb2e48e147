/*
 * Works out what a build would use for an option by folding the nodes it applies, base first, with
 * each node's own value merged onto the result so far. BuildMSBuildChain fixes the nodes and their
 * order, and the functions that take a chain fold its first steps with a merge that suits the kind
 * of option. LoadResolvedCopies reads the copies that a saved project file holds, and
 * ResolveOptionValue prefers such a copy to the folded value. Texts are normalized before they are
 * compared, because a copy and the nodes can spell the same commands differently. Nothing here
 * changes a node.
 */
#include "mcp/tools/project/options/Kelm.MCP.ProjectOptions.Evaluation.h"

#include "mcp/tools/project/options/Kelm.MCP.ProjectOptions.Values.h"
#include "platform/os/Files.h"
#include "platform/runtime/Regex.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"
#include "platform/runtime/Xml.h"

#include <fmt/format.h>

namespace Kelm::Mcp {

namespace {

/// Puts a node's own value on top of what the steps before it gave.
using TMerge = std::string (*)(const IOTABuildConfiguration& ANode, const std::string& AProperty,
                               const std::string& ASoFar);

// Without a reference to the property in the own value, ASoFar is dropped: the node overrides
// everything before it. With one, ASoFar takes its place, so an own "x", reference, "y" over "z"
// gives x, z, y.
std::string MergeText(const IOTABuildConfiguration& ANode, const std::string& AProperty, const std::string& ASoFar)
{
    return ReplaceAllText(ANode.GetOwnValue(AProperty), PropertyReference(AProperty), ASoFar);
}

// The marker's position decides where the earlier entries go. Own entries a, marker, b over "x;y"
// give "a;x;y;b". With no marker but the merged flag set they go last, "a;b;x;y", and with neither
// they are lost.
std::string MergeListNodeValue(const IOTABuildConfiguration& ANode, const std::string& AProperty,
                               const std::string& ASoFar)
{
    TStringArray pieces;
    bool placed = false;
    for (const auto& entry : ANode.GetOwnValues(AProperty)) {
        const bool isMarker = SameText(TrimView(entry), PropertyReference(AProperty));
        pieces.push_back(isMarker ? ASoFar : Trim(entry));
        placed |= isMarker;
    }
    if (!placed && ANode.GetMerged(AProperty))
        pieces.push_back(ASoFar);
    // A blank own entry or an empty ASoFar would otherwise leave a stray ";" in the result.
    std::erase(pieces, "");
    return Join(pieces, ";");
}

std::string MergeEventText(const IOTABuildConfiguration& ANode, const std::string& AProperty, const std::string& ASoFar)
{
    const auto text = AdjustLineBreaks(ANode.GetOwnValue(AProperty), "\n");
    // A reference within the text wins over the merged flag, or the inherited commands would be
    // put in twice. With only the flag, they follow the own ones: own "b" over "a" gives "b", then
    // "a".
    if (ContainsText(text, PropertyReference(AProperty)))
        return ReplaceAllText(text, PropertyReference(AProperty), ASoFar);
    if (!ANode.GetMerged(AProperty) || ASoFar.empty())
        return text;
    return text.empty() ? ASoFar : text + "\n" + ASoFar;
}

/// Nothing if none of the steps sets the property.
std::optional<std::string> Fold(const TMSBuildChain& AChain, size_t ACount, const std::string& AProperty, TMerge AMerge)
{
    // Stays without a value until some step has the property, so "set to empty" and "not set at
    // all" remain distinct for the callers.
    std::optional<std::string> value;
    for (const auto& step : std::span(AChain).first(std::min(ACount, AChain.size())))
        if (step.Node->PropertyExists(AProperty))
            value = AMerge(*step.Node, AProperty, value.value_or(""));
    return value;
}

std::string FoldOrDefault(const TMSBuildChain& AChain, size_t ACount, const std::string& AProperty, TMerge AMerge)
{
    if (auto value = Fold(AChain, ACount, AProperty, AMerge))
        return *value;
    // No step sets the property, so the base node answers for what lies beyond the chain. With no
    // steps counted, not even the base's own value may show, hence InheritedValue. The chain must
    // have at least one step.
    const auto& base = *AChain.front().Node;
    return ACount == 0 ? base.InheritedValue(AProperty) : base.GetValue(AProperty);
}

std::string VersionFrom(const std::function<std::string(const std::string&)>& AValueOf)
{
    TVersionNumbers numbers;
    std::ranges::transform(VersionNumberProperties, numbers.begin(),
                           [&](const char* AProperty) { return StrToIntDef(Trim(AValueOf(AProperty)), 0); });
    return VersionText(numbers);
}

// Loading and lookup must both build their keys here: lower case is what makes the map ignore the
// letter case of all three parts.
std::string ResolvedCopyKey(std::string_view AConfiguration, std::string_view APlatform, std::string_view AProperty)
{
    return UnicodeLowerCase(fmt::format("{}|{}|{}", AConfiguration, APlatform, AProperty));
}

} // namespace

TMSBuildChain BuildMSBuildChain(IOTABuildConfiguration& ANode, std::string_view APlatform)
{
    std::vector<TConfigNode> lineage;
    // A platform node is replaced by its configuration here. It comes back into the chain only
    // through APlatform, so a caller that starts from a platform node has to pass that node's
    // platform too.
    for (auto node = ANode.GetPlatform().empty() ? TConfigNode(&ANode) : ANode.GetParent(); node;
         node = node->GetParent())
        lineage.insert(lineage.begin(), node);

    TMSBuildChain chain;
    for (const auto& node : lineage) {
        chain.push_back({node, node->GetName()});
        // Configurations between the base and the built one give their own node but not their
        // platform node. For ReleaseSetup below Release and Win64, with all platform nodes
        // present, the steps are Base, Base/Win64, Release, ReleaseSetup, ReleaseSetup/Win64.
        if (node == lineage.front() || node == lineage.back())
            if (const auto platformNode = FindPlatformNode(*node, APlatform))
                chain.push_back({platformNode, fmt::format("{}/{}", node->GetName(), APlatform)});
    }
    return chain;
}

std::string ResolveAlongChain(const TMSBuildChain& AChain, size_t ACount, const std::string& AProperty)
{
    return FoldOrDefault(AChain, ACount, AProperty, MergeText);
}

std::string ResolveOptionAlongChain(const TMSBuildChain& AChain, size_t ACount, const TMcpProjectOption& AOption)
{
    // An event that no step sets is empty; unlike other options, it does not fall back to the base
    // node's value.
    if (IsEventTextOption(AOption))
        return Fold(AChain, ACount, AOption.MSBuildProperty, MergeEventText).value_or("");
    return FoldOrDefault(AChain, ACount, AOption.MSBuildProperty,
                         AOption.Kind == okList ? MergeListNodeValue : MergeText);
}

std::string VersionAlongChain(const TMSBuildChain& AChain)
{
    // Each number is folded by itself, so one version can take its parts from different nodes.
    return VersionFrom([&](const auto& AProperty) { return ResolveAlongChain(AChain, AChain.size(), AProperty); });
}

std::string VersionKeysAlongChain(const TMSBuildChain& AChain)
{
    return ResolveAlongChain(AChain, AChain.size(), VersionKeysProperty);
}

std::string EffectiveOptionValue(const TMSBuildChain& AChain, const TMcpProjectOption& AOption)
{
    if (AOption.Kind == okVersion)
        return VersionAlongChain(AChain);
    // A build does not read such an option, so the chain says nothing about it and the last node's
    // value in the IDE counts.
    if (AOption.IdeOnly)
        return AChain.back().Node->GetValue(AOption.MSBuildProperty);
    return ResolveOptionAlongChain(AChain, AChain.size(), AOption);
}

TStringArray ReadOwnListValues(const IOTABuildConfiguration& ANode, const std::string& AProperty)
{
    auto entries = ANode.GetOwnValues(AProperty);
    // Trimming serves the test only; the entries that stay keep their blanks.
    std::erase_if(entries, [marker = PropertyReference(AProperty)](const std::string& AEntry) {
        return MatchText(TrimView(AEntry), {"", marker});
    });
    return entries;
}

int ReadNodeInteger(const IOTABuildConfiguration& ANode, const std::string& AProperty)
{
    return StrToIntDef(Trim(ANode.GetValue(AProperty)), 0);
}

std::string NodeVersionText(const IOTABuildConfiguration& ANode)
{
    return VersionFrom([&](const auto& AProperty) { return ANode.GetValue(AProperty); });
}

TResolvedCopies LoadResolvedCopies(const std::string& AProjectFile)
{
    // Only groups whose condition compares both Config and Platform, in that order and nothing
    // more, can hold copies; other groups are skipped.
    static const TRegex condition(
        R"(^\s*'\$\(Config\)'\s*==\s*'([^']*)'\s+and\s+'\$\(Platform\)'\s*==\s*'([^']*)'\s*$)", {.IgnoreCase = true});
    TResolvedCopies copies;
    if (!FileExists(AProjectFile))
        return copies;
    const auto document = TXmlDocument::Parse(ReadFileBytes(AProjectFile));
    for (const auto& group : document.Root().Children("PropertyGroup")) {
        const auto text = group.Attribute("Condition");
        if (const auto match = condition.Match(text))
            for (const auto& property : group.Children())
                copies[ResolvedCopyKey(match->Group(1), match->Group(2), property.Name())] = property.Text();
    }
    return copies;
}

bool HasResolvedCopySlot(const IOTABuildConfiguration& ANode, std::string_view APlatform,
                         const TMcpProjectOption& AOption)
{
    return AOption.ResolvedCopy && !TrimView(APlatform).empty() && ANode.GetParent();
}

std::optional<std::string> TryGetResolvedCopy(const TResolvedCopies& ACopies, const IOTABuildConfiguration& ANode,
                                              std::string_view APlatform, const TMcpProjectOption& AOption)
{
    const auto copy = ACopies.find(ResolvedCopyKey(ANode.GetName(), APlatform, AOption.MSBuildProperty));
    // Finding an entry is not enough: the group may also hold ordinary properties, which must not
    // pass for copies.
    if (copy == ACopies.end() || !HasResolvedCopySlot(ANode, APlatform, AOption))
        return std::nullopt;
    return copy->second;
}

/// A build event as the .dproj joins its lines, "&&" between them, with no blank beside an "&". The joined copy
/// cannot be split back at "&&" where a line ends in "&" ("a &" and "b" give "a &&&b"), so both sides are compared
/// joined; blanks beside an "&" do not change what the command does.
std::string ComparableEventText(std::string_view AText)
{
    std::string result;
    // The lines "a & b" and "c" are joined to "a & b&&c" and come out as "a&b&&c". Blanks before
    // an "&" are taken back off the result, and those after it are never added.
    for (const char c : Join(SplitTrimmed(AText, CrLf), "&&")) {
        if (c == '&')
            while (!result.empty() && IsInlineBlank(result.back()))
                result.pop_back();
        else if (IsInlineBlank(c) && !result.empty() && result.back() == '&')
            continue;
        result += c;
    }
    return result;
}

std::string NormalizeForComparison(const TMcpProjectOption& AOption, std::string_view AText)
{
    return IsEventTextOption(AOption) ? ComparableEventText(AText) : Trim(AText);
}

bool ResolvedValuesMatch(const TMcpProjectOption& AOption, std::string_view AFirst, std::string_view ASecond)
{
    const auto first = NormalizeForComparison(AOption, AFirst);
    const auto second = NormalizeForComparison(AOption, ASecond);
    // Free text must agree in letter case too. Booleans and options with a fixed set of values
    // ignore case and let an empty text stand for the default, so "" matches "False" for a
    // boolean.
    if (AOption.Kind != okBoolean && AOption.AllowedValues.empty())
        return first == second;
    const std::string unset = AOption.Kind == okBoolean ? "false" : "Always";
    return SameText(first.empty() ? unset : first, second.empty() ? unset : second);
}

std::string ResolveOptionValue(IOTABuildConfiguration& ANode, std::string_view APlatform,
                               const TMcpProjectOption& AOption, const TResolvedCopies& ACopies)
{
    if (auto copy = TryGetResolvedCopy(ACopies, ANode, APlatform, AOption))
        return *copy;
    return EffectiveOptionValue(BuildMSBuildChain(ANode, APlatform), AOption);
}

} // namespace Kelm::Mcp
