// A project's options and configurations, read from and written to its XML tree. Main thread only.
#pragma once

#include "platform/ui/core/Events.h"
#include "workbench/configurations/BuildConfiguration.h"

#include <map>

namespace Kelm::Workbench {

/// Gives a new project file Debug and Release, each with its own output folder.
void AddStandardConfigurations(const TXmlElement& ARoot);

class TProjectOptions : public TProjectPart<IOTAProjectOptions, IOTAProjectOptionsConfigurations>
{
public:
    explicit TProjectOptions(TProject& AProject);

    TBuildConfiguration& Node(const TNodeId& AId) const;
    /// The tree that the options write through: it knows which groups their writes added.
    TConfigurationTree Tree() const;

    std::optional<std::string> GetOptionValue(const std::string& AName) const override;
    void SetOptionValue(const std::string& AName, const std::string& AValue) override;
    TStringArray GetOptionNames() const override;
    std::string GetTargetName() const override;

    int GetConfigurationCount() const override { return static_cast<int>(Tree().Configurations().size()); }
    TRef<IOTABuildConfiguration> GetConfiguration(int AIndex) const override;
    TRef<IOTABuildConfiguration> GetBaseConfiguration() const override { return &Node({BaseKey}); }
    TRef<IOTABuildConfiguration> GetActiveConfiguration() const override { return &Node({Tree().Active().Key}); }
    void SetActiveConfiguration(IOTABuildConfiguration& AConfiguration) override;
    std::string GetActiveConfigurationName() const override { return Tree().Active().Name; }
    std::string GetActivePlatformName() const override { return Tree().ActivePlatform(); }
    TRef<IOTABuildConfiguration> AddConfiguration(const std::string& AName, IOTABuildConfiguration& AParent) override;
    void RemoveConfiguration(const std::string& AName) override;

private:
    TChain ActiveChain() const;
    TConfigurationInfo Require(const IOTABuildConfiguration& AConfiguration) const;

    TProject& FProject;
    mutable std::map<std::string, TBuildConfiguration, TTextLess> FNodes;
    mutable TMadeGroups FMadeGroups;
    THook FReloaded;
};

} // namespace Kelm::Workbench
