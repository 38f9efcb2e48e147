// The log of the whole suite. Lines are posted from any thread and handed on in batches on the main thread.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "host/contract/Kelm.Plugin.Contracts.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/MainThread.h"

#include <deque>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace Kelm {

/// The source of the host's own lines.
inline constexpr std::string_view HostLogSource = "Kelm";

struct TKelmLogLine
{
    TDateTime Timestamp;
    std::string Source;
    std::string Message;
    TKelmLogLevel Level;
    /// The message as agents read it, where it differs from the one shown.
    std::string EnglishMessage = {};

    /// "[14:03:07.045] [Drav] [Warning] message", the level in the windows' language.
    std::string Text() const;
    /// The same line in English.
    std::string EnglishText() const;
};

class TKelmLogger
{
public:
    using TDeliver = std::function<void(const std::vector<TKelmLogLine>&)>;

    /// Keeps a busy worker from filling the memory while the main thread is blocked. Further lines are only counted:
    /// lines of output first, then the suite's own, which take the place of the oldest waiting line of output.
    static constexpr std::size_t MaxWaitingLines = 10'000;
    /// Whether a line is the suite's own, or a program's output that a plug-in passes on.
    enum class TOrigin { loSuite, loOutput };

    explicit TKelmLogger(TDeliver ADeliver) : FDeliver(std::move(ADeliver)) {}

    /// The shown lines whose English form the logger remembers for agents, the newest ones.
    static constexpr std::size_t MaxEnglishLines = 10'000;

    /// The line as the Kelm tab shows it and as agents read it; a message from elsewhere is `Loc::Untranslated`.
    void Post(std::string_view ASource, const Loc::TBilingual& AText, TKelmLogLevel ALevel,
              TOrigin AOrigin = TOrigin::loSuite);
    /// Delivers the waiting lines now. Main thread only.
    void Drain();
    /// A delivered line as agents read it: in English if it was posted in two languages, else as it is.
    std::string EnglishLine(std::string_view ALine) const;

private:
    struct TWaiting
    {
        TKelmLogLine Line;
        TOrigin Origin;
        /// Set for the note that stands where the first of the source's lines of output went.
        std::string DroppedOutputOf = {};
    };

    /// Counts a line of the source's output that goes: the one at AAt, or at the end one that is not queued.
    void DropOutput(const std::string& ASource, std::vector<TWaiting>::iterator AAt);
    std::vector<TKelmLogLine> TakeWaitingLines();
    void RememberEnglish(const std::vector<TKelmLogLine>& ALines);

    const TDeliver FDeliver;
    std::mutex FSync;
    std::vector<TWaiting> FQueue;
    bool FDrainPosted = false;
    /// The suite's own lines that went, when no line of output waited that they could replace.
    std::size_t FDropped = 0;
    std::map<std::string, std::size_t> FDroppedOutput;
    TQueuedCalls FCalls;
    mutable std::mutex FEnglishSync;
    std::unordered_map<std::string, std::string> FEnglish;
    std::deque<std::string> FEnglishOrder;
};

} // namespace Kelm
