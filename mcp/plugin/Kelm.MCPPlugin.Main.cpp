// The entry of Kelm_McpPlugin.
#include "common/ide/Kelm.OTAHelper.UILanguage.h"
#include "common/plugin/Kelm.Plugin.Base.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "mcp/plugin/Kelm.MCP.Main.h"

namespace Kelm::Mcp {

namespace {

class TMCPPlugin : public TPluginBase
{
public:
    void Init() override
    {
        SetLogSource("MCP");
        ApplyUILanguage();
        FMain = MakeRef<TMain>();
        SetMainInstance(FMain);
        FMain->Start();
    }

    void Done() override
    {
        if (FMain)
            FMain->Shutdown();
        // Withdrawn only after Shutdown, so calls that end during it can still reach the main
        // object.
        SetMainInstance(nullptr);
        // If Shutdown took an extra reference for a stuck call, this release does not destroy the
        // object.
        FMain = nullptr;
    }

private:
    TRef<TMain> FMain;
};

const TPluginRegistration<TMCPPlugin> Registration;

} // namespace

} // namespace Kelm::Mcp
