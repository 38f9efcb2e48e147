// Reads the requests of one connection, on that connection's thread.
#pragma once

#include "platform/mcp/HttpRequest.h"
#include "platform/mcp/Limits.h"
#include "platform/mcp/http/BodyBudget.h"
#include "platform/mcp/http/Socket.h"

#include <functional>
#include <optional>

namespace Kelm::McpServing {

// What was sent is no acceptable request. The connection answers with the status and closes.
struct EHttpRefusal
{
    int Status;
};

class TRequestReader
{
public:
    TRequestReader(const TSocket& ASocket, const TSignal& AStop, const TMcpLimits& ALimits, TBodyBudget& ABodies);

    // Nothing when the client has left or stayed idle too long, or the server stops. Raises EHttpRefusal. AOnHeader
    // hears of the request once its header is read.
    std::optional<TMcpHttpRequest> Read(const std::function<void(const TMcpHttpRequest&)>& AOnHeader);
    // Once the request and its answer are gone, their bytes no longer count against the budget.
    void ReleaseBody() { FBody.Release(); }
    // Whether the client of the last request wants to send another.
    bool KeepAlive() const { return FKeepAlive; }
    // Discards input for a moment: closing with unread input would reset the connection and lose our answer.
    void Drain();

private:
    TWaitResult Fill(std::chrono::milliseconds ALimit);

    const TSocket& FSocket;
    const TSignal& FStop;
    const TMcpLimits& FLimits;
    const std::string FPeer;
    std::string FUnparsed;
    TBodyShare FBody;
    bool FKeepAlive = false;
};

} // namespace Kelm::McpServing
