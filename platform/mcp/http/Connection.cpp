#include "platform/mcp/http/Connection.h"

#include "platform/mcp/http/EventStream.h"
#include "platform/runtime/ScopeGuard.h"

#include <algorithm>

namespace Kelm::McpServing {

TConnectionTable::TConnectionTable(const TMcpLimits& ALimits, std::shared_ptr<IRequestHandler> AHandler)
    : FLimits(ALimits), FBodies(ALimits.BodyBytesInFlight), FHandler(std::move(AHandler))
{}

std::shared_ptr<IRequestHandler> TConnectionTable::Handler() const
{
    const std::lock_guard lock(FLock);
    return FHandler;
}

void TConnectionTable::Stop()
{
    const std::lock_guard lock(FLock);
    FHandler.reset();
    FStopping.Raise();
}

bool TConnectionTable::Admit(const TSocket& ASocket)
{
    const std::lock_guard lock(FLock);
    if (FBusy.size() >= FLimits.Connections)
        return false;
    if (FBusy.size() + FWaiting.size() >= FLimits.Connections) {
        FWaiting.front()->Interrupt();
        FWaiting.pop_front();
    }
    FWaiting.push_back(&ASocket);
    return true;
}

bool TConnectionTable::MarkBusy(const TSocket& ASocket)
{
    return Move(ASocket, FWaiting, FBusy);
}

void TConnectionTable::MarkWaiting(const TSocket& ASocket)
{
    Move(ASocket, FBusy, FWaiting);
}

void TConnectionTable::Remove(const TSocket& ASocket)
{
    const std::lock_guard lock(FLock);
    FWaiting.remove(&ASocket);
    FBusy.remove(&ASocket);
}

bool TConnectionTable::Move(const TSocket& ASocket, TSockets& AFrom, TSockets& ATo)
{
    const std::lock_guard lock(FLock);
    // The connections that work most are at the end.
    const auto found = std::find(AFrom.rbegin(), AFrom.rend(), &ASocket);
    if (found == AFrom.rend())
        return false;
    ATo.splice(ATo.end(), AFrom, std::prev(found.base()));
    return true;
}

TConnection::TConnection(TFileDescriptor ADescriptor, std::shared_ptr<TConnectionTable> ATable,
                         std::shared_ptr<TConnectionPhase> APhase)
    : FTable(std::move(ATable)), FPhase(std::move(APhase)), FSocket(std::move(ADescriptor)),
      FReader(FSocket, FTable->Stopping(), FTable->Limits(), FTable->Bodies()), FAdmitted(FTable->Admit(FSocket))
{}

TConnection::~TConnection()
{
    FTable->Remove(FSocket);
}

void TConnection::Serve() noexcept
{
    try {
        if (!FAdmitted)
            return Refuse(503);
        try {
            while (ServeRequest())
                FTable->MarkWaiting(FSocket);
        } catch (const EHttpRefusal& refusal) {
            Refuse(refusal.Status);
        }
    } catch (const std::exception& error) {
        if (const auto handler = FTable->Handler())
            handler->ConnectionEnded(error.what());
    }
}

// True when another request may follow.
bool TConnection::ServeRequest()
{
    const TScopeGuard release([this] { FReader.ReleaseBody(); }); // should the request fail
    // What the handler hands out for the request may point into it, so the handler stays until that has gone: a
    // server stopped during the call drops its own hold on it meanwhile.
    std::shared_ptr<IRequestHandler> receiver;
    std::shared_ptr<const void> arriving;
    auto request = FReader.Read([&](const TMcpHttpRequest& AHeader) {
        if ((receiver = FTable->Handler()))
            arriving = receiver->Arriving(AHeader);
    });
    if (!request || !FTable->MarkBusy(FSocket))
        return false;

    // Raised before the handler is fetched, so that a listener that stops meanwhile sees the call coming, and kept
    // while the call runs: such a listener leaves it to this thread to finish the call and deliver its answer whole.
    FPhase->InCall = true;
    auto handler = FTable->Handler();
    const bool handled = handler != nullptr;
    const auto response = handled ? Answer(*handler, *request) : PlainResponse(503);
    handler.reset();
    arriving.reset();
    receiver.reset();
    // The answer to HEAD would have to omit its body; it is always a refusal, so closing serves as well.
    const bool keepAlive = FReader.KeepAlive() && request->Method != "HEAD" && FTable->Handler();
    // Before the client hears the answer, or its next request could find the bytes still taken.
    request.reset();
    FReader.ReleaseBody();
    if (response.Stream) {
        Relay(response);
        return false;
    }
    // Lowered before the answer goes out, as its client may stop the server the moment it has it: a listener that
    // stops from here on waits for this thread, whose answer still goes out whole.
    FPhase->InCall = false;
    const auto answer = ToWire(response, keepAlive);
    if (handled)
        Deliver(answer);
    else
        Send(answer);
    return keepAlive;
}

TResponse TConnection::Answer(IRequestHandler& AHandler, TMcpHttpRequest& ARequest) const
{
    try {
        return AHandler.Handle(ARequest);
    } catch (const std::exception& error) {
        AHandler.Failed(error.what());
    } catch (...) {
        AHandler.Failed("unknown exception");
    }
    return PlainResponse(500);
}

// Whoever stops the server closes the streams, so that their last message still goes out.
void TConnection::Relay(const TResponse& AResponse) const
{
    auto& stream = *AResponse.Stream;
    const TScopeGuard close([&] { stream.Close(); });
    Deliver(ToWire(AResponse, false));
    for (;;) {
        const auto outcome = FSocket.WaitForInput(stream.Changed(), FTable->Limits().KeepAliveTime);
        if (outcome == TWaitResult::Ready) // A listening client has nothing to say but that it leaves.
            return;
        if (outcome == TWaitResult::TimedOut)
            Deliver(ToChunk(": keep-alive\n\n"));

        const auto backlog = stream.Take();
        if (!backlog.Text.empty())
            Deliver(ToChunk(backlog.Text));
        if (backlog.Last)
            return Deliver(ToChunk({}));
    }
}

void TConnection::Refuse(int AStatus)
{
    Send(ToWire(PlainResponse(AStatus), false));
    FSocket.EndOutput();
    FReader.Drain();
}

void TConnection::Send(std::string_view AData) const
{
    FSocket.Send(AData, FTable->Stopping(), FTable->Limits().StallTime);
}

void TConnection::Deliver(std::string_view AData) const
{
    FSocket.Send(AData, FTable->Limits().StallTime);
}

} // namespace Kelm::McpServing
