/*
 * Checks that ReadableSymbolName turns the linker names of Pascal and C++ routines into the form
 * their source uses.
 */
#include "workbench/debugger/symbols/ProgramSymbols.h"

#include <gtest/gtest.h>

namespace Kelm::Debug {
namespace {

TEST(SymbolNames, AFrameWithoutDebugInformationIsNamedAsItsLanguageWritesIt)
{
    // The last two rows must come back unchanged: one carries no mangling, the other has the _Z
    // prefix but does not parse.
    const std::pair<const char*, const char*> Cases[] = {
        {"CLASSES$_$TTHREAD_$__$$_WAITFOR$$LONGWORD", "CLASSES.TTHREAD.WAITFOR"},
        {"P$FLOW_$$_FACTORIAL$LONGINT$$LONGINT", "FLOW.FACTORIAL"},
        {"_ZN10QEventLoop4execE6QFlagsINS_17ProcessEventsFlagEE",
         "QEventLoop::exec(QFlags<QEventLoop::ProcessEventsFlag>)"},
        {"_ZN16QCoreApplication4execEv", "QCoreApplication::exec()"},
        {"poll", "poll"},
        {"_Znot a name", "_Znot a name"},
    };
    for (const auto& [linker, readable] : Cases)
        EXPECT_EQ(ReadableSymbolName(linker), readable) << linker;
}

} // namespace
} // namespace Kelm::Debug
