// Loopback TCP sockets whose every wait has a time limit and can be ended by a signal from another thread.
#pragma once

#include "platform/os/FileDescriptor.h"

#include <chrono>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Kelm::McpServing {

// A flag that can be waited for together with a socket. Any thread.
class TSignal
{
public:
    TSignal();

    void Raise();
    void Reset();
    int Descriptor() const { return FEvent.Get(); }

private:
    TFileDescriptor FEvent;
};

enum class TWaitResult { Ready, Signalled, TimedOut };

// A connection. One thread reads and writes it; only Interrupt may come from another.
class TSocket
{
public:
    explicit TSocket(TFileDescriptor ADescriptor);

    TWaitResult WaitForInput(const TSignal& ASignal, std::chrono::milliseconds ALimit) const;
    // To be called when input is ready. 0 means that the peer is gone.
    std::size_t Receive(std::span<char> ABuffer) const;
    // Raises std::system_error when the peer is gone, takes nothing for AStallLimit, or makes us wait after AStop.
    void Send(std::string_view AData, const TSignal& AStop, std::chrono::milliseconds AStallLimit) const;
    // The same for data that must go out whole even while the server stops.
    void Send(std::string_view AData, std::chrono::milliseconds AStallLimit) const;
    void EndOutput() const;
    void Interrupt() const;
    std::string PeerAddress() const;

private:
    // AStop is a signal's descriptor, or -1 for none.
    void Send(std::string_view AData, int AStop, std::chrono::milliseconds AStallLimit) const;

    TFileDescriptor FDescriptor;
};

// The listening sockets on 127.0.0.1 and, where the machine has it, ::1.
class TLoopbackAcceptor
{
public:
    // Port 0 picks a free one. Raises std::system_error when the port is taken on either address.
    explicit TLoopbackAcceptor(int APort);
    ~TLoopbackAcceptor();

    int Port() const { return FPort; }
    // Waits for a connection; an empty descriptor once AStop is raised.
    TFileDescriptor Accept(const TSignal& AStop) const;

private:
    void Listen(int APort);

    std::vector<TFileDescriptor> FSockets;
    int FPort = 0;
};

} // namespace Kelm::McpServing
