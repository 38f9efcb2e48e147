// The bytes of request bodies that the connections of one listener hold at a time: from the first byte read until the
// answer is sent, since the body and what is made of it live as long. Any thread.
#pragma once

#include <atomic>
#include <cstddef>

namespace Kelm::McpServing {

class TBodyBudget
{
public:
    explicit TBodyBudget(std::size_t ALimit) : FLeft(ALimit) {}

    bool TryTake(std::size_t ABytes);
    void Return(std::size_t ABytes) { FLeft += ABytes; }

private:
    std::atomic<std::size_t> FLeft;
};

// What one connection holds of the budget for its current request.
class TBodyShare
{
public:
    explicit TBodyShare(TBodyBudget& ABudget) : FBudget(ABudget) {}
    TBodyShare(const TBodyShare&) = delete;
    TBodyShare& operator=(const TBodyShare&) = delete;
    ~TBodyShare() { Release(); }

    // False, holding what it held, when the rest does not fit.
    bool GrowTo(std::size_t ABytes);
    // After a large body the freed memory goes back to the system: the heap would keep much of it otherwise.
    void Release();

private:
    TBodyBudget& FBudget;
    std::size_t FBytes = 0;
};

} // namespace Kelm::McpServing
