// One HTTP connection to a server on this machine, down to the byte. For tests and benchmarks; one thread at a time.
#pragma once

#include "platform/os/FileDescriptor.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Kelm::Testing {

using THeaderList = std::vector<std::pair<std::string, std::string>>;

struct TRawResponse
{
    int Status = 0;
    THeaderList Headers;
    std::string Body; ///< Empty for an event stream; see TRawConnection::ReadEvent.

    /// Empty when there is no such header.
    std::string Header(std::string_view AName) const;
};

/// A port that nobody listens on, held for this process: only a server that sets SO_REUSEADDR can listen on it.
int FreePort();

/// A socket listening on a loopback port that the system chose.
struct TLoopbackSocket
{
    TFileDescriptor Socket;
    int Port = 0;
};

TLoopbackSocket ListenOnLoopback();

/// Listens on a loopback port and accepts nobody, as a hung server would: clients connect, send, and wait.
class TSilentListener
{
public:
    TSilentListener() : FListening(ListenOnLoopback()) {}
    int Port() const { return FListening.Port; }

private:
    TLoopbackSocket FListening;
};

/// A whole request. "Host: localhost", and to a POST "Content-Type: application/json", are added unless AHeaders has
/// them.
std::string FormatRequest(std::string_view AMethod, std::string_view ATarget, const THeaderList& AHeaders,
                          std::string_view ABody = {});

/// Every method throws when the connection fails or the server stays silent for longer than Patience.
class TRawConnection
{
public:
    explicit TRawConnection(int APort, const std::string& AAddress = "127.0.0.1");

    std::chrono::milliseconds Patience = std::chrono::minutes(2);
    /// Called about every millisecond while waiting, for instance to run the main thread's queue.
    std::function<void()> OnWait;

    void Send(std::string_view ABytes);
    TRawResponse ReadResponse();
    TRawResponse Exchange(std::string_view ARequest);
    /// The data of the stream's next event; nothing once the stream has ended.
    std::optional<std::string> ReadEvent();
    /// Whether a read would find something, be it the end of the connection.
    bool HasInput() const;
    /// Discards what arrives until the server closes the connection.
    void WaitUntilClosed();

private:
    bool Fill();
    void FillOrThrow();
    std::string Take(std::size_t ACount);
    std::string TakeLine();
    std::string TakeChunk();

    TFileDescriptor FSocket;
    std::string FInput;
    std::string FEvents;
};

} // namespace Kelm::Testing
