// The calls that wait for a build run to end. The service keeps the state of one run only, so a run that starts just
// after another has ended takes the place of that run's outcome before a call that waits for it has read it, and the
// call would answer with the other run. A start therefore first lets every waiting call read the status. Any thread.
#pragma once

#include <chrono>
#include <cstdint>

namespace Kelm::Mcp {

/// A call that waits for a run, for as long as it lives.
class TRunWaiter
{
public:
    TRunWaiter();
    ~TRunWaiter();
    TRunWaiter(const TRunWaiter&) = delete;
    TRunWaiter& operator=(const TRunWaiter&) = delete;

    /// Reads the status through ARead.
    template <typename TRead>
    auto Read(TRead ARead)
    {
        BeginReading();
        auto status = ARead();
        EndReading();
        return status;
    }

    /// Until the time has passed or a start asks for the status to be read again.
    void Pause(std::chrono::milliseconds ASpan);

private:
    void BeginReading();
    void EndReading();

    /// How many starts had asked for a reading when the current reading began, and when the last one began that has
    /// ended.
    uint64_t FReading = 0;
    uint64_t FRead = 0;
};

/// For a call that is about to start a run: returns once every waiting call has read the status since, or after a
/// few seconds if one does not.
void LetRunWaitersRead();

} // namespace Kelm::Mcp
