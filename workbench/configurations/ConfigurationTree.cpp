/*
 * Reads and edits the configurations, platform nodes and property values that a project file keeps
 * in conditional PropertyGroups. A node has a defining group, which tells when it applies and sets
 * its key and those of its ancestors, and value groups, which test that key. Queries walk the
 * groups afresh, so edits show at once. Reading turns a node into a chain and folds the values
 * along it; writing makes missing groups at places that matter, since the last value wins. With
 * FMade set, groups made on the way are recorded and can be taken back.
 */
#include "workbench/configurations/ConfigurationTree.h"

#include "platform/ide/ProjectOptions.h"
#include "workbench/configurations/Properties.h"

#include <algorithm>
#include <fmt/format.h>

namespace Kelm::Workbench {

namespace {

constexpr char DefaultPlatform[] = "Linux64";

/// What a project file leaves out when it has these values.
constexpr std::pair<std::string_view, std::string_view> Defaults[] = {{"VerInfo_MajorVer", "1"},
                                                                      {"Debugger_IncludeSystemVars", "true"}};

// For the key Cfg_1 this is '$(Cfg_1)'!='', with no spaces, as it is compared with compacted
// conditions.
std::string KeyCondition(std::string_view AKey)
{
    return fmt::format("'$({})'!=''", AKey);
}

std::string CompactCondition(const TXmlElement& AGroup)
{
    return ReplaceAll(AGroup.Attribute("Condition"), " ", "");
}

/// The key of the node whose values the group holds; empty for any other group.
std::string ValueGroupKey(const TXmlElement& AGroup)
{
    constexpr std::string_view opening = "'$(";
    const auto condition = CompactCondition(AGroup);
    if (!condition.starts_with(opening))
        return {};
    // Cuts out the key and rebuilds the condition from it. '$(Platform)'=='Linux64' yields
    // Platform here, but the rebuilt text differs, so the group is not taken for a value group.
    const auto key = condition.substr(opening.size(), condition.find(')') - opening.size());
    return condition == KeyCondition(key) ? key : std::string();
}

// Setting the key is not enough: the group of a derived configuration sets its ancestors' keys
// too, but its condition does not test them.
bool Defines(const TXmlElement& AGroup, std::string_view AKey)
{
    return AGroup.Child(AKey) && ValueGroupKey(AGroup).empty() &&
           ContainsText(CompactCondition(AGroup), KeyCondition(AKey));
}

void AppendUnconditional(std::vector<TXmlElement>& AProperties, const TXmlElement& AGroup)
{
    // A property with a condition of its own is left out, because conditions are not evaluated
    // here; it is neither read nor overwritten.
    std::ranges::copy_if(AGroup.Children(), std::back_inserter(AProperties),
                         [](const TXmlElement& AProperty) { return !AProperty.FindAttribute("Condition"); });
}

// Searches from the back, since the last of several equal names is the one that counts. Gives an
// empty element if there is none.
TXmlElement LastNamed(const std::vector<TXmlElement>& AElements, std::string_view AName)
{
    const auto found = std::find_if(AElements.rbegin(), AElements.rend(),
                                    [&](const TXmlElement& AElement) { return SameText(AElement.Name(), AName); });
    return found == AElements.rend() ? TXmlElement() : *found;
}

void AppendWithDescendants(std::vector<TConfigurationInfo>& AOrdered, std::vector<TConfigurationInfo>& ARemaining,
                           TConfigurationInfo AConfiguration)
{
    // Depth first: a configuration is followed by its whole branch before its next sibling.
    AOrdered.push_back(AConfiguration);
    const auto isChild = [&](const TConfigurationInfo& AOther) {
        return SameText(AOther.ParentKey, AConfiguration.Key);
    };
    // The search starts anew each time, because the erasure and the recursion change the list and
    // invalidate iterators. Each configuration leaves the list before its children are sought, so
    // a cycle cannot go on for ever.
    for (auto child = std::ranges::find_if(ARemaining, isChild); child != ARemaining.end();
         child = std::ranges::find_if(ARemaining, isChild)) {
        auto next = std::move(*child);
        ARemaining.erase(child);
        AppendWithDescendants(AOrdered, ARemaining, std::move(next));
    }
}

// Returns a copy, so callers may pass a temporary list.
std::optional<TConfigurationInfo> FindBy(const std::vector<TConfigurationInfo>& AList,
                                         std::string TConfigurationInfo::*AField, std::string_view AText)
{
    const auto found = std::ranges::find_if(AList, [&](const auto& AInfo) { return SameText(AInfo.*AField, AText); });
    return found == AList.end() ? std::nullopt : std::optional(*found);
}

std::string Continue(std::string AText, const std::string& AMarker, const std::string& AInherited)
{
    // With nothing to inherit, the separator before the marker goes too: a;$(X) becomes a and not
    // "a;". With b inherited it becomes a;b. Text without a marker simply replaces what was
    // inherited.
    if (AInherited.empty())
        for (const auto* separator : {";", "\n"})
            AText = ReplaceAllText(AText, separator + AMarker, "");
    AText = ReplaceAllText(AText, AMarker, AInherited);
    // A value that names its marker twice doubles what it inherits at each level, so the size is
    // checked at every step.
    CheckPropertySize(AText);
    return AText;
}

} // namespace

std::vector<TConfigurationInfo> TConfigurationTree::ListedConfigurations() const
{
    std::vector<TConfigurationInfo> listed;
    for (const auto& group : FRoot.Children("ItemGroup"))
        for (const auto& item : group.Children("BuildConfiguration")) {
            const auto key = Trim(item.Child("Key").Text());
            // Skips entries without a key, the base, which Configurations adds itself, and
            // repeated keys, of which the first counts.
            if (key.empty() || SameText(key, BaseKey) || FindBy(listed, &TConfigurationInfo::Key, key))
                continue;
            // The parent is taken from the list entry if it names one, otherwise from the group
            // that defines the configuration.
            const auto parent = item.Child("CfgParent") ? item : DefiningGroup(key);
            listed.push_back({item.Attribute("Include"), key, Trim(parent.Child("CfgParent").Text())});
        }
    return listed;
}

std::vector<TConfigurationInfo> TConfigurationTree::Configurations() const
{
    auto remaining = ListedConfigurations();
    std::vector<TConfigurationInfo> ordered;
    // The base comes first even if the file does not list it, so the result is never empty.
    AppendWithDescendants(ordered, remaining, {BaseKey, BaseKey, ""});
    // What is left has no parent, or is its own ancestor.
    while (!remaining.empty()) {
        // If A and B name each other as parent, A is hung under the base and B stays under A.
        // After this loop every chain of parents ends at the base.
        auto orphan = std::move(remaining.front());
        remaining.erase(remaining.begin());
        orphan.ParentKey = BaseKey;
        AppendWithDescendants(ordered, remaining, std::move(orphan));
    }
    return ordered;
}

std::optional<TConfigurationInfo> TConfigurationTree::FindByKey(std::string_view AKey) const
{
    return FindBy(Configurations(), &TConfigurationInfo::Key, AKey);
}

std::optional<TConfigurationInfo> TConfigurationTree::FindByName(std::string_view AName) const
{
    return FindBy(Configurations(), &TConfigurationInfo::Name, AName);
}

TConfigurationInfo TConfigurationTree::Add(const std::string& AName, const std::string& AParentKey) const
{
    // A key counts as taken if the text of the project names it in a condition, as the start of a
    // longer key such as a platform node's, or as the content of an element. Leftovers of a
    // removed configuration thus cannot attach themselves to a new one.
    const auto isTaken = [text = FRoot.ToString()](const std::string& AKey) {
        return ContainsText(text, "$(" + AKey + ")") || ContainsText(text, "$(" + AKey + "_") ||
               ContainsText(text, ">" + AKey + "<");
    };
    TConfigurationInfo added{AName, "Cfg_1", AParentKey};
    for (int number = 2; isTaken(added.Key); ++number)
        added.Key = fmt::format("Cfg_{}", number);
    // The list entry must come before the definition, because Define looks up the name and the
    // ancestors in that list.
    AddItem(added);
    Define({added.Key});
    return added;
}

TXmlElement TConfigurationTree::AddItem(const TConfigurationInfo& AConfiguration) const
{
    // New entries go after the last one. If there is no list yet, an entry for the base is made
    // first, by one recursive call.
    const auto siblings = FRoot.Descendants("BuildConfiguration");
    TXmlElement item;
    if (!siblings.empty())
        item = siblings.back().AddAfter("BuildConfiguration");
    else if (AConfiguration.Key == BaseKey)
        item = FRoot.EnsureChild("ItemGroup").AddChild("BuildConfiguration");
    else
        item = AddItem({BaseKey, BaseKey, ""}).AddAfter("BuildConfiguration");
    item.SetAttribute("Include", AConfiguration.Name);
    item.AddChild("Key").SetText(AConfiguration.Key);
    if (!AConfiguration.ParentKey.empty())
        item.AddChild("CfgParent").SetText(AConfiguration.ParentKey);
    return item;
}

void TConfigurationTree::Remove(const TConfigurationInfo& AConfiguration, const TStringArray& APlatforms) const
{
    // The configuration's platform nodes have keys of their own, so their groups are sought as
    // well. Configurations derived from this one are not touched; Configurations() lists them
    // under the base afterwards.
    TStringArray keys{AConfiguration.Key};
    for (const auto& platform : APlatforms)
        keys.push_back(TNodeId{AConfiguration.Key, platform}.Key());
    for (const auto& key : keys)
        for (const auto& group : Groups())
            if (SameText(ValueGroupKey(group), key) || Defines(group, key)) {
                // Forgotten before it is removed, so that the record does not keep an element that
                // has left the document.
                if (FMade)
                    FMade->Forget(group);
                group.Remove();
            }
    for (const auto& item : FRoot.Descendants("BuildConfiguration"))
        if (SameText(Trim(item.Child("Key").Text()), AConfiguration.Key))
            item.Remove();
}

TXmlElement TConfigurationTree::Selection(std::string_view AName) const
{
    // The group must be unconditional, but the element itself may have a condition, as the one
    // made by SetSelection does.
    for (const auto& group : Groups())
        if (group.Child(AName) && !group.FindAttribute("Condition"))
            return group.Child(AName);
    return {};
}

void TConfigurationTree::SetSelection(const std::string& AName, const std::string& AValue) const
{
    auto element = Selection(AName);
    if (!element) {
        element = FirstGroup().AddChild(AName);
        // With this condition the stored choice applies only where nothing has set the property
        // before.
        element.SetAttribute("Condition", fmt::format("'$({})'==''", AName));
    }
    element.SetText(AValue);
}

TConfigurationInfo TConfigurationTree::Active() const
{
    const auto all = Configurations();
    // If the selected name is unknown, the first configuration below the base is taken: the index
    // is 1 when there is more than the base, otherwise 0.
    return FindBy(all, &TConfigurationInfo::Name, Trim(Selection("Config").Text())).value_or(all[all.size() > 1]);
}

std::string TConfigurationTree::ActivePlatform() const
{
    const auto platform = Trim(Selection("Platform").Text());
    return platform.empty() ? DefaultPlatform : platform;
}

/// The keys from the base down to this one.
TStringArray TConfigurationTree::Lineage(const std::string& AKey) const
{
    // Climbs from the key to the base and puts each parent in front. It ends because
    // Configurations() has broken up cycles; an unknown key gives an empty list.
    const auto all = Configurations();
    TStringArray keys;
    for (auto info = FindBy(all, &TConfigurationInfo::Key, AKey); info;
         info = FindBy(all, &TConfigurationInfo::Key, info->ParentKey))
        keys.insert(keys.begin(), info->Key);
    return keys;
}

TChain TConfigurationTree::IdeChain(const TNodeId& ANode) const
{
    // For Cfg_2 below Cfg_1 on Linux64 the steps are base, base on Linux64, Cfg_1, Cfg_1 on
    // Linux64, Cfg_2, Cfg_2 on Linux64. Later steps override earlier ones.
    TChain chain;
    for (const auto& key : Lineage(ANode.ConfigurationKey)) {
        chain.push_back({key});
        if (!ANode.Platform.empty())
            chain.push_back({key, ANode.Platform});
    }
    return chain;
}

TChain TConfigurationTree::BuildChain(const TNodeId& ANode) const
{
    auto chain = IdeChain(ANode);
    // Leaves out the platform nodes of the configurations in between; in the example for IdeChain,
    // Cfg_1 on Linux64 goes.
    std::erase_if(chain, [&](const TNodeId& AStep) {
        return !AStep.Platform.empty() && !MatchText(AStep.ConfigurationKey, {BaseKey, ANode.ConfigurationKey});
    });
    return chain;
}

std::vector<TXmlElement> TConfigurationTree::OwnProperties(const TNodeId& ANode) const
{
    std::vector<TXmlElement> properties;
    // Several groups may test the same key; their properties are joined in file order, so the last
    // still wins.
    for (const auto& group : Groups())
        if (SameText(ValueGroupKey(group), ANode.Key()))
            AppendUnconditional(properties, group);
    return properties;
}

std::vector<TXmlElement> TConfigurationTree::ProjectProperties() const
{
    // The properties that hold whatever the configuration is; ValueAlong takes them in before the
    // first node of a chain.
    std::vector<TXmlElement> properties;
    for (const auto& group : Groups())
        if (!group.FindAttribute("Condition"))
            AppendUnconditional(properties, group);
    return properties;
}

TXmlElement TConfigurationTree::OwnElement(const TNodeId& ANode, std::string_view AProperty) const
{
    return LastNamed(OwnProperties(ANode), AProperty);
}

std::optional<std::string> TConfigurationTree::OwnValue(const TNodeId& ANode, std::string_view AProperty) const
{
    const auto element = OwnElement(ANode, AProperty);
    // An empty element gives an empty text, which overrides inherited values; a missing one gives
    // nothing.
    return element ? std::optional(element.Text()) : std::nullopt;
}

void TConfigurationTree::SetOwnValue(const TNodeId& ANode, std::string_view AProperty, std::string_view AValue) const
{
    const auto element = LastNamed(OwnProperties(ANode), AProperty);
    (element ? element : EnsureValueGroup(ANode).AddChild(AProperty)).SetText(AValue);
}

void TConfigurationTree::RemoveOwnValue(const TNodeId& ANode, std::string_view AProperty) const
{
    // Removes duplicates as well; taking away just the last would bring an earlier one into force.
    while (const auto element = LastNamed(OwnProperties(ANode), AProperty))
        element.Remove();
    DropMadeGroups(ANode);
}

TXmlElement TConfigurationTree::DecidingElement(const TChain& AChain, std::string_view AProperty) const
{
    // Goes from the most specific node back to the project's own properties. Built-in defaults
    // have no element, so a property that rests on them gives an empty result.
    for (auto node = AChain.rbegin(); node != AChain.rend(); ++node)
        if (const auto element = LastNamed(OwnProperties(*node), AProperty))
            return element;
    return LastNamed(ProjectProperties(), AProperty);
}

std::string TConfigurationTree::ValueAlong(const TChain& AChain, std::string_view AProperty) const
{
    // Folds from the weakest source to the strongest: default, project properties, then the chain.
    // With A at the base and B;$(X) in Cfg_1, property X is B;A.
    std::string value;
    for (const auto& [name, text] : Defaults)
        if (SameText(name, AProperty))
            value = text;
    const auto marker = PropertyReference(AProperty);
    if (const auto outside = LastNamed(ProjectProperties(), AProperty))
        value = Continue(outside.Text(), marker, value);
    for (const auto& node : AChain)
        if (const auto own = OwnValue(node, AProperty))
            value = Continue(*own, marker, value);
    return value;
}

void TConfigurationTree::CheckReadable(std::string_view AProperty, const TStringArray& APlatforms) const
{
    // The values are thrown away; the calls are made for the exception that an oversized text
    // raises. Both chains are tried for a platform, since they can take in different nodes.
    for (const auto& configuration : Configurations()) {
        ValueAlong(IdeChain({configuration.Key}), AProperty);
        for (const auto& platform : APlatforms) {
            ValueAlong(IdeChain({configuration.Key, platform}), AProperty);
            ValueAlong(BuildChain({configuration.Key, platform}), AProperty);
        }
    }
}

void TConfigurationTree::WriteReadable(TXmlElement AElement, const TNodeId& ANode, std::string_view AProperty,
                                       std::string_view AValue, const TStringArray& APlatforms) const
{
    // Comes before any change, so a failure here leaves nothing to undo.
    CheckStoredValueSize(AProperty, AValue);
    const auto previous = AElement ? std::optional(AElement.Text()) : std::nullopt;
    const auto element = AElement ? AElement : EnsureValueGroup(ANode).AddChild(AProperty);
    element.SetText(AValue);
    // The value flows into derived nodes through their markers, so it may fit here and be too long
    // further down. That is why the whole tree is checked after the write.
    try {
        CheckReadable(AProperty, APlatforms);
    } catch (...) {
        // An element that was there gets its old text back; a new one is removed along with the
        // groups made for it, and the caller still sees the exception.
        if (previous) {
            element.SetText(*previous);
        } else {
            element.Remove();
            DropMadeGroups(ANode);
        }
        throw;
    }
}

void TMadeGroups::Add(const TXmlElement& AElement, std::size_t ANamedOutside)
{
    FMade.push_back({AElement, ANamedOutside});
}

std::vector<TMadeGroups::TMade>::const_iterator TMadeGroups::Find(const TXmlElement& AElement) const
{
    return std::ranges::find(FMade, AElement, &TMade::Element);
}

bool TMadeGroups::Contains(const TXmlElement& AElement) const
{
    return Find(AElement) != FMade.end();
}

std::size_t TMadeGroups::NamedOutsideWhenMade(const TXmlElement& AElement) const
{
    const auto found = Find(AElement);
    // An element that was not recorded gives 0, as does one that nothing else named.
    return found == FMade.end() ? 0 : found->NamedOutside;
}

void TMadeGroups::Forget(const TXmlElement& AElement)
{
    std::erase_if(FMade, [&](const TMade& AMade) { return AMade.Element == AElement; });
}

TXmlElement TConfigurationTree::FirstGroup() const
{
    // Yields an unconditional group that stands before all others, and makes one if the file
    // starts with a conditional group or has none.
    const auto groups = Groups();
    if (groups.empty())
        return FRoot.AddChild("PropertyGroup");
    return groups.front().FindAttribute("Condition") ? groups.front().AddBefore("PropertyGroup") : groups.front();
}

TXmlElement TConfigurationTree::DefiningGroup(std::string_view AKey) const
{
    for (const auto& group : Groups())
        if (Defines(group, AKey))
            return group;
    return {};
}

TXmlElement TConfigurationTree::LastDefiningGroup() const
{
    // A defining group is known by its first child, which is the key it defines. The first group
    // stands in if no node is defined yet.
    auto last = FirstGroup();
    for (const auto& group : Groups())
        if (const auto children = group.Children(); !children.empty() && Defines(group, children.front().Name()))
            last = group;
    return last;
}

// A platform node is defined right after its configuration, and a configuration after all others. That order is what
// keeps a parent's platform node out of the build of a derived configuration.
TXmlElement TConfigurationTree::Define(const TNodeId& ANode) const
{
    const auto key = ANode.Key();
    // Makes repeated calls harmless: a node that is defined keeps its group and its place.
    if (const auto existing = DefiningGroup(key))
        return existing;

    // Includes the configuration itself, which is the parent of a platform node. For a
    // configuration it is taken off the end below.
    auto ancestors = Lineage(ANode.ConfigurationKey);
    TXmlElement group;
    if (!ANode.Platform.empty()) {
        group = Define({ANode.ConfigurationKey}).AddAfter("PropertyGroup");
        // The node applies when platform and configuration match, or when its key has been set
        // already.
        group.SetAttribute("Condition", fmt::format("('$(Platform)'=='{}' and '$({})'=='true') or {}", ANode.Platform,
                                                    ANode.ConfigurationKey, KeyCondition(key)));
    } else {
        ancestors.pop_back();
        if (const auto first = FirstGroup(); ancestors.empty() && !first.Child(BaseKey)) {
            const auto marker = first.AddChild(BaseKey);
            marker.SetText("True");
            if (FMade)
                FMade->Add(marker);
        } else
            Define({ancestors.back()});
        group = (ancestors.empty() ? FirstGroup() : LastDefiningGroup()).AddAfter("PropertyGroup");
        // For Cfg_1 named Debug this is '$(Config)'=='Debug' or '$(Cfg_1)'!=''. The lookup needs
        // the configuration to be listed, which Add and FindOrAddValueGroup see to before they
        // call.
        group.SetAttribute("Condition",
                           fmt::format("'$(Config)'=='{}' or {}", FindByKey(key)->Name, KeyCondition(key)));
    }
    // Must be the first child, because LastDefiningGroup and EnsureValueGroup read the defined key
    // from there.
    group.AddChild(key).SetText("true");
    if (!ancestors.empty())
        group.AddChild("CfgParent").SetText(ancestors.back());
    // Setting the ancestors' keys is what switches on their value groups in a build of this node.
    for (auto ancestor = ancestors.rbegin(); ancestor != ancestors.rend(); ++ancestor)
        group.AddChild(*ancestor).SetText("true");
    return group;
}

/// Whether the values of the group with that key take precedence over the node's in some build.
bool TConfigurationTree::Overrides(const std::string& AGroupKey, const TNodeId& ANode) const
{
    const bool isBase = SameText(ANode.ConfigurationKey, BaseKey);
    // A platform node of the base gives way to the groups of all other configurations. One of a
    // derived configuration gives way to none, so its group can stand last.
    if (!ANode.Platform.empty())
        return isBase && !SameText(AGroupKey, BaseKey) && !StartsWithText(AGroupKey, std::string(BaseKey) + "_");
    // A key that is no configuration belongs to a platform node, and its last part is cut off:
    // Cfg_1_Linux64 gives Cfg_1. The lookup comes first, because Cfg_1 itself would be cut to Cfg.
    const auto owner = FindByKey(AGroupKey) ? AGroupKey : AGroupKey.substr(0, AGroupKey.rfind('_'));
    return isBase || IndexOfText(Lineage(owner), ANode.ConfigurationKey);
}

TXmlElement TConfigurationTree::EnsureValueGroup(const TNodeId& ANode) const
{
    if (!FMade)
        return FindOrAddValueGroup(ANode);
    // One call can add several groups, such as definitions of ancestors, so the new ones are found
    // by comparing the lists before and after.
    const auto before = Groups();
    const auto group = FindOrAddValueGroup(ANode);
    for (const auto& made : Groups()) {
        if (std::ranges::find(before, made) != before.end())
            continue;
        const auto children = made.Children();
        const auto defined = children.empty() ? std::string() : std::string(children.front().Name());
        // For a defining group the number of others that already name its key is kept;
        // DropMadeGroups compares it with the number at that time.
        FMade->Add(made, !defined.empty() && Defines(made, defined) ? CountNamedOutside(defined) : 0);
    }
    return group;
}

// The value that stands last in the file wins, so a new group goes before those that must override it.
TXmlElement TConfigurationTree::FindOrAddValueGroup(const TNodeId& ANode) const
{
    if (!FindByKey(ANode.ConfigurationKey))
        throw EInvalidOpException("The build configuration has been removed.");
    // The definition sets the key that the value group tests. It also has to exist before the
    // place is chosen, since new value groups may go after the last definition.
    Define(ANode);

    auto groups = Groups();
    std::erase_if(groups, [](const TXmlElement& AGroup) { return ValueGroupKey(AGroup).empty(); });
    // From the back, so that of several groups for the node the one that wins is returned.
    for (auto group = groups.rbegin(); group != groups.rend(); ++group)
        if (SameText(ValueGroupKey(*group), ANode.Key()))
            return *group;

    // With groups for the base and for Cfg_1, a new one for the base on Linux64 goes between them:
    // the base's does not override it, but that of Cfg_1 does.
    const auto later = std::ranges::find_if(
        groups, [&](const TXmlElement& AGroup) { return Overrides(ValueGroupKey(AGroup), ANode); });
    // If nothing overrides the node, the group goes after the last value group, or after the
    // definitions when there is none.
    const auto added = later != groups.end()
                           ? later->AddBefore("PropertyGroup")
                           : (groups.empty() ? LastDefiningGroup() : groups.back()).AddAfter("PropertyGroup");
    added.SetAttribute("Condition", KeyCondition(ANode.Key()));
    return added;
}

void TConfigurationTree::DropMadeGroups(const TNodeId& ANode) const
{
    // Without a record nothing tells a group made here from one that was in the file before, so
    // none is removed.
    if (!FMade)
        return;
    const auto key = ANode.Key();
    bool holdsValues = false;
    for (const auto& group : Groups()) {
        if (!SameText(ValueGroupKey(group), key))
            continue;
        // One group with content is enough to keep the definition. An empty group goes only if it
        // was made here.
        if (!group.Children().empty()) {
            holdsValues = true;
        } else if (FMade->Contains(group)) {
            FMade->Forget(group);
            group.Remove();
        }
    }
    if (holdsValues)
        return;
    // Groups that named the node before its definition was made did without it; one named since counts on it.
    if (const auto defining = DefiningGroup(key);
        defining && FMade->Contains(defining) && CountNamedOutside(key) <= FMade->NamedOutsideWhenMade(defining)) {
        FMade->Forget(defining);
        defining.Remove();
        DropMadeMarkers(key);
    }
}

/// The node's marker that a definition put into the first group goes with it, and that group too when it was made
/// for the marker alone.
void TConfigurationTree::DropMadeMarkers(std::string_view AKey) const
{
    // Define records such a marker for the base alone, so for other keys this finds nothing to
    // remove.
    for (const auto& group : Groups()) {
        const auto marker = group.Child(AKey);
        if (!marker || !FMade->Contains(marker))
            continue;
        FMade->Forget(marker);
        marker.Remove();
        // Checked after the marker is gone, since the group may have gained other properties in
        // the meantime and must then stay.
        if (FMade->Contains(group) && group.Children().empty()) {
            FMade->Forget(group);
            group.Remove();
        }
    }
}

/// How many groups other than the key's own test the key in their condition or set it: those that count on the node.
std::size_t TConfigurationTree::CountNamedOutside(std::string_view AKey) const
{
    // The closing parenthesis belongs to the search, so that Cfg_1 is not found in $(Cfg_10) or
    // $(Cfg_1_Linux64).
    const auto reference = fmt::format("$({})", AKey);
    return static_cast<std::size_t>(std::ranges::count_if(Groups(), [&](const TXmlElement& AGroup) {
        return !Defines(AGroup, AKey) && !SameText(ValueGroupKey(AGroup), AKey) &&
               (AGroup.Child(AKey) || ContainsText(CompactCondition(AGroup), reference));
    }));
}

} // namespace Kelm::Workbench
