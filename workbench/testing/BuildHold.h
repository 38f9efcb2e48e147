// Keeps a project's builds running until the test lets them end, for tests that must act while a build runs: press
// Cancel in its progress window, or ask for a second build. A build otherwise may end before the test gets its turn.
// Main thread only.
//
//     const TBuildHold hold(project);
//     ... start the build; it waits in its pre-build event ...
//     ASSERT_TRUE(PumpUntil([&] { return hold.Reached(); }));
//     hold.Release();            // or cancel the build, which ends the event's process
//
// The hold is a build event, so a workbench with windows asks once whether to trust the project.
#pragma once

#include <string>

namespace Kelm {
struct IOTAProject;
}

namespace Kelm::Testing {

class TBuildHold
{
public:
    /// Gives the project a pre-build event that waits for the release, where the project sets one, else in its base
    /// configuration.
    explicit TBuildHold(IOTAProject& AProject);
    /// Releases, so that no build waits for a test that has ended.
    ~TBuildHold();
    TBuildHold(const TBuildHold&) = delete;
    TBuildHold& operator=(const TBuildHold&) = delete;

    /// Whether a build has come to the hold.
    bool Reached() const;
    /// Lets the waiting build and every later one go on.
    void Release() const;

private:
    std::string FReachedFile;
    std::string FReleaseFile;
};

} // namespace Kelm::Testing
