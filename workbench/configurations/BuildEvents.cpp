/*
 * Keeps the resolved copies of build event properties in step with the configuration nodes.
 * RewriteResolvedCopies works out what a build would see for each configuration below the base and
 * each listed platform, then writes or removes the copy in the group whose condition names that
 * pair. RemoveResolvedCopies deletes such groups for one configuration. Groups are matched by
 * condition, ignoring spaces and case.
 */
#include "workbench/configurations/BuildEvents.h"

#include "workbench/configurations/PlatformList.h"

#include <algorithm>
#include <fmt/format.h>

namespace Kelm::Workbench {

namespace {

bool HasResolvedCopies(std::string_view AProperty)
{
    return IsEventText(AProperty) ||
           MatchText(AProperty, {"PreBuildEventIgnoreExitCode", "PreLinkEventIgnoreExitCode",
                                 "PostBuildEventIgnoreExitCode", "PostBuildEventExecuteWhen"});
}

std::string CopyCondition(std::string_view AConfigurationName, std::string_view APlatform)
{
    return fmt::format("'$(Config)'=='{}' And '$(Platform)'=='{}'", AConfigurationName, APlatform);
}

std::vector<TXmlElement> GroupsWithCondition(const TXmlElement& ARoot, const std::string& ACondition)
{
    auto groups = ARoot.Children("PropertyGroup");
    std::erase_if(groups, [wanted = ReplaceAll(ACondition, " ", "")](const TXmlElement& AGroup) {
        return !SameText(ReplaceAll(AGroup.Attribute("Condition"), " ", ""), wanted);
    });
    return groups;
}

void RemoveCopy(const TXmlElement& ARoot, const std::string& ACondition, std::string_view AProperty)
{
    // When the copy is the only child, the whole group goes, so no empty group is left behind.
    for (const auto& group : GroupsWithCondition(ARoot, ACondition))
        if (const auto copy = group.Child(AProperty))
            (group.Children().size() == 1 ? group : copy).Remove();
}

void WriteCopy(const TXmlElement& ARoot, const std::string& ACondition, std::string_view AProperty,
               const std::string& AValue)
{
    const auto groups = GroupsWithCondition(ARoot, ACondition);
    // Of several matching groups the last decides in a build, so that one is written.
    const auto group = groups.empty() ? ARoot.AddChild("PropertyGroup") : groups.back();
    if (groups.empty())
        group.SetAttribute("Condition", ACondition);
    group.EnsureChild(AProperty).SetText(IsEventText(AProperty) ? JoinCommands(AValue) : AValue);
}

} // namespace

bool IsEventText(std::string_view AProperty)
{
    return MatchText(AProperty, {"PreBuildEvent", "PreLinkEvent", "PostBuildEvent"});
}

std::string JoinCommands(std::string_view AEventText)
{
    return Join(SplitTrimmed(AEventText, "\r\n"), "&&");
}

void RewriteResolvedCopies(const TXmlElement& ARoot, std::string_view AProperty)
{
    if (!HasResolvedCopies(AProperty))
        return;
    const TConfigurationTree tree(ARoot);
    for (const auto& configuration : tree.Configurations()) {
        // Configurations() gives a parent to all but the base, so this skips the base alone.
        if (configuration.ParentKey.empty())
            continue;
        for (const auto& platform : TPlatformList(ARoot).Listed()) {
            // The build's chain, not the IDE's, since the copy has to state what a build would
            // find in the nodes.
            const auto chain = tree.BuildChain({configuration.Key, platform});
            const auto condition = CopyCondition(configuration.Name, platform);
            // An empty value still counts as set and gets an empty copy; without any element the
            // copy goes.
            if (tree.DecidingElement(chain, AProperty))
                WriteCopy(ARoot, condition, AProperty, tree.ValueAlong(chain, AProperty));
            else
                RemoveCopy(ARoot, condition, AProperty);
        }
    }
}

void RemoveResolvedCopies(const TXmlElement& ARoot, const std::string& AConfigurationName)
{
    // The conditions hold the configuration's name, not its key, so this needs the name under
    // which the copies were written.
    for (const auto& platform : TPlatformList(ARoot).Targetable())
        for (const auto& group : GroupsWithCondition(ARoot, CopyCondition(AConfigurationName, platform)))
            group.Remove();
}

} // namespace Kelm::Workbench
