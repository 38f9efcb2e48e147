/*
 * Connects listeners to signals through a slot table that the signal shares with its hooks, which
 * hold it weakly: a hook erases its slot by id if the table still lives, and does nothing
 * otherwise.
 */
#include "platform/ui/core/Events.h"

#include <map>

namespace Kelm {

struct THook::TSlots
{
    std::map<unsigned long, std::function<void(void*)>> ById;
    unsigned long LastId = 0;
};

THook& THook::operator=(THook&& AOther) noexcept
{
    Reset();
    FSlots = std::move(AOther.FSlots);
    FId = std::exchange(AOther.FId, 0);
    return *this;
}

void THook::Reset()
{
    const auto id = std::exchange(FId, 0);
    if (const auto slots = std::exchange(FSlots, {}).lock())
        slots->ById.erase(id);
}

TSignalBase::~TSignalBase()
{
    // A running Call holds on to the slots; it must find them empty.
    if (FSlots)
        std::exchange(FSlots->ById, {}).clear();
}

THook TSignalBase::Add(TSlot ASlot)
{
    if (!FSlots)
        FSlots = std::make_shared<THook::TSlots>();
    THook hook;
    hook.FSlots = FSlots;
    hook.FId = ++FSlots->LastId;
    FSlots->ById.emplace(hook.FId, std::move(ASlot));
    return hook;
}

void TSignalBase::Call(void* AArguments) const
{
    const auto slots = FSlots;
    if (!slots)
        return;
    const auto last = slots->LastId;
    // Searches afresh each round, since a listener may erase slots, its own too. Ids only grow, so
    // with last at 3 a listener added meanwhile gets 4 and waits for the next call.
    for (unsigned long id = 0;;) {
        const auto next = slots->ById.upper_bound(id);
        if (next == slots->ById.end() || next->first > last)
            return;
        id = next->first;
        Fire(next->second, AArguments);
    }
}

} // namespace Kelm
