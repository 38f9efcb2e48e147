// The log of the whole suite. Lines are posted from any thread and handed on in batches on the main thread.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "host/contract/Kelm.Plugin.Contracts.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/MainThread.h"

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

namespace Kelm {

/// The source of the host's own lines.
inline constexpr std::string_view HostLogSource = "Kelm";

/// Where a line of a program's output stands: the output it belongs to, such as "tms build", and its number there.
struct TOutputPlace
{
    std::string Output;
    std::size_t Number = 0;
};

struct TKelmLogLine
{
    TDateTime Timestamp;
    std::string Source;
    std::string Message;
    TKelmLogLevel Level;
    /// The message as agents read it, where it differs from the one shown.
    std::string EnglishMessage = {};
    /// Set for a line of a program's output that a plug-in passed on.
    std::optional<TOutputPlace> Output = {};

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
    /// lines of output first, then the suite's own, which take the place of the newest waiting line of output. So the
    /// lines of an output that go are always one run of them, from the first that went to the last, and one note that
    /// stands in their place can name them.
    static constexpr std::size_t MaxWaitingLines = 10'000;

    explicit TKelmLogger(TDeliver ADeliver) : FDeliver(std::move(ADeliver)) {}

    /// The shown lines whose English form the logger remembers for agents, the newest ones.
    static constexpr std::size_t MaxEnglishLines = 10'000;

    /// The line as the Kelm tab shows it and as agents read it; a message from elsewhere is `Loc::Untranslated`.
    void Post(std::string_view ASource, const Loc::TBilingual& AText, TKelmLogLevel ALevel);
    /// A line of a program's output that a plug-in passes on, at level info. The numbers of an output's lines rise.
    void PostOutput(std::string_view ASource, TOutputPlace APlace, std::string_view ALine);
    /// Delivers the waiting lines now. Main thread only.
    void Drain();
    /// A delivered line as agents read it: in English if it was posted in two languages, else as it is.
    std::string EnglishLine(std::string_view ALine) const;

private:
    /// The source that passed an output on, and the output's name.
    using TOutputKey = std::pair<std::string, std::string>;
    /// The lines of an output that went since the last delivery, from the first to the last.
    struct TDroppedRange
    {
        std::size_t First;
        std::size_t Last;
    };
    struct TWaiting
    {
        TKelmLogLine Line;
        /// Set for the note that stands where the lines of that output went.
        std::optional<TOutputKey> DroppedOf = {};
    };

    void Queue(TWaiting ALine);
    void AskForDelivery();
    /// Lets the waiting line of output at AAt go, and the note of its output stand in its place.
    void DropWaitingOutput(std::vector<TWaiting>::iterator AAt);
    std::vector<TKelmLogLine> TakeWaitingLines();
    void RememberEnglish(const std::vector<TKelmLogLine>& ALines);

    const TDeliver FDeliver;
    std::mutex FSync;
    std::vector<TWaiting> FQueue;
    /// The lines of output in FQueue, so that the suite's lines need not look for one where there is none.
    std::size_t FWaitingOutput = 0;
    bool FDrainPosted = false;
    /// The suite's own lines that went, when no line of output waited that they could replace.
    std::size_t FDropped = 0;
    std::map<TOutputKey, TDroppedRange> FDroppedOutput;
    TQueuedCalls FCalls;
    mutable std::mutex FEnglishSync;
    std::unordered_map<std::string, std::string> FEnglish;
    std::deque<std::string> FEnglishOrder;
};

} // namespace Kelm
