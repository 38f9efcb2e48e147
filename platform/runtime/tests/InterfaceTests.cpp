/*
 * Checks reference counting across several interfaces of one object, a slot that threads share,
 * and the equality of bound methods. Small test classes report their own destruction through a
 * flag or a callback, which makes the moment of release observable. The flags and counters are
 * held by reference, so they must outlive the objects.
 */
#include "platform/runtime/Interface.h"
#include "platform/runtime/LockedRef.h"
#include "platform/runtime/Method.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace Kelm {
namespace {

struct IFirst : virtual IInterface
{
    static constexpr TGuid Iid{"{00000000-0000-0000-0000-000000000001}"};
};
struct ISecond : virtual IInterface
{};
struct IOther : virtual IInterface
{
    static constexpr TGuid Iid{"{00000000-0000-0000-0000-000000000003}"};
};

struct TBoth : TInterfacedObject<IFirst, ISecond>
{
    // Taking and dropping a reference here brings the count up and down again before MakeRef has
    // its own; the object must survive that.
    explicit TBoth(bool& AFreed) : Freed(AFreed) { const TRef<IFirst> passedAroundWhileConstructed(this); }
    ~TBoth() override { Freed = true; }
    bool& Freed;
};

TEST(Interface, LivesUntilItsLastReferenceOfAnyKindGoes)
{
    bool freed = false;
    TRef<IFirst> first = MakeRef<TBoth>(freed);
    EXPECT_TRUE(first->Implements(IFirst::Iid));
    EXPECT_FALSE(first->Implements(IOther::Iid));
    EXPECT_FALSE(Supports<IOther>(first));

    // The second reference is of another interface type, yet it alone must keep the object alive
    // once the first is gone.
    auto second = Supports<ISecond>(first);
    first = nullptr;
    EXPECT_FALSE(freed);
    second = nullptr;
    EXPECT_TRUE(freed);
}

struct TOnRelease : TInterfacedObject<IFirst>
{
    explicit TOnRelease(std::function<void()> AReleased) : Released(std::move(AReleased)) {}
    ~TOnRelease() override { Released(); }
    std::function<void()> Released;
};

TEST(LockedRef, ReleasesAReplacedObjectOutsideItsLockAndServesReadersMeanwhile)
{
    TLockedRef<IFirst> slot;
    bool freed = false;
    const TRef<IFirst> second = MakeRef<TBoth>(freed);
    bool sawSecond = false;
    // The callback reads the slot from within the destructor that the next Set triggers. That
    // works only if Set has stored the new object and let go of its lock by then.
    slot.Set(MakeRef<TOnRelease>([&] { sawSecond = slot.Get() == second; }));

    // No reader yet: one could hold the replaced object a little longer and so run its destructor later.
    slot.Set(second);
    EXPECT_TRUE(sawSecond) << "the replaced object's destructor reads the new one";

    std::jthread reader([&](std::stop_token AStop) {
        // The slot is empty only after the reader has been joined, so each read here must find an
        // object.
        while (!AStop.stop_requested())
            ASSERT_TRUE(slot.Get());
    });
    // Whichever thread lets go of an object last runs its destructor, so these count atomically.
    std::atomic<int> released = 0;
    for (int round = 0; round < 100; ++round)
        slot.Set(MakeRef<TOnRelease>([&] { ++released; }));
    // The reader may hold the last reference to a replaced object, so the count is final only
    // after the join.
    reader.request_stop();
    reader.join();

    bool lastFreed = false;
    // The slot still holds the object of round 100; replacing it brings the count to 100.
    slot.Set(MakeRef<TBoth>(lastFreed));
    slot.Set(nullptr);
    EXPECT_TRUE(lastFreed);
    EXPECT_EQ(released, 100);
    EXPECT_FALSE(slot.Get());
}

TEST(Method, ComparesAsObjectAndCode)
{
    struct TCounter
    {
        void Add(int AStep) { Value += AStep; }
        void Subtract(int AStep) { Value -= AStep; }
        int Value = 0;
    } one, two;
    using THandler = TMethod<void(int)>;

    const auto handler = THandler::Of<&TCounter::Add>(&one);
    handler(3);
    EXPECT_EQ(one.Value, 3);
    // Two handlers are equal when both the object and the method agree; the next two checks vary
    // one of them at a time.
    EXPECT_EQ(handler, THandler::Of<&TCounter::Add>(&one));
    EXPECT_NE(handler, THandler::Of<&TCounter::Add>(&two));
    EXPECT_NE(handler, THandler::Of<&TCounter::Subtract>(&one));
}

} // namespace
} // namespace Kelm
