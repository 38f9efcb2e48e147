/*
 * Loads the connection store at start and again when the IDE reports another active project.
 * Members are destroyed in reverse order, so the notifier goes before the session closes.
 */
#include "mcp/tools/database/Kelm.MCP.Db.Lifetime.h"

#include "common/plugin/Kelm.Plugin.IdeServices.h"
#include "mcp/tools/database/Kelm.MCP.Db.Session.h"
#include "mcp/tools/database/Kelm.MCP.Db.Store.h"
#include "platform/ide/IdeNotifier.h"
#include "platform/ide/IdeServices.h"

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

TDbLifetime::TDbLifetime() : FSession([] { CloseDbSession(); })
{
    // The first load is made here, since the notifier reports later project changes only.
    TDbStore::Reload();
    FProjectWatch = AddServiceNotifier<IOTAServices, GetOTAServices>(MakeRef<TActiveProjectNotifier>());
}

} // namespace Kelm::Mcp
