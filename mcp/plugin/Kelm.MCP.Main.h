// The plug-in's main object: it owns the server and the features around it. Main thread only, but see `IMain`.
#pragma once

#include "mcp/core/server/Kelm.MCP.Main.Intf.h"
#include "mcp/core/server/Kelm.MCP.ServerHost.h"
#include "mcp/skills/Kelm.MCP.Resource.Skills.h"
#include "mcp/tools/project/builds/Kelm.MCP.BuildData.h"
#include "platform/os/Module.h"

namespace Kelm::Mcp {

class THandOverScope;

class TMain : public TInterfacedObject<IMain>
{
public:
    TMain();
    ~TMain() override;

    /// Once `MainInstance` answers, because the first call may arrive at any moment after this.
    void Start();

    TMCPServer& GetServer() override { return FMCPServer; }
    const TSkillLibrary& GetSkills() const override { return FSkills; }
    TBuildMessages GetBuildMessages() const override { return FBuildData.Messages(); }
    std::string GetBuildLog() override { return FBuildData.Log(); }
    void ClearBuildData() override { FBuildData.Clear(); }
    void Shutdown() override;

private:
    struct TFeatures;

    TMCPServer FMCPServer;
    TSkillLibrary FSkills{FMCPServer.Catalog().Resources};
    TBuildData FBuildData;
    std::unique_ptr<THandOverScope> FHandOver;
    std::unique_ptr<TFeatures> FFeatures;
    TModule FOwnModule;
};

} // namespace Kelm::Mcp
