// Gives the heap's freed memory back to the system once the application has gone quiet after work. Main thread only.
#pragma once

#include <chrono>
#include <memory>

class QTimer;

namespace Kelm {

/// A burst of work, such as tool calls on many connections at once or a window that Qt paints on a thread a core,
/// leaves its freed blocks with the heap and every thread that ran with an arena of its own, so that an idle program
/// kept the peak of its last burst. Once no work has come for `Quiet`, the free heap goes back to the system, once a
/// quiet spell: the next work starts the wait again.
class TQuietHeap
{
public:
    explicit TQuietHeap(std::chrono::milliseconds AQuiet);
    ~TQuietHeap();
    TQuietHeap(const TQuietHeap&) = delete;
    TQuietHeap& operator=(const TQuietHeap&) = delete;

    /// Cheap enough for every event and every pump of queued calls.
    void NoteWork();
    /// How often the heap has gone back to the system.
    int Returns() const { return FReturns; }

private:
    void Look();

    std::chrono::milliseconds FQuiet;
    std::chrono::steady_clock::time_point FLastWork;
    std::unique_ptr<QTimer> FTimer;
    int FReturns = 0;
};

} // namespace Kelm
