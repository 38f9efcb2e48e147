// One client connection, served by its own thread, and the table that all connections of a listener share.
#pragma once

#include "platform/mcp/http/Listener.h"
#include "platform/mcp/http/RequestReader.h"

#include <atomic>
#include <list>
#include <mutex>

namespace Kelm::McpServing {

// Any thread. It outlives the listener for as long as a connection does.
class TConnectionTable
{
public:
    TConnectionTable(const TMcpLimits& ALimits, std::shared_ptr<IRequestHandler> AHandler);

    const TMcpLimits& Limits() const { return FLimits; }
    const TSignal& Stopping() const { return FStopping; }
    TBodyBudget& Bodies() { return FBodies; }
    // Null once stopped.
    std::shared_ptr<IRequestHandler> Handler() const;
    void Stop();

    // Enters a connection as waiting, if need be in place of the one that has waited longest. False when all are busy.
    bool Admit(const TSocket& ASocket);
    // False when the connection has lost its place meanwhile.
    bool MarkBusy(const TSocket& ASocket);
    void MarkWaiting(const TSocket& ASocket);
    void Remove(const TSocket& ASocket);

private:
    using TSockets = std::list<const TSocket*>;
    bool Move(const TSocket& ASocket, TSockets& AFrom, TSockets& ATo);

    const TMcpLimits FLimits;
    TSignal FStopping;
    TBodyBudget FBodies;
    mutable std::mutex FLock;
    std::shared_ptr<IRequestHandler> FHandler;
    TSockets FWaiting; // longest first
    TSockets FBusy;
};

// What the listener needs to know of a connection's thread when it stops. Any thread.
struct TConnectionPhase
{
    // From before the handler is looked up until its answer is ready to go, and while a stream that it answered with
    // runs: the server ends streams only after the listener.
    std::atomic<bool> InCall = false;
    // The connection is closed and its thread about to return.
    std::atomic<bool> Ended = false;
};

class TConnection
{
public:
    TConnection(TFileDescriptor ADescriptor, std::shared_ptr<TConnectionTable> ATable,
                std::shared_ptr<TConnectionPhase> APhase);
    ~TConnection();

    void Serve() noexcept;

private:
    bool ServeRequest();
    TResponse Answer(IRequestHandler& AHandler, TMcpHttpRequest& ARequest) const;
    void Relay(const TResponse& AResponse) const;
    void Refuse(int AStatus);
    // Gives up once the server stops.
    void Send(std::string_view AData) const;
    // For what a call or a stream has to say, which no stop of the server cuts short.
    void Deliver(std::string_view AData) const;

    const std::shared_ptr<TConnectionTable> FTable;
    const std::shared_ptr<TConnectionPhase> FPhase;
    const TSocket FSocket;
    TRequestReader FReader;
    const bool FAdmitted;
};

} // namespace Kelm::McpServing
