/*
 * Answers the IDE's questions about one configuration or platform node and writes its properties.
 * The object holds keys alone, and each call asks the project for its tree again. Changes to the
 * nodes end in Written, which refreshes the build event copies and marks the project modified. A
 * stored value may contain a reference to its own property, the marker, which stands for the
 * inherited value: GetOwnValue and GetOwnValues hide a final one, GetMerged reports it and
 * SetMerged adds or removes it.
 */
#include "workbench/configurations/BuildConfiguration.h"

#include "workbench/configurations/BuildEvents.h"
#include "workbench/configurations/PlatformList.h"
#include "workbench/configurations/ProjectOptions.h"
#include "workbench/projects/Project.h"

namespace Kelm::Workbench {

namespace {

char SeparatorOf(std::string_view AProperty)
{
    return IsEventText(AProperty) ? '\n' : ';';
}

// Compares the whole entry, so one that merely contains the reference, such as a longer path, is
// no marker.
bool IsMarker(std::string_view AEntry, std::string_view AProperty)
{
    return SameText(TrimView(AEntry), PropertyReference(AProperty));
}

// A marker before the last place stays visible, since its position among the entries carries
// meaning.
void DropFinalMarker(TStringArray& AEntries, std::string_view AProperty)
{
    if (!AEntries.empty() && IsMarker(AEntries.back(), AProperty))
        AEntries.pop_back();
}

} // namespace

TBuildConfiguration::TBuildConfiguration(TProject& AProject, TNodeId AId)
    : TProjectPart(AProject), FProject(AProject), FId(std::move(AId))
{}

TConfigurationTree TBuildConfiguration::Tree() const
{
    return FProject.Options().Tree();
}

std::string TBuildConfiguration::GetName() const
{
    return Tree().FindByKey(FId.ConfigurationKey).value_or(TConfigurationInfo()).Name;
}

TRef<IOTABuildConfiguration> TBuildConfiguration::GetParent() const
{
    // The parent of a platform node is its own configuration, not the parent's platform node. The
    // base has an empty parent key and so gives null, as does a configuration that no longer
    // exists.
    const auto key = FId.Platform.empty()
                         ? Tree().FindByKey(FId.ConfigurationKey).value_or(TConfigurationInfo()).ParentKey
                         : FId.ConfigurationKey;
    return key.empty() ? nullptr : &FProject.Options().Node({key});
}

TStringArray TBuildConfiguration::ChildKeys() const
{
    TStringArray keys;
    for (const auto& configuration : Tree().Configurations())
        if (SameText(configuration.ParentKey, FId.Key()))
            keys.push_back(configuration.Key);
    return keys;
}

TRef<IOTABuildConfiguration> TBuildConfiguration::GetChild(int AIndex) const
{
    const auto keys = ChildKeys();
    // A negative index becomes a huge one, so the single comparison below covers both ends.
    const auto index = static_cast<std::size_t>(AIndex);
    return index < keys.size() ? &FProject.Options().Node({keys[index]}) : nullptr;
}

TStringArray TBuildConfiguration::GetPlatforms() const
{
    if (!FId.Platform.empty())
        return {};
    const TPlatformList list(FProject.Xml());
    // Enabled platforms come first, then others for which this configuration holds values, so that
    // settings of a disabled platform stay within reach.
    auto platforms = list.Enabled();
    for (auto& platform : list.Targetable())
        if (!IndexOfText(platforms, platform) && Tree().HasValues({FId.ConfigurationKey, platform}))
            platforms.push_back(std::move(platform));
    return platforms;
}

TRef<IOTABuildConfiguration> TBuildConfiguration::GetPlatformConfiguration(const std::string& APlatform) const
{
    const auto platforms = GetPlatforms();
    const auto index = IndexOfText(platforms, APlatform);
    // Uses the spelling in the list rather than the caller's, so names that differ in case lead to
    // the same node.
    return index ? &FProject.Options().Node({FId.ConfigurationKey, platforms[*index]}) : nullptr;
}

bool TBuildConfiguration::PropertyExists(const std::string& AProperty) const
{
    return Tree().OwnValue(FId, AProperty).has_value();
}

std::string TBuildConfiguration::StoredText(const std::string& AProperty) const
{
    // A missing property and an empty one look alike here; PropertyExists tells them apart.
    return Tree().OwnValue(FId, AProperty).value_or("");
}

std::string TBuildConfiguration::GetOwnValue(const std::string& AProperty) const
{
    if (!IsEventText(AProperty))
        return StoredText(AProperty);
    auto lines = SplitLines(StoredText(AProperty));
    DropFinalMarker(lines, AProperty);
    return Join(lines, "\n");
}

TStringArray TBuildConfiguration::GetOwnValues(const std::string& AProperty) const
{
    auto entries = SplitTrimmed(StoredText(AProperty), ";");
    DropFinalMarker(entries, AProperty);
    return entries;
}

bool TBuildConfiguration::GetMerged(const std::string& AProperty) const
{
    // Looks for the marker anywhere in the text, not just at its end.
    return ContainsText(StoredText(AProperty), PropertyReference(AProperty));
}

std::string TBuildConfiguration::GetValue(const std::string& AProperty) const
{
    return Tree().ValueAlong(Tree().IdeChain(FId), AProperty);
}

std::string TBuildConfiguration::InheritedValue(const std::string& AProperty) const
{
    // The node itself is the last step of its chain. The chain is empty when the configuration is
    // gone, and then the project's own properties and the defaults remain.
    auto chain = Tree().IdeChain(FId);
    if (!chain.empty())
        chain.pop_back();
    return Tree().ValueAlong(chain, AProperty);
}

void TBuildConfiguration::SetValue(const std::string& AProperty, const std::string& AValue)
{
    // As the IDE does: a platform node keeps no value that equals what it inherits in the IDE's view, although a
    // build, which does not see the platform nodes of the ancestors, would have needed it.
    if (!FId.Platform.empty() && AValue == InheritedValue(AProperty)) {
        // After this PropertyExists is false for a value that was just set, though GetValue
        // returns it.
        Remove(AProperty);
        return;
    }
    const auto tree = Tree();
    // Throws and puts the old state back if the value would make the property unreadable somewhere
    // in the tree; Written is not reached then.
    tree.WriteReadable(tree.OwnElement(FId, AProperty), FId, AProperty, AValue,
                       TPlatformList(FProject.Xml()).Targetable());
    Written(AProperty);
}

void TBuildConfiguration::SetMerged(const std::string& AProperty, bool AMerged)
{
    // Keeps a second marker from being added and an unchanged project from being marked modified.
    if (GetMerged(AProperty) == AMerged)
        return;
    const auto separator = SeparatorOf(AProperty);
    const auto marker = PropertyReference(AProperty);
    auto entries = Split(StoredText(AProperty), separator);
    if (AMerged)
        entries.push_back(marker);
    else
        std::erase_if(entries, [&](const std::string& AEntry) { return IsMarker(AEntry, AProperty); });
    const auto text = Join(entries, {&separator, 1});
    // Dropping an entry takes its separator along, so a;$(X);b becomes a;b. The replacement then
    // catches markers inside longer entries, which would otherwise leave GetMerged true.
    SetValue(AProperty, AMerged ? text : ReplaceAllText(text, marker, ""));
}

void TBuildConfiguration::Remove(const std::string& AProperty)
{
    if (!PropertyExists(AProperty))
        return;
    Tree().RemoveOwnValue(FId, AProperty);
    Written(AProperty);
}

void TBuildConfiguration::Written(const std::string& AProperty)
{
    // The copies are worked out from the nodes, so the change to the nodes must come first.
    RewriteResolvedCopies(FProject.Xml(), AProperty);
    FProject.MarkModified();
}

} // namespace Kelm::Workbench
