// The modal dialog in which a run signs and verifies its working copy: the masked command lines, the live output,
// the fall-over to the next timestamp service, and Cancel. It never touches the file itself. Main thread only.
//
// While it works its window is marked as running work; after a failure, while it waits for the user, the mark is
// withdrawn (common/plugin/Kelm.Plugin.WorkWindow.h).
#pragma once

#include "signing/core/Kelm.Inkseal.SignTool.h"

namespace Kelm::Inkseal {

struct TSignProgressOutcome
{
    bool Signed = false;
    bool Cancelled = false;
    TSignToolResult SignResult;
    std::string TimestampUrl;
    std::vector<std::string> FailedTimestampUrls;
    bool VerifyRan = false;
    TSignToolResult VerifyResult;
};

/// ACloseOnFailure: an unattended run, whose dialog closes itself after a failure.
TSignProgressOutcome ShowSignProgress(const TInksealSettings& ASettings, const std::string& ARunName,
                                      const TSignTarget& ATarget, bool ACloseOnFailure);

} // namespace Kelm::Inkseal
