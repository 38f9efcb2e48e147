// Finding a project's configurations and platforms by the names that agents give. Names are trimmed and ignore letter
// case. The routines named Require... and Resolve... throw `EToolRefusal`, listing what there is. Main thread only.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/ide/Project.h"
#include "platform/ide/ProjectOptions.h"

namespace Kelm::Mcp {

using TConfigNode = TRef<IOTABuildConfiguration>;

/// `ProjectConfigurations`, where a project without them is refused.
TRef<IOTAProjectOptionsConfigurations> RequireOptionsConfigurations(const IOTAProject& AProject);

std::vector<TConfigNode> ChildConfigurations(const IOTABuildConfiguration& ANode);
/// Joined by ", ".
std::string ConfigurationNamesText(const std::vector<TConfigNode>& ANodes);
std::string ConfigurationNamesText(const IOTAProjectOptionsConfigurations& AConfigurations);

TConfigNode FindBuildConfiguration(const IOTAProjectOptionsConfigurations& AConfigurations, std::string_view AName);
/// AConsequence frames the refusal: ProjectErrors::NothingBuilt.
TConfigNode RequireBuildConfiguration(const IOTAProject& AProject, std::string_view AName,
                                      const Loc::TWording* AConsequence);
TConfigNode FindPlatformNode(const IOTABuildConfiguration& ANode, std::string_view APlatform);
/// A blank name is the base. With a platform the result is the configuration's node for it.
TConfigNode ResolveBuildConfiguration(const IOTAProjectOptionsConfigurations& AConfigurations, std::string_view AName,
                                      std::string_view APlatform = {});

TStringArray GetEnabledPlatforms(IOTAProject& AProject);
/// The name as the IDE spells it.
std::optional<std::string> TryCanonicalEnabledPlatform(IOTAProject& AProject, std::string_view APlatform);
/// True if that changed the project.
bool EnsurePlatformEnabled(IOTAProject& AProject, const std::string& APlatform);
std::string PlatformNotEnabledText(IOTAProject& AProject, std::string_view APlatform);

struct TBuildTarget
{
    std::string Configuration;
    std::string Platform;
};

TBuildTarget ActiveBuildTarget(const IOTAProject& AProject);
/// The target as the IDE spells it; a name that is left empty becomes the active one.
TBuildTarget RequireBuildTarget(IOTAProject& AProject, const TBuildTarget& AWanted,
                                const Loc::TWording* AConsequence = nullptr);
/// False if the target was active already. The project is not marked modified.
bool SwitchBuildTarget(IOTAProject& AProject, const TBuildTarget& ATarget);

} // namespace Kelm::Mcp
