/*
 * Follows an undo action through moves and assignments, with a string recording each run, to show
 * that it runs exactly once.
 */
#include "platform/runtime/ScopeGuard.h"

#include <gtest/gtest.h>

#include <string>

namespace Kelm {
namespace {

TEST(ScopedRegistration, UndoesOnceWhereverItWasMovedAndBeforeTakingAnother)
{
    std::string undone;
    {
        TScopedRegistration kept;
        EXPECT_FALSE(kept) << "an empty one holds nothing";
        {
            TScopedRegistration first([&] { undone += "1"; });
            // The source is destroyed at the end of this block and must no longer own the action.
            kept = std::move(first);
        }
        EXPECT_EQ(undone, "") << "the moved-from one undoes nothing";

        kept = TScopedRegistration([&] { undone += "2"; });
        EXPECT_EQ(undone, "1") << "assigning undoes what it held";

        TScopedRegistration moved(std::move(kept));
        EXPECT_FALSE(kept);
        EXPECT_TRUE(moved);
        moved = {};
        EXPECT_EQ(undone, "12") << "ending it early undoes at once";
    }
    // Both objects have been destroyed by now, and neither has run an action again.
    EXPECT_EQ(undone, "12");
}

} // namespace
} // namespace Kelm
