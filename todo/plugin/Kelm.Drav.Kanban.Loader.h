// The plug-in's side of the Kanban board: its module is loaded only while the board is open. Failures go to the log.
// Main thread only.
#pragma once

#include <memory>
#include <string>

namespace Kelm {
class TTimer;
}

namespace Kelm::Drav {

/// Destroying it closes an open board.
class TKanbanController
{
public:
    TKanbanController();
    ~TKanbanController();

    /// Does nothing while a board is open.
    void Show(const std::string& ATodoDir, const std::string& AProjectName);

private:
    class TOpenBoard;

    void PollTick();

    std::unique_ptr<TOpenBoard> FBoard;
    std::unique_ptr<TTimer> FPollTimer;
};

} // namespace Kelm::Drav
