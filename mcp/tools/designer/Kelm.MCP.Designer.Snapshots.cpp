/*
 * Keeps earlier form texts in one vector that all modules share, in the order of pushing; a
 * module's stack is the entries with its key. Look-ups search from the back and so meet the newest
 * first. Peek and Drop are separate, so a caller can hold on to the text until it has been put to
 * use.
 */
#include "mcp/tools/designer/Kelm.MCP.Designer.Snapshots.h"

#include "platform/os/Files.h"

#include <algorithm>

namespace Kelm::Mcp {

void TDfmSnapshotManager::Push(std::string_view AModuleName, std::string ADfmText)
{
    const auto key = RealPath(AModuleName);
    FSnapshots.push_back({key, std::move(ADfmText), std::chrono::system_clock::now()});
    std::size_t kept = 0;
    // Walks from newest to oldest and removes this key's eleventh entry; other modules' entries do
    // not count. erase returns the element behind the gap, from which the decrement steps to the
    // one before it.
    for (auto snapshot = FSnapshots.end(); snapshot != FSnapshots.begin();) {
        --snapshot;
        if (snapshot->Key == key && ++kept > MaxPerModule)
            snapshot = FSnapshots.erase(snapshot);
    }
}

std::optional<std::string> TDfmSnapshotManager::Peek(std::string_view AModuleName) const
{
    const auto key = RealPath(AModuleName);
    const auto newest = std::ranges::find_if(FSnapshots.rbegin(), FSnapshots.rend(),
                                             [&](const auto& ASnapshot) { return ASnapshot.Key == key; });
    return newest == FSnapshots.rend() ? std::nullopt : std::optional(newest->DfmText);
}

void TDfmSnapshotManager::Drop(std::string_view AModuleName)
{
    const auto key = RealPath(AModuleName);
    const auto newest = std::ranges::find_if(FSnapshots.rbegin(), FSnapshots.rend(),
                                             [&](const auto& ASnapshot) { return ASnapshot.Key == key; });
    // base() points one element behind the reverse iterator's own, hence the next. Without a
    // snapshot nothing happens.
    if (newest != FSnapshots.rend())
        FSnapshots.erase(std::next(newest).base());
}

std::size_t TDfmSnapshotManager::CountFor(std::string_view AModuleName) const
{
    const auto key = RealPath(AModuleName);
    return static_cast<std::size_t>(
        std::ranges::count_if(FSnapshots, [&](const auto& ASnapshot) { return ASnapshot.Key == key; }));
}

TDfmSnapshotManager& DfmSnapshots()
{
    static TDfmSnapshotManager manager;
    return manager;
}

} // namespace Kelm::Mcp
