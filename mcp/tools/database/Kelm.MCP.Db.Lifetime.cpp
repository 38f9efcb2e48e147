#include "mcp/tools/database/Kelm.MCP.Db.Lifetime.h"

#include "common/plugin/Kelm.Plugin.IdeServices.h"
#include "mcp/tools/database/Kelm.MCP.Db.Session.h"
#include "mcp/tools/database/Kelm.MCP.Db.Store.h"
#include "platform/ide/IdeNotifier.h"

namespace Kelm::Mcp {

namespace {

class TActiveProjectNotifier : public TNotifierObject<IOTAIDENotifier>
{
    void FileNotification(TOTAFileNotification ACode, const std::string&, bool&) override
    {
        if (ACode == ofnActiveProjectChanged)
            TDbStore::Reload();
    }
};

} // namespace

TDbLifetime::TDbLifetime()
{
    TDbStore::Reload();
    if (const auto services = GetOTAServices())
        FNotifierIdx = services->AddNotifier(MakeRef<TActiveProjectNotifier>());
}

TDbLifetime::~TDbLifetime()
{
    if (const auto services = GetOTAServices(); services && FNotifierIdx >= 0)
        services->RemoveNotifier(FNotifierIdx);
    CloseDbSession();
}

} // namespace Kelm::Mcp
