/*
 * Decides whether a connection may load a client library, by asking the IDE and turning every
 * answer but taAllowed into an EDatabaseError with the reason.
 */
#include "mcp/tools/database/Kelm.MCP.Db.ClientLibrary.h"

#include "mcp/core/dispatch/Kelm.MCP.Tools.HandOver.h"
#include "mcp/tools/database/Kelm.MCP.Db.Store.h"
#include "mcp/tools/database/Kelm.MCP.Db.Wordings.h"
#include "platform/db/Values.h"
#include "platform/ide/IdeServices.h"
#include "platform/ide/Trust.h"

namespace Kelm::Mcp {

namespace {

TTrustAnswer AskTheIde(const std::string& AConnectionFile, const std::string& ALibrary)
{
    // Callers may be on any thread, so the question is moved to the main thread and the caller
    // blocks until it is answered. Without a trust service the answer is taNobodyToAsk, which
    // refuses.
    return SyncOnMainThread([&] {
        const auto trust = IdeService<IOTATrustServices>();
        return trust ? trust->TrustClientLibrary(AConnectionFile, ALibrary) : taNobodyToAsk;
    });
}

std::string_view ReasonOf(TTrustAnswer AAnswer)
{
    return (AAnswer == taRefused ? DbWordings::LibraryRefused : DbWordings::NobodyToAsk).English;
}

} // namespace

void RequireClientLibraryConsent(const TDbConnection& AConn, const std::string& ALibrary)
{
    if (ALibrary.empty() || AConn.Scope == dsSystem)
        return;
    const std::string file = TDbStore::ScopeFilePath(AConn.Scope);
    // The question names the file, so a scope without one is refused unasked.
    if (file.empty())
        throw EDatabaseError(
            Format(DbWordings::LibraryWithoutFile.English, ALibrary, TDbConnection::ScopeName(AConn.Scope)));
    if (const TTrustAnswer answer = AskTheIde(file, ALibrary); answer != taAllowed)
        throw EDatabaseError(Format(DbWordings::LibraryNotAllowed.English, ALibrary, file, ReasonOf(answer)));
}

} // namespace Kelm::Mcp
