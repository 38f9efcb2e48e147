// The SBOM plug-in: writes a project's SBOM after each build that asks for one, and offers the SBOM commands.
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/ide/Kelm.OTAHelper.UILanguage.h"
#include "common/plugin/Kelm.Plugin.Base.h"
#include "platform/ide/Compile.h"
#include "platform/runtime/Exceptions.h"
#include "platform/ui/Menus.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/plugin/SBOM.CompileNotifier.h"
#include "sbom/plugin/SBOM.EngineLog.h"
#include "sbom/plugin/SBOM.ProjectConfig.h"
#include "sbom/plugin/Wizard.NewSBOMFile.h"

namespace Kelm::Sbom {
namespace {

class TSBOMPlugin : public TPluginBase
{
public:
    void Init() override
    {
        SetLogSource("SBOM");
        ApplyUILanguage();
        FCompileNotifierIdx = -1;
        LOG.SetSink(&ForwardEngineLog);
        FCompileNotifier = MakeRef<TSBOMCompileNotifier>();
        if (const auto compiler = GetHostService<IOTACompileServices>())
            FCompileNotifierIdx = compiler->AddNotifier(FCompileNotifier);
        const auto host = GetMainFunctions();
        if (!host)
            throw Exception("The SBOM plug-in needs the host's main functions");
        FRootMenu.reset(host->AddMenuItem("SBOM"));
        FRootMenu->Add("NewFile", Loc::Text("Menu.NewFile", "New SBOM File..."), &NewSBOMFileCommand);
        FProjectConfig = NewSBOMProjectConfig();
        host->RegisterInterface(FProjectConfig);
        PluginLogInfo("SBOM plugin loaded");
    }

    void Done() override
    {
        if (FProjectConfig) {
            if (const auto host = GetMainFunctions())
                host->UnregisterInterface(FProjectConfig);
            FProjectConfig = nullptr;
        }
        if (FCompileNotifierIdx != -1)
            if (const auto compiler = GetHostService<IOTACompileServices>())
                compiler->RemoveNotifier(std::exchange(FCompileNotifierIdx, -1));
        FCompileNotifier = nullptr;
        LOG.SetSink(nullptr);
        FRootMenu.reset();
        PluginLogInfo("SBOM plugin unloaded");
    }

private:
    std::unique_ptr<TMenuItem> FRootMenu;
    TRef<TSBOMCompileNotifier> FCompileNotifier;
    int FCompileNotifierIdx = -1;
    TRef<IInterface> FProjectConfig;
};

const TPluginRegistration<TSBOMPlugin> Registration;

} // namespace
} // namespace Kelm::Sbom
