// A small HTTP/1.1 server on the loopback addresses.
//
// Each connection has a thread of its own that reads a request, runs the handler and writes the answer. Calls may
// block for minutes, so a pool would have to grow to the same size, and this way no request changes threads.
#pragma once

#include "platform/mcp/HttpRequest.h"
#include "platform/mcp/Limits.h"
#include "platform/mcp/http/Response.h"
#include "platform/mcp/http/Socket.h"

#include <list>
#include <thread>

namespace Kelm::McpServing {

// Called on the listener's threads, several at once.
class IRequestHandler
{
public:
    // Once a request's header is read, before its body. What it returns is held until the request is answered. Raises
    // EHttpRefusal for a request whose body is not worth reading.
    virtual std::shared_ptr<const void> Arriving(const TMcpHttpRequest& AHeader) = 0;
    // May take the body, which it no longer needs once it has read it.
    virtual TResponse Handle(TMcpHttpRequest& ARequest) = 0;
    virtual void ConnectionEnded(const std::string& AReason) = 0;
    virtual void Failed(const std::string& AMessage) = 0;

protected:
    ~IRequestHandler() = default;
};

class TConnectionTable;
struct TConnectionPhase;

class TListener
{
public:
    // Raises std::system_error when the port cannot be had.
    TListener(int APort, const TMcpLimits& ALimits, std::shared_ptr<IRequestHandler> AHandler);
    // Frees the port and waits for the threads of the connections that are not in a call. Those that are still hold
    // on to the handler; they deliver their answer and end. A thread that ended in the middle of the process's
    // exit would run its thread-local destructors, those of client libraries included, beside the exit handlers.
    ~TListener();

    int Port() const { return FAcceptor.Port(); }

private:
    struct TServingThread
    {
        std::thread Thread;
        std::shared_ptr<TConnectionPhase> Phase;
    };

    void AcceptConnections();
    void Serve(TFileDescriptor AAccepted);
    // Joins the threads whose connections have ended.
    void JoinEnded();

    TLoopbackAcceptor FAcceptor;
    std::shared_ptr<TConnectionTable> FConnections;
    // The accept thread's, and the destructor's once that has ended.
    std::list<TServingThread> FServing;
    std::thread FAcceptThread;
};

} // namespace Kelm::McpServing
