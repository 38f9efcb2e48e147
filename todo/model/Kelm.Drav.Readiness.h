// Which to-dos can be worked on, and what holds up the others. A graph is filled with every to-do of a list, asked and
// thrown away; it reads no files. One thread at a time, also for the const methods, which fill a cache.
#pragma once

#include "todo/model/Kelm.Drav.Vocabulary.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Kelm::Drav {

enum TDravReadiness { trReady, trBlocked, trInactive, trClosed };

inline constexpr std::string_view ReadinessNames[] = {"ready", "blocked", "inactive", "closed"};

std::optional<TDravReadiness> ReadinessFromText(std::string_view AText);

enum TDravBlockMark {
    dbmNone,    ///< No blockers.
    dbmBlocked, ///< At least one blocker is open or unknown.
    dbmReleased ///< All blockers are closed.
};

/// Ids are spelled as they stand in the blocker lists.
struct TDravReadinessInfo
{
    TDravReadiness Readiness = trInactive;
    std::vector<std::string> OpenBlockers; ///< Includes the unknown ones.
    std::vector<std::string> UnknownBlockers;
    std::vector<std::string> CancelledBlockers;
    std::vector<std::string> RootCauses; ///< The ends of the chains of open blockers.
    bool InCycle = false;                ///< One of those chains runs into a cycle.
};

/// Ids match without regard to case.
class TDravReadinessGraph
{
public:
    void Clear();
    /// A later call for the same id replaces the earlier one.
    void AddTodo(std::string_view AId, std::string_view AStatus, const std::vector<std::string>& ABlockedBy);

    bool Contains(std::string_view AId) const;
    /// Looks at the direct blockers only: enough for filters, and cheaper than Evaluate.
    TDravReadiness ReadinessOf(std::string_view AId) const;
    TDravReadinessInfo Evaluate(std::string_view AId) const;
    TDravBlockMark BlockMarkOf(std::string_view AId) const;

private:
    enum TStanding { stUnknown, stWorkable, stInactive, stDone, stCancelled };

    struct TBlocker
    {
        std::string Id;
        std::size_t Node;
    };

    struct TNode
    {
        TStanding Standing = stUnknown;
        std::vector<TBlocker> BlockedBy;
    };

    struct TCauses
    {
        std::vector<const TBlocker*> Roots;
        bool InCycle = false;
    };

    static TStanding StandingOf(std::string_view AStatus);
    std::size_t Intern(std::string_view AId);
    std::optional<std::size_t> Find(std::string_view AId) const;
    bool IsClosed(std::size_t ANode) const;
    bool IsHeldUp(std::size_t ANode) const;
    TDravReadiness ReadinessOf(std::size_t ANode) const;
    TCauses CausesOf(std::size_t ANode) const;
    TCauses Walk(std::size_t AStart) const;
    void CacheAcyclicCauses() const;

    std::unordered_map<std::string, std::size_t> FIndex;
    std::vector<TNode> FNodes;
    /// By node; set for those from which no cycle can be reached. Empty until a root cause is asked for.
    mutable std::vector<std::optional<TCauses>> FCauses;
};

} // namespace Kelm::Drav
