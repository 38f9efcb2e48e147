/*
 * Plays the client's side of HTTP/1.1 over a blocking socket and hands out loopback ports.
 * Received bytes enter through Fill into FInput, from whose front TakeLine, Take and TakeChunk cut
 * what ReadResponse puts together. For an event stream ReadResponse stops after the header, and
 * ReadEvent moves the chunks on into FEvents and splits them there. Surplus bytes stay in these
 * buffers, so answers that arrive together can be read one after the other.
 */
#include "platform/mcp/testing/RawConnection.h"

#include "platform/runtime/Text.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/tcp.h>
#include <poll.h>

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <system_error>

namespace Kelm::Testing {
namespace {

// Reads errno, so no other call may come between the one that failed and this one.
void Check(bool ASucceeded, const char* AWhat)
{
    if (!ASucceeded)
        throw std::system_error(errno, std::generic_category(), AWhat);
}

// The end of the connection counts as readable too, since poll reports it. A wait of zero just
// looks.
bool IsReadable(const TFileDescriptor& ASocket, std::chrono::milliseconds AWait)
{
    pollfd watched{ASocket.Get(), POLLIN, 0};
    return poll(&watched, 1, static_cast<int>(AWait.count())) > 0;
}

/// Returns the port that the system chose.
int BindToLoopback(const TFileDescriptor& ASocket)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    Check(bind(ASocket.Get(), reinterpret_cast<sockaddr*>(&address), size) == 0, "bind");
    // The port was left at zero, so bind picked one; getsockname writes it into the address.
    Check(getsockname(ASocket.Get(), reinterpret_cast<sockaddr*>(&address), &size) == 0, "getsockname");
    return ntohs(address.sin_port);
}

} // namespace

std::string TRawResponse::Header(std::string_view AName) const
{
    for (const auto& [name, value] : Headers)
        if (SameText(name, AName))
            return value;
    return {};
}

int FreePort()
{
    // A port given up again could go to a test of another process before our server listens on it, and that test's
    // server would then answer our clients. Bound, though not listening, it goes to nobody else while this process
    // lives; a server that sets SO_REUSEADDR, as ours and the database servers do, can still listen on it.
    static std::mutex lock;
    static std::vector<TFileDescriptor> reserved;
    TFileDescriptor reservation(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const int on = 1;
    // Linux lets two sockets bind the same address and port only when both have set this option
    // and neither listens yet, so the reservation needs it as much as the server does.
    Check(setsockopt(reservation.Get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) == 0, "setsockopt");
    const int port = BindToLoopback(reservation);
    const std::lock_guard guard(lock);
    reserved.push_back(std::move(reservation));
    return port;
}

TLoopbackSocket ListenOnLoopback()
{
    TLoopbackSocket listening{.Socket = TFileDescriptor(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))};
    listening.Port = BindToLoopback(listening.Socket);
    // The kernel completes connections up to this backlog without an accept, so clients get
    // through to a listener that accepts nobody.
    Check(listen(listening.Socket.Get(), 16) == 0, "listen");
    return listening;
}

std::string FormatRequest(std::string_view AMethod, std::string_view ATarget, const THeaderList& AHeaders,
                          std::string_view ABody)
{
    std::string text(AMethod);
    text.append(" ").append(ATarget).append(" HTTP/1.1\r\n");
    // Names are compared with their case here: "host" would not keep the default "Host" away.
    const auto lacks = [&](std::string_view AName) {
        return std::ranges::none_of(AHeaders, [&](const auto& AHeader) { return AHeader.first == AName; });
    };
    if (lacks("Host"))
        text += "Host: localhost\r\n";
    if (AMethod == "POST" && lacks("Content-Type"))
        text += "Content-Type: application/json\r\n";
    for (const auto& [name, value] : AHeaders)
        text.append(name).append(": ").append(value).append("\r\n");
    // The length is written even for an empty body, so AHeaders should not bring a Content-Length
    // of its own.
    return text.append("Content-Length: ").append(std::to_string(ABody.size())).append("\r\n\r\n").append(ABody);
}

