#include "platform/ui/qt/QuietHeap.h"
#include "platform/ui/testing/UiTest.h"

namespace Kelm::Testing {
namespace {

using namespace std::chrono_literals;
using TSteadyClock = std::chrono::steady_clock;

using QuietHeap = TUiTest;

constexpr auto Quiet = 300ms;

/// Notes work on every pass of the event loop for the time given, and counts the pauses between two notes that were
/// as long as a quiet spell, as a loaded machine may make them.
int WorkFor(TQuietHeap& AHeap, std::chrono::milliseconds AFor)
{
    int longPauses = 0;
    const auto end = TSteadyClock::now() + AFor;
    for (auto last = TSteadyClock::now(); last < end;) {
        AHeap.NoteWork();
        Pump();
        const auto now = TSteadyClock::now();
        longPauses += now - last >= Quiet;
        last = now;
    }
    return longPauses;
}

TEST_F(QuietHeap, GoesBackOnceEachQuietSpellAndNeverWhileWorkGoesOn)
{
    TQuietHeap heap(Quiet);
    const int longPauses = WorkFor(heap, 4 * Quiet);
    EXPECT_LE(heap.Returns(), longPauses) << "returned in the middle of work";

    const int beforeQuiet = heap.Returns();
    ASSERT_TRUE(PumpUntil([&] { return heap.Returns() == beforeQuiet + 1; }));
    // Without work, nothing starts another wait, however long the workbench sits idle.
    const auto idleEnd = TSteadyClock::now() + 4 * Quiet;
    EXPECT_FALSE(PumpUntil([&] { return heap.Returns() > beforeQuiet + 1 || TSteadyClock::now() > idleEnd; }) &&
                 heap.Returns() > beforeQuiet + 1);

    heap.NoteWork();
    EXPECT_TRUE(PumpUntil([&] { return heap.Returns() == beforeQuiet + 2; }));
}

} // namespace
} // namespace Kelm::Testing
