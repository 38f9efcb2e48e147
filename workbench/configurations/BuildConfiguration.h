// One node of a project's configuration tree. It knows only its keys, so it survives a reload. Main thread only.
#pragma once

#include "platform/ide/ProjectOptions.h"
#include "workbench/configurations/ConfigurationTree.h"
#include "workbench/configurations/ProjectPart.h"

namespace Kelm::Workbench {

class TProject;

// A node for a configuration itself when the platform is empty, otherwise for that configuration
// on one platform. If the configuration has been removed, the name is empty and there is no
// parent, and a write that needs a new value group throws.
class TBuildConfiguration : public TProjectPart<IOTABuildConfiguration>
{
public:
    TBuildConfiguration(TProject& AProject, TNodeId AId);

    std::string GetName() const override;
    std::string GetKey() const override { return FId.Key(); }
    std::string GetPlatform() const override { return FId.Platform; }
    TRef<IOTABuildConfiguration> GetParent() const override;
    // Builds the whole list of keys, as GetChild does for each index.
    int GetChildCount() const override { return static_cast<int>(ChildKeys().size()); }
    TRef<IOTABuildConfiguration> GetChild(int AIndex) const override;
    TStringArray GetPlatforms() const override;
    TRef<IOTABuildConfiguration> GetPlatformConfiguration(const std::string& APlatform) const override;

    bool PropertyExists(const std::string& AProperty) const override;
    std::string GetOwnValue(const std::string& AProperty) const override;
    TStringArray GetOwnValues(const std::string& AProperty) const override;
    bool GetMerged(const std::string& AProperty) const override;
    std::string GetValue(const std::string& AProperty) const override;
    // What the property would be if this node had no value of its own.
    std::string InheritedValue(const std::string& AProperty) const override;

    void SetValue(const std::string& AProperty, const std::string& AValue) override;
    void SetMerged(const std::string& AProperty, bool AMerged) override;
    void Remove(const std::string& AProperty) override;

private:
    // Fetched anew for each use; keeping the result in a field would tie the node to one state of
    // the project.
    TConfigurationTree Tree() const;
    TStringArray ChildKeys() const;
    std::string StoredText(const std::string& AProperty) const;
    void Written(const std::string& AProperty);

    // Held by reference, so the project must outlive the node.
    TProject& FProject;
    TNodeId FId;
};

} // namespace Kelm::Workbench