TRawConnection::TRawConnection(int APort, const std::string& AAddress)
{
    addrinfo wanted{};
    wanted.ai_flags = AI_NUMERICHOST;
    wanted.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    Check(getaddrinfo(AAddress.c_str(), std::to_string(APort).c_str(), &wanted, &found) == 0, "getaddrinfo");
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> address(found, &freeaddrinfo);

    // The family comes from the parsed address, so "::1" gives an IPv6 socket.
    FSocket.Reset(socket(address->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0));
    Check(connect(FSocket.Get(), address->ai_addr, address->ai_addrlen) == 0, "connect");
    const int on = 1;
    setsockopt(FSocket.Get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

void TRawConnection::Send(std::string_view ABytes)
{
    while (!ABytes.empty()) {
        // Without MSG_NOSIGNAL, writing to a connection that the server has closed would kill the
        // process by SIGPIPE instead of throwing.
        const auto count = send(FSocket.Get(), ABytes.data(), ABytes.size(), MSG_NOSIGNAL);
        Check(count >= 0 || errno == EINTR, "send");
        // An interrupted send returns -1, which counts as zero bytes, and the loop tries the same
        // bytes again.
        ABytes.remove_prefix(static_cast<std::size_t>(std::max<ssize_t>(count, 0)));
    }
}

TRawResponse TRawConnection::ReadResponse()
{
    TRawResponse response;
    const auto statusLine = TakeLine();
    response.Status = std::stoi(statusLine.substr(statusLine.find(' ')));
    for (auto line = TakeLine(); !line.empty(); line = TakeLine()) {
        const auto colon = line.find(':');
        response.Headers.emplace_back(line.substr(0, colon), Trim(line.substr(colon + 1)));
    }

    // A stream may stay open without end, so its chunks are left for ReadEvent.
    if (response.Header("Content-Type") == "text/event-stream")
        return response;
    // With neither header the body is empty, as in an interim 100; what follows belongs to the
    // next answer.
    if (const auto length = response.Header("Content-Length"); !length.empty())
        response.Body = Take(std::stoul(length));
    else if (response.Header("Transfer-Encoding") == "chunked")
        for (auto chunk = TakeChunk(); !chunk.empty(); chunk = TakeChunk())
            response.Body += chunk;
    return response;
}

TRawResponse TRawConnection::Exchange(std::string_view ARequest)
{
    Send(ARequest);
    return ReadResponse();
}

std::optional<std::string> TRawConnection::ReadEvent()
{
    constexpr std::string_view prefix = "data: ";
    const auto deadline = std::chrono::steady_clock::now() + Patience;
    // Each TakeChunk has its own patience; this deadline also ends the wait when chunks keep
    // coming without an event to return.
    while (std::chrono::steady_clock::now() < deadline) {
        // Events and chunks need not coincide: one chunk may hold several events or a part of one.
        // A block that does not begin with the prefix is dropped and the search goes on.
        if (const auto end = FEvents.find("\n\n"); end != std::string::npos) {
            const auto event = FEvents.substr(0, end);
            FEvents.erase(0, end + 2);
            if (event.starts_with(prefix))
                return event.substr(prefix.size());
        } else if (const auto chunk = TakeChunk(); !chunk.empty()) {
            FEvents += chunk;
        } else {
            return std::nullopt;
        }
    }
    throw std::runtime_error("no event arrived in time");
}

bool TRawConnection::HasInput() const
{
    return !FInput.empty() || !FEvents.empty() || IsReadable(FSocket, {});
}

void TRawConnection::WaitUntilClosed()
{
    while (Fill())
        FInput.clear();
}

bool TRawConnection::Fill()
{
    const auto deadline = std::chrono::steady_clock::now() + Patience;
    // Without OnWait a single poll covers the whole patience; with it, polls of a millisecond
    // leave room to call it in between.
    while (!IsReadable(FSocket, OnWait ? std::chrono::milliseconds(1) : Patience)) {
        if (std::chrono::steady_clock::now() >= deadline)
            throw std::runtime_error("the server did not answer in time");
        if (OnWait)
            OnWait();
    }
    std::array<char, 64 * 1024> buffer;
    const auto count = recv(FSocket.Get(), buffer.data(), buffer.size(), 0);
    if (count > 0)
        FInput.append(buffer.data(), static_cast<std::size_t>(count));
    return count > 0;
}

void TRawConnection::FillOrThrow()
{
    if (!Fill())
        throw std::runtime_error("the server closed the connection");
}

std::string TRawConnection::Take(std::size_t ACount)
{
    while (FInput.size() < ACount)
        FillOrThrow();
    auto taken = FInput.substr(0, ACount);
    FInput.erase(0, ACount);
    return taken;
}

std::string TRawConnection::TakeLine()
{
    while (FInput.find("\r\n") == std::string::npos)
        FillOrThrow();
    auto line = Take(FInput.find("\r\n"));
    FInput.erase(0, 2);
    return line;
}

std::string TRawConnection::TakeChunk()
{
    // The size is hexadecimal, so "1a" takes 26 bytes; stoul stops at a ";" that begins an
    // extension.
    auto chunk = Take(std::stoul(TakeLine(), nullptr, 16));
    // Takes the line break behind the data. After the last chunk, "0", it is the closing blank
    // line, and the empty result tells callers that the end has come.
    TakeLine();
    return chunk;
}

} // namespace Kelm::Testing
