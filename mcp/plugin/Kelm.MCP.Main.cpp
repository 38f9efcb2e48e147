#include "mcp/plugin/Kelm.MCP.Main.h"

#include "common/plugin/Kelm.Plugin.Services.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.HandOver.h"
#include "mcp/core/server/Kelm.MCP.Config.h"
#include "mcp/core/windows/Kelm.MCP.Window.Observer.h"
#include "mcp/plugin/Kelm.MCP.ToolList.h"
#include "platform/os/Path.h"

namespace Kelm::Mcp {

/// Each feature attaches itself to the IDE when it is made and lets go when it is destroyed.
struct TMain::TFeatures
{
    explicit TFeatures(TMCPServer& AServer) : Server(AServer) {}

    TMCPServer& Server;
    TWindowObserverThread WindowObserver;
};

TMain::TMain() : FMCPServer(Config(), ExtractFileDir(OwnModulePath())), FHandOver(std::make_unique<THandOverScope>())
{
    RegisterTools(FMCPServer.Catalog().Tools);
}

TMain::~TMain() = default;

void TMain::Start()
{
    FFeatures = std::make_unique<TFeatures>(FMCPServer);
    PluginLogInfo("Plugin loaded");
    for (const auto& problem : Config().Problems())
        PluginLogWarning(Config().FilePath() + ": " + problem);
    if (FMCPServer.AutoStart())
        FMCPServer.Start();
}

void TMain::Shutdown()
{
    // Calls that wait for the IDE end now; the features outlive the server because calls may still use them.
    FHandOver.reset();
    if (!FMCPServer.Shutdown()) {
        // A call is stuck outside our control. When it returns, this object and the module's code must still be there.
        AddRef();
        FOwnModule = TModule(OwnModulePath());
    }
    FFeatures.reset();
    PluginLogInfo("Plugin unloaded");
}

} // namespace Kelm::Mcp
