// The form texts as they were before each `designer_set_dfm_text`, for `designer_restore_dfm`: a stack per form,
// found by the real path of the form's unit, so that two names of one file share a stack and two files never do.
// Kept in memory for the plug-in's life. Main thread only.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kelm::Mcp {

class TDfmSnapshotManager
{
public:
    static constexpr std::size_t MaxPerModule = 10;

    /// Keeps the module's newest `MaxPerModule` snapshots.
    void Push(std::string_view AModuleName, std::string ADfmText);
    /// The newest snapshot's text, which stays on the stack; see `Drop`.
    std::optional<std::string> Peek(std::string_view AModuleName) const;
    /// Takes the newest snapshot off the stack.
    void Drop(std::string_view AModuleName);
    std::size_t CountFor(std::string_view AModuleName) const;

private:
    struct TDfmSnapshot
    {
        std::string Key;
        std::string DfmText;
        std::chrono::system_clock::time_point Timestamp;
    };
    /// Oldest first.
    std::vector<TDfmSnapshot> FSnapshots;
};

/// The plug-in's one store.
TDfmSnapshotManager& DfmSnapshots();

} // namespace Kelm::Mcp
