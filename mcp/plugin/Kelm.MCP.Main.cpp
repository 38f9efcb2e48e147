#include "mcp/plugin/Kelm.MCP.Main.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.HandOver.h"
#include "mcp/core/ide/Kelm.MCP.Ide.FileGuards.h"
#include "mcp/core/server/Kelm.MCP.Config.h"
#include "mcp/core/windows/Kelm.MCP.Window.Observer.h"
#include "mcp/plugin/Kelm.MCP.ToolList.h"
#include "mcp/resources/Kelm.MCP.Resource.Drav.h"
#include "mcp/resources/Kelm.MCP.Resource.IdeLogs.h"
#include "mcp/resources/Kelm.MCP.Resource.OpenModules.h"
#include "mcp/skills/Kelm.MCP.Resource.SkillWatcher.h"
#include "mcp/skills/Kelm.MCP.Skills.Extension.h"
#include "mcp/tools/database/Kelm.MCP.Db.Lifetime.h"
#include "mcp/tools/debugger/Kelm.MCP.DebuggerEvents.h"
#include "mcp/tools/project/builds/Kelm.MCP.CompileEvents.h"
#include "mcp/ui/Kelm.MCP.DockForm.Server.h"
#include "mcp/ui/Kelm.MCP.Menu.h"
#include "mcp/ui/Kelm.MCP.Options.h"
#include "platform/os/Exit.h"
#include "platform/os/Path.h"
#include "platform/os/WriteGuard.h"

namespace Kelm::Mcp {

/// Each feature attaches itself to the IDE when it is made and lets go when it is destroyed.
struct TMain::TFeatures
{
    TMCPServer& Server;
    TSkillLibrary& Skills;
    TBuildData& BuildData;

    // First, so that no writer of the features below reaches such a file by another name either.
    TScopedWriteGuard SettingsByOtherNames{OtherNameRefusal};
    TDbLifetime Databases;
    TScopedRegistration ServerWindow = RegisterServerWindow();
    TScopedRegistration OptionsPage = RegisterMcpOptionsPage();
    TMenuEntries Menu;
    TWindowObserverThread WindowObserver;
    TFileEventRelay FileEvents{Server};
    TCompileEventRelay CompileEvents{Server, BuildData};
    TDebuggerEventRelay DebuggerEvents{Server};
    TDravChangeListener DravListener{Server};
    TSkillWatcher SkillWatcher{Skills, Server};
};

TMain::TMain() : FMCPServer(Config(), ExtractFileDir(OwnModulePath())), FHandOver(std::make_unique<THandOverScope>())
{
    TCatalog& catalog = FMCPServer.Catalog();
    RegisterTools(catalog.Tools);
    RegisterDebuggerStatusResource(catalog.Resources);
    RegisterDravResources(catalog.Resources);
    RegisterIdeLogResources(catalog.Resources);
    RegisterOpenModulesResource(catalog.Resources);
    RegisterSkillsExtension(catalog.Extensions, FSkills, [] { return Config().SkillsExtension(); });
}

TMain::~TMain() = default;

void TMain::Start()
{
    FFeatures = std::make_unique<TFeatures>(FMCPServer, FSkills, FBuildData);
    PluginLogInfo(Loc::FormatBoth("Plugin.Loaded", "Plugin loaded"));
    for (const auto& problem : Config().Problems())
        PluginLogWarning(Config().FilePath() + ": " + Loc::TBilingual{ShownProblem(problem), problem});
    if (Config().AutoStart())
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
        SkipCleanUpAtExit();
    }
    FFeatures.reset();
    PluginLogInfo(Loc::FormatBoth("Plugin.Unloaded", "Plugin unloaded"));
}

} // namespace Kelm::Mcp
