// Writes one build into the build tab of the message view, and keeps its progress. Main thread only.
//
// Add-ons read these lines, so a compiler's message keeps the form they know, whatever compiler wrote it:
//     [dcc64 Error] Unit1.pas(12): E5000 Identifier not found "x"
#pragma once

#include "platform/ide/Compile.h"
#include "workbench/builder/BuildProgress.h"

#include <chrono>

namespace Kelm::Workbench {

class TMessageList;
class TProject;

class TBuildLog
{
public:
    /// Writes the first line.
    TBuildLog(TMessageList& AMessages, const TProject& AProject, TBuildAction AAction);

    TBuildProgress& Progress() { return FProgress; }
    void Add(const TBuildOutput& AOutput);
    /// The build does not begin: writes why, and it ends as refused rather than cancelled.
    void Refuse(const TOTABuildRefusal& ARefusal);
    /// Writes the last lines.
    void Finish(bool ASucceeded);

private:
    void AddLine(const std::string& AText);
    void AddMessage(const TBuildOutput& AMessage);

    TMessageList& FMessages;
    TBuildProgress FProgress;
    std::string FCompilerTag;
    bool FRefused = false;
    std::chrono::steady_clock::time_point FStart = std::chrono::steady_clock::now();
};

} // namespace Kelm::Workbench
