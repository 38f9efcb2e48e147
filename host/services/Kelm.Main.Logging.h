// The log of the whole suite. Lines are posted from any thread and handed on in batches on the main thread.
#pragma once

#include "platform/runtime/DateTime.h"
#include "platform/runtime/MainThread.h"

#include <mutex>
#include <vector>

namespace Kelm {

enum class TKelmLogLevel { llDebug, llInfo, llWarning, llError };

/// The source of the host's own lines.
inline constexpr std::string_view HostLogSource = "Kelm";

struct TKelmLogLine
{
    TDateTime Timestamp;
    std::string Source;
    std::string Message;
    TKelmLogLevel Level;

    /// "[14:03:07.045] [Drav] [Warning] message", the level in the windows' language.
    std::string Text() const;
};

class TKelmLogger
{
public:
    using TDeliver = std::function<void(const std::vector<TKelmLogLine>&)>;

    /// Keeps a busy worker from filling the memory while the main thread is blocked. Further lines are only counted.
    static constexpr std::size_t MaxWaitingLines = 10'000;

    explicit TKelmLogger(TDeliver ADeliver) : FDeliver(std::move(ADeliver)) {}

    void Post(std::string_view ASource, std::string_view AMessage, TKelmLogLevel ALevel);
    /// Delivers the waiting lines now. Main thread only.
    void Drain();

private:
    std::vector<TKelmLogLine> TakeWaitingLines();

    const TDeliver FDeliver;
    std::mutex FSync;
    std::vector<TKelmLogLine> FQueue;
    bool FDrainPosted = false;
    std::size_t FDropped = 0;
    TQueuedCalls FCalls;
};

} // namespace Kelm
