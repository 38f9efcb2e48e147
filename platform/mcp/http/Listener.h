// A small HTTP/1.1 server on the loopback addresses.
//
// Each connection has a thread of its own that reads a request, runs the handler and writes the answer. Calls may
// block for minutes, so a pool would have to grow to the same size, and this way no request changes threads.
#pragma once

#include "platform/mcp/HttpRequest.h"
#include "platform/mcp/Limits.h"
#include "platform/mcp/http/Response.h"
#include "platform/mcp/http/Socket.h"

#include <thread>

namespace Kelm::McpServing {

// Called on the listener's threads, several at once.
class IRequestHandler
{
public:
    // May take the body, which it no longer needs once it has read it.
    virtual TResponse Handle(TMcpHttpRequest& ARequest) = 0;
    virtual void ConnectionEnded(const std::string& AReason) = 0;
    virtual void Failed(const std::string& AMessage) = 0;

protected:
    ~IRequestHandler() = default;
};

class TConnectionTable;

class TListener
{
public:
    // Raises std::system_error when the port cannot be had.
    TListener(int APort, const TMcpLimits& ALimits, std::shared_ptr<IRequestHandler> AHandler);
    // Frees the port and waits for no connection. Only those that are inside the handler still hold on to it; they
    // deliver their answer and end.
    ~TListener();

    int Port() const { return FAcceptor.Port(); }

private:
    void AcceptConnections();

    TLoopbackAcceptor FAcceptor;
    std::shared_ptr<TConnectionTable> FConnections;
    std::thread FAcceptThread;
};

} // namespace Kelm::McpServing
