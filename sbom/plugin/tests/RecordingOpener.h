// An xdg-open on PATH that notes each target it is asked to open, one a line, for as long as it lives.
#pragma once

#include "platform/os/Environment.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/runtime/Text.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace Kelm::Testing {

class TRecordingOpener
{
public:
    TRecordingOpener() { SetFileExecutable(FFolder.Write("bin/xdg-open", "#!/bin/sh\necho \"$1\" >> \"$0.seen\"\n")); }

    /// What it has noted so far.
    std::string Text() const { return TryReadFileBytes(SeenFile()).value_or(""); }

    /// Waits until it has noted that many targets; the opener runs detached from the caller.
    std::vector<std::string> Seen(size_t ACount) const
    {
        EXPECT_TRUE(SleepUntil([&] { return SplitLines(Text()).size() >= ACount; }));
        return SplitLines(Text());
    }

private:
    std::string SeenFile() const { return FFolder.Path("bin/xdg-open.seen"); }

    TScratchFolder FFolder;
    TScopedEnvironmentVariable FPath{"PATH", FFolder.Path("bin") + ":" + GetEnvironmentVariable("PATH")};
};

} // namespace Kelm::Testing
