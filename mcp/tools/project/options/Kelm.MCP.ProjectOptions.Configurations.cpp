/*
 * Translates configuration and platform names given as text into a project's own nodes and
 * spellings, and applies a chosen build target. The Find and Try functions answer a miss with null
 * or nullopt, while the Require and Resolve functions throw EToolRefusal with a text for the
 * caller. RequireBuildTarget only validates names and changes nothing; its result suits
 * SwitchBuildTarget, which makes the target active. Apart from that switch, only
 * EnsurePlatformEnabled alters the project.
 */
#include "mcp/tools/project/options/Kelm.MCP.ProjectOptions.Configurations.h"

#include "common/ide/Kelm.OTAHelper.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.Results.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Projects.h"
#include "mcp/tools/project/Kelm.MCP.Project.Wordings.h"
#include "platform/runtime/Unicode.h"

#include <fmt/format.h>

namespace Kelm::Mcp {

namespace {

// Returns the entry as ANames spells it, not as the caller typed it. The platform lookups pass
// this spelling on to the project's interfaces.
std::optional<std::string> SpellingIn(const TStringArray& ANames, std::string_view AName)
{
    const auto index = IndexOfText(ANames, TrimView(AName));
    return index ? std::optional(ANames[*index]) : std::nullopt;
}

/// The refusal, framed by the consequence if there is one.
std::string WithConsequence(std::string ARefusal, const Loc::TWording* AConsequence)
{
    // Without a consequence the refusal passes through unchanged; otherwise it becomes the
    // argument of the consequence's pattern.
    return AConsequence ? Format(RuntimePattern(AConsequence->English), ARefusal) : ARefusal;
}

TConfigNode ResolveConfiguration(const IOTAProjectOptionsConfigurations& AConfigurations, std::string_view AName)
{
    // An empty name means the base configuration here. The caller trims the name first, so blanks
    // alone count as empty too.
    if (MatchText(AName, {"", "Base"})) {
        if (auto base = AConfigurations.GetBaseConfiguration())
            return base;
        throw EToolRefusal(Format(ProjectErrors::NoBase));
    }
    if (auto node = FindBuildConfiguration(AConfigurations, AName))
        return node;
    throw EToolRefusal(Format(ProjectErrors::NoConfiguration, AName, ConfigurationNamesText(AConfigurations)));
}

// Two failures are kept apart: a platform the configuration does not list, where the refusal names
// those it has, and a listed one for which no node is returned.
TConfigNode ResolvePlatformNode(const IOTABuildConfiguration& ANode, std::string_view APlatform)
{
    const auto platform = SpellingIn(ANode.GetPlatforms(), APlatform);
    if (!platform)
        throw EToolRefusal(
            Format(ProjectErrors::NoPlatform, ANode.GetName(), APlatform, Join(ANode.GetPlatforms(), ", ")));
    if (auto node = ANode.GetPlatformConfiguration(*platform))
        return node;
    throw EToolRefusal(Format(ProjectErrors::PlatformUnresolved, *platform, ANode.GetName()));
}

} // namespace

TRef<IOTAProjectOptionsConfigurations> RequireOptionsConfigurations(const IOTAProject& AProject)
{
    if (auto configurations = ProjectConfigurations(AProject))
        return configurations;
    throw EToolRefusal(Format(ProjectErrors::NoConfigurations));
}

// Returns direct children only; grandchildren need another call on the child.
std::vector<TConfigNode> ChildConfigurations(const IOTABuildConfiguration& ANode)
{
    std::vector<TConfigNode> children;
    for (int i = 0; i < ANode.GetChildCount(); ++i)
        children.push_back(ANode.GetChild(i));
    return children;
}

std::string ConfigurationNamesText(const std::vector<TConfigNode>& ANodes)
{
    TStringArray names;
    for (const auto& node : ANodes)
        names.push_back(node->GetName());
    return Join(names, ", ");
}

std::string ConfigurationNamesText(const IOTAProjectOptionsConfigurations& AConfigurations)
{
    return ConfigurationNamesText(AllConfigurations(AConfigurations));
}

// Gives the first match in the order of AllConfigurations, ignoring letter case and surrounding
// blanks of AName, or null.
TConfigNode FindBuildConfiguration(const IOTAProjectOptionsConfigurations& AConfigurations, std::string_view AName)
{
    for (const auto& node : AllConfigurations(AConfigurations))
        if (UnicodeSameText(node->GetName(), TrimView(AName)))
            return node;
    return nullptr;
}

// Unlike ResolveBuildConfiguration, this gives an empty name no special meaning.
// RequireBuildTarget therefore calls it only for a name that is not empty.
TConfigNode RequireBuildConfiguration(const IOTAProject& AProject, std::string_view AName,
                                      const Loc::TWording* AConsequence)
{
    const auto configurations = RequireOptionsConfigurations(AProject);
    if (auto node = FindBuildConfiguration(*configurations, AName))
        return node;
    throw EToolRefusal(WithConsequence(Format(ProjectErrors::NoConfigurationIn, AName, ProjectFileName(AProject),
                                              ConfigurationNamesText(*configurations)),
                                       AConsequence));
}

TConfigNode FindPlatformNode(const IOTABuildConfiguration& ANode, std::string_view APlatform)
{
    const auto platform = SpellingIn(ANode.GetPlatforms(), APlatform);
    // Null covers both an unlisted platform and a listed one without a node; ResolvePlatformNode
    // is the variant that tells them apart.
    return platform ? ANode.GetPlatformConfiguration(*platform) : nullptr;
}

TConfigNode ResolveBuildConfiguration(const IOTAProjectOptionsConfigurations& AConfigurations, std::string_view AName,
                                      std::string_view APlatform)
{
    const auto node = ResolveConfiguration(AConfigurations, TrimView(AName));
    // A blank platform selects the configuration's own node. An empty name with "Win64" leads to
    // the Win64 node beneath the base configuration.
    return TrimView(APlatform).empty() ? node : ResolvePlatformNode(*node, TrimView(APlatform));
}

TStringArray GetEnabledPlatforms(IOTAProject& AProject)
{
    const auto platforms = Supports<IOTAProjectPlatforms>(&AProject);
    // A project without the platforms interface yields an empty list, so every platform name then
    // counts as not enabled.
    return platforms ? platforms->GetEnabledPlatforms() : TStringArray();
}

std::optional<std::string> TryCanonicalEnabledPlatform(IOTAProject& AProject, std::string_view APlatform)
{
    return SpellingIn(GetEnabledPlatforms(AProject), APlatform);
}

bool EnsurePlatformEnabled(IOTAProject& AProject, const std::string& APlatform)
{
    const auto platforms = Supports<IOTAProjectPlatforms>(&AProject);
    // False means that nothing was changed, which includes a project without the platforms
    // interface. It must not be read as proof that the platform is enabled.
    if (!platforms || (platforms->GetSupported(APlatform) && platforms->GetEnabled(APlatform)))
        return false;
    platforms->AddPlatform(APlatform);
    platforms->SetEnabled(APlatform, true);
    return true;
}

std::string PlatformNotEnabledText(IOTAProject& AProject, std::string_view APlatform)
{
    const auto enabled = Join(GetEnabledPlatforms(AProject), ", ");
    // A platform the project supports but has not enabled gets a different message from one it
    // does not support at all. Both list the enabled ones.
    if (SpellingIn(AProject.GetSupportedPlatforms(), APlatform))
        return Format(ProjectErrors::PlatformDisabled, APlatform, ProjectFileName(AProject), enabled);
    return Format(ProjectErrors::PlatformUnsupported, ProjectFileName(AProject), APlatform, enabled);
}

TBuildTarget ActiveBuildTarget(const IOTAProject& AProject)
{
    return {AProject.GetCurrentConfiguration(), AProject.GetCurrentPlatform()};
}

TBuildTarget RequireBuildTarget(IOTAProject& AProject, const TBuildTarget& AWanted, const Loc::TWording* AConsequence)
{
    // Starts from the active target, so an empty field in AWanted keeps the current value. With
    // Debug and Win32 active, asking only for Win64 gives Debug and Win64.
    auto target = ActiveBuildTarget(AProject);
    if (!AWanted.Configuration.empty())
        target.Configuration = RequireBuildConfiguration(AProject, AWanted.Configuration, AConsequence)->GetName();
    if (!AWanted.Platform.empty()) {
        const auto platform = TryCanonicalEnabledPlatform(AProject, AWanted.Platform);
        // The configuration has been checked by now, so when both names are wrong, the refusal is
        // about the configuration.
        if (!platform)
            throw EToolRefusal(WithConsequence(PlatformNotEnabledText(AProject, AWanted.Platform), AConsequence));
        target.Platform = *platform;
    }
    return target;
}

bool SwitchBuildTarget(IOTAProject& AProject, const TBuildTarget& ATarget)
{
    const auto active = ActiveBuildTarget(AProject);
    // Both differences are worked out before anything is switched, so the second test and the
    // returned value do not depend on what the first switch does. A name differing only in letter
    // case counts as the same and triggers no switch.
    const bool otherConfiguration = !UnicodeSameText(ATarget.Configuration, active.Configuration);
    const bool otherPlatform = !SameText(ATarget.Platform, active.Platform);
    if (otherConfiguration) {
        const auto configurations = RequireOptionsConfigurations(AProject);
        if (const auto node = FindBuildConfiguration(*configurations, ATarget.Configuration))
            configurations->SetActiveConfiguration(*node);
    }
    if (otherPlatform)
        AProject.SetCurrentPlatform(ATarget.Platform);
    return otherConfiguration || otherPlatform;
}

} // namespace Kelm::Mcp
