/*
 * Counts body bytes against a shared limit without a lock; each connection's share takes only what
 * it lacks, so growing from 10 to 25 takes 15.
 */
#include "platform/mcp/http/BodyBudget.h"

#include "platform/os/Heap.h"

namespace Kelm::McpServing {
namespace {

constexpr std::size_t LargeBody = 8 * 1024 * 1024;

} // namespace

bool TBodyBudget::TryTake(std::size_t ABytes)
{
    auto left = FLeft.load();
    // A failed exchange reloads left, so the limit is checked again with the current value.
    do
        if (left < ABytes)
            return false;
    while (!FLeft.compare_exchange_weak(left, left - ABytes));
    return true;
}

bool TBodyShare::GrowTo(std::size_t ABytes)
{
    if (ABytes <= FBytes)
        return true;
    if (!FBudget.TryTake(ABytes - FBytes))
        return false;
    FBytes = ABytes;
    return true;
}

void TBodyShare::Release()
{
    if (FBytes == 0)
        return;
    FBudget.Return(FBytes);
    if (FBytes >= LargeBody)
        ReturnFreeHeap();
    FBytes = 0;
}

} // namespace Kelm::McpServing
