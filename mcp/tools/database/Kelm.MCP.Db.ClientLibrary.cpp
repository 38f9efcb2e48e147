#include "mcp/tools/database/Kelm.MCP.Db.ClientLibrary.h"

#include "mcp/core/dispatch/Kelm.MCP.Tools.HandOver.h"
#include "mcp/tools/database/Kelm.MCP.Db.Store.h"
#include "platform/db/Values.h"
#include "platform/ide/IdeServices.h"
#include "platform/ide/Trust.h"

#include <fmt/format.h>

namespace Kelm::Mcp {

namespace {

TTrustAnswer AskTheIde(const std::string& AConnectionFile, const std::string& ALibrary)
{
    return SyncOnMainThread([&] {
        const auto trust = IdeService<IOTATrustServices>();
        return trust ? trust->TrustClientLibrary(AConnectionFile, ALibrary) : taNobodyToAsk;
    });
}

std::string ReasonOf(TTrustAnswer AAnswer)
{
    return AAnswer == taRefused
               ? "the user did not allow it"
               : "nobody could be asked to allow it, since this IDE shows no windows. A library that a project's "
                 "or group's connection file names is loaded only when the user agrees; one that the user's own "
                 "(System) connection names needs no question";
}

} // namespace

void RequireClientLibraryConsent(const TDbConnection& AConn)
{
    if (AConn.VendorLib.empty() || AConn.Scope == dsSystem)
        return;
    const std::string file = TDbStore::ScopeFilePath(AConn.Scope);
    if (file.empty())
        throw EDatabaseError(fmt::format(R"(The client library "{}" was not loaded: the connection belongs to scope )"
                                         R"("{}", and no file of that scope is open to ask about.)",
                                         AConn.VendorLib, TDbConnection::ScopeName(AConn.Scope)));
    if (const TTrustAnswer answer = AskTheIde(file, AConn.VendorLib); answer != taAllowed)
        throw EDatabaseError(fmt::format(R"(The client library "{}" that {} names was not loaded: {}.)",
                                         AConn.VendorLib, file, ReasonOf(answer)));
}

} // namespace Kelm::Mcp
