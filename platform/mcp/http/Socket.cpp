/*
 * Wraps loopback sockets and eventfd signals so that one poll call can wait for both. Sending and
 * receiving do not block by themselves: waiting goes through Wait, which takes a time limit and,
 * if wanted, a signal. The acceptor polls its stop signal together with its listening sockets,
 * without a time limit. Failures to listen, accept, poll or send are raised as std::system_error,
 * while a failed receive looks like a peer that has gone.
 */
#include "platform/mcp/http/Socket.h"

#include <arpa/inet.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>

#include <array>
#include <cerrno>
#include <system_error>

namespace Kelm::McpServing {
namespace {

[[noreturn]] void RaiseError(int ACode, const std::string& AWhat)
{
    throw std::system_error(ACode, std::generic_category(), AWhat);
}

int Poll(std::span<pollfd> AWatched, int ALimitMs)
{
    int count = 0;
    // A wait that a system signal interrupts starts again with the full limit, so it can last
    // longer than ALimitMs.
    while ((count = poll(AWatched.data(), AWatched.size(), ALimitMs)) < 0)
        if (errno != EINTR)
            RaiseError(errno, "poll");
    return count;
}

// A negative ASignal is none: poll passes over it.
TWaitResult Wait(int ASocket, short AEvents, int ASignal, std::chrono::milliseconds ALimit)
{
    std::array<pollfd, 2> watched{{{ASocket, AEvents, 0}, {ASignal, POLLIN, 0}}};
    if (Poll(watched, static_cast<int>(ALimit.count())) == 0)
        return TWaitResult::TimedOut;
    // The signal wins when both are ready. An error or hang-up on the socket also counts as Ready,
    // and the recv or send that follows finds out about it.
    return watched[1].revents != 0 ? TWaitResult::Signalled : TWaitResult::Ready;
}

void SwitchOn(int ASocket, int ALevel, int AOption)
{
    const int on = 1;
    setsockopt(ASocket, ALevel, AOption, &on, sizeof on);
}

// Binds AAddress and completes it with the port that the system chose.
template <class TAddress>
TFileDescriptor ListenOn(int AFamily, TAddress& AAddress, const std::string& AName)
{
    const auto what = "Cannot listen on " + AName;
    TFileDescriptor result(socket(AFamily, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!result)
        RaiseError(errno, what);
    // Connections of the previous run must not block a restart; a live listener on the port still does.
    SwitchOn(result.Get(), SOL_SOCKET, SO_REUSEADDR);
    auto* address = reinterpret_cast<sockaddr*>(&AAddress);
    socklen_t size = sizeof AAddress;
    // getsockname overwrites AAddress, which is how a caller that asked for port 0 learns the real
    // one.
    if (bind(result.Get(), address, size) != 0 || listen(result.Get(), SOMAXCONN) != 0 ||
        getsockname(result.Get(), address, &size) != 0)
        RaiseError(errno, what);
    return result;
}

} // namespace

TSignal::TSignal() : FEvent(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    if (!FEvent)
        RaiseError(errno, "eventfd");
}

void TSignal::Raise()
{
    // The eventfd is a counter that stays readable until it is read, so every waiter sees the
    // signal, and several raises are undone by one Reset.
    eventfd_write(FEvent.Get(), 1);
}

void TSignal::Reset()
{
    // The descriptor does not block, so resetting a signal that was not raised returns at once.
    eventfd_t ignored = 0;
    eventfd_read(FEvent.Get(), &ignored);
}

TSocket::TSocket(TFileDescriptor ADescriptor) : FDescriptor(std::move(ADescriptor))
{
    // Without this the system may hold back a small write, such as a short event, until earlier
    // data is acknowledged.
    SwitchOn(FDescriptor.Get(), IPPROTO_TCP, TCP_NODELAY);
}

TWaitResult TSocket::WaitForInput(const TSignal& ASignal, std::chrono::milliseconds ALimit) const
{
    return Wait(FDescriptor.Get(), POLLIN, ASignal.Descriptor(), ALimit);
}

std::size_t TSocket::Receive(std::span<char> ABuffer) const
{
    const auto count = recv(FDescriptor.Get(), ABuffer.data(), ABuffer.size(), MSG_DONTWAIT);
    // The end of input, an error and a call with nothing to read all give 0, which is why the
    // caller must have waited for input first.
    return count > 0 ? static_cast<std::size_t>(count) : 0;
}

void TSocket::Send(std::string_view AData, const TSignal& AStop, std::chrono::milliseconds AStallLimit) const
{
    Send(AData, AStop.Descriptor(), AStallLimit);
}

void TSocket::Send(std::string_view AData, std::chrono::milliseconds AStallLimit) const
{
    Send(AData, -1, AStallLimit);
}

void TSocket::Send(std::string_view AData, int AStop, std::chrono::milliseconds AStallLimit) const
{
    // AStop is looked at only when the socket takes no more, so data that fits its buffer still
    // goes out after a stop. The limit covers each wait, not the whole transfer: a slow client
    // that keeps reading is not cut off. A stop during a wait is raised as ETIMEDOUT, just like a
    // stall.
    while (!AData.empty()) {
        const auto count = send(FDescriptor.Get(), AData.data(), AData.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (count >= 0)
            AData.remove_prefix(static_cast<std::size_t>(count));
        else if (errno != EAGAIN)
            RaiseError(errno, "send");
        else if (Wait(FDescriptor.Get(), POLLOUT, AStop, AStallLimit) != TWaitResult::Ready)
            RaiseError(ETIMEDOUT, "send");
    }
}

void TSocket::EndOutput() const
{
    // Ends only our direction, so what the peer still sends can be read.
    shutdown(FDescriptor.Get(), SHUT_WR);
}

void TSocket::Interrupt() const
{
    // Wakes the connection's thread from its wait but leaves the descriptor open, so its number
    // cannot pass to another socket while that thread still uses it.
    shutdown(FDescriptor.Get(), SHUT_RDWR);
}

std::string TSocket::PeerAddress() const
{
    sockaddr_storage peer{};
    socklen_t size = sizeof peer;
    if (getpeername(FDescriptor.Get(), reinterpret_cast<sockaddr*>(&peer), &size) != 0)
        return {};
    const void* address = &reinterpret_cast<sockaddr_in*>(&peer)->sin_addr;
    if (peer.ss_family == AF_INET6)
        address = &reinterpret_cast<sockaddr_in6*>(&peer)->sin6_addr;
    std::array<char, INET6_ADDRSTRLEN> text{};
    return inet_ntop(peer.ss_family, address, text.data(), text.size()) ? text.data() : "";
}

TLoopbackAcceptor::TLoopbackAcceptor(int APort)
{
    if (APort < 0 || APort > 65535)
        RaiseError(EINVAL, "Cannot listen on port " + std::to_string(APort));
    // A port that the system finds free on one address may be taken on the other.
    for (int attemptsLeft = APort == 0 ? 20 : 1;; FSockets.clear()) {
        try {
            Listen(APort);
            return;
        } catch (const std::system_error&) {
            // With port 0, the system may pick 50000 on IPv4 while another process holds it on
            // IPv6. Clearing FSockets gives the IPv4 socket back and the next round gets a new
            // pick, up to 20 times. A fixed port gets one attempt.
            if (--attemptsLeft == 0)
                throw;
        }
    }
}

TLoopbackAcceptor::~TLoopbackAcceptor()
{
    // Frees the port even while a child process, between fork and exec, still shares the descriptor.
    for (const auto& socket : FSockets)
        shutdown(socket.Get(), SHUT_RDWR);
}

void TLoopbackAcceptor::Listen(int APort)
{
    sockaddr_in v4{};
    v4.sin_family = AF_INET;
    v4.sin_port = htons(static_cast<std::uint16_t>(APort));
    v4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    FSockets.push_back(ListenOn(AF_INET, v4, "127.0.0.1:" + std::to_string(APort)));
    FPort = ntohs(v4.sin_port);

    sockaddr_in6 v6{};
    v6.sin6_family = AF_INET6;
    // Already in network byte order, and by now the port that IPv4 really got, so both addresses
    // share one number.
    v6.sin6_port = v4.sin_port;
    v6.sin6_addr = in6addr_loopback;
    try {
        FSockets.push_back(ListenOn(AF_INET6, v6, "[::1]:" + std::to_string(FPort)));
    } catch (const std::system_error& error) {
        // Only a machine without IPv6 may go on with IPv4 alone. A port in use must reach the
        // constructor, which tries again or gives up.
        const bool withoutIpv6 =
            error.code() == std::errc::address_not_available || error.code() == std::errc::address_family_not_supported;
        if (!withoutIpv6)
            throw;
    }
}

TFileDescriptor TLoopbackAcceptor::Accept(const TSignal& AStop) const
{
    std::vector<pollfd> watched{{AStop.Descriptor(), POLLIN, 0}};
    for (const auto& socket : FSockets)
        watched.push_back({socket.Get(), POLLIN, 0});

    // The signal is the first entry and is checked before any accept, so a stop wins over waiting
    // connections.
    while (Poll(watched, -1) > 0 && watched.front().revents == 0) {
        for (const auto& socket : FSockets) {
            if (TFileDescriptor accepted{accept4(socket.Get(), nullptr, nullptr, SOCK_CLOEXEC)})
                return accepted;
            // Each socket is tried whichever one woke the poll, so EAGAIN just means that nobody
            // waits on this address. ECONNABORTED is a client that left before it was accepted.
            // Neither may end the loop.
            if (errno != EAGAIN && errno != ECONNABORTED)
                RaiseError(errno, "accept");
        }
    }
    return TFileDescriptor();
}

} // namespace Kelm::McpServing
