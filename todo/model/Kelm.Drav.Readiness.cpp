/*
 * Keeps to-dos as nodes in a vector whose blockers refer to each other by index, and derives
 * readiness from the standings of the direct blockers. Root causes need the whole chain: the first
 * request fills a cache for all nodes that cannot reach a cycle, and the others are walked each
 * time. Adding a to-do drops that cache, so a graph is best filled completely before it is asked.
 */
#include "todo/model/Kelm.Drav.Readiness.h"

#include "platform/runtime/Text.h"

#include <algorithm>
#include <unordered_set>

namespace Kelm::Drav {

std::optional<TDravReadiness> ReadinessFromText(std::string_view AText)
{
    for (const auto readiness : {trReady, trBlocked, trInactive, trClosed})
        if (SameText(Trim(AText), ReadinessNames[readiness]))
            return readiness;
    return std::nullopt;
}

void TDravReadinessGraph::Clear()
{
    *this = {};
}

void TDravReadinessGraph::AddTodo(std::string_view AId, std::string_view AStatus,
                                  const std::vector<std::string>& ABlockedBy)
{
    // The cached causes point into the BlockedBy lists and are sized by the number of nodes; both
    // may change here.
    FCauses.clear();
    // Built apart and stored last, because Intern may grow FNodes and move its elements.
    TNode node{StandingOf(AStatus), {}};
    for (const auto& id : ABlockedBy)
        node.BlockedBy.push_back({id, Intern(id)});
    const auto index = Intern(AId);
    // A replaced to-do keeps its index, so the blocker entries of other nodes that refer to it
    // stay valid.
    FNodes[index] = std::move(node);
}

bool TDravReadinessGraph::Contains(std::string_view AId) const
{
    return Find(AId).has_value();
}

TDravReadiness TDravReadinessGraph::ReadinessOf(std::string_view AId) const
{
    const auto node = Find(AId);
    return node ? ReadinessOf(*node) : trInactive;
}

TDravReadinessInfo TDravReadinessGraph::Evaluate(std::string_view AId) const
{
    TDravReadinessInfo info;
    const auto node = Find(AId);
    if (!node)
        return info;

    info.Readiness = ReadinessOf(*node);
    for (const auto& blocker : FNodes[*node].BlockedBy) {
        const auto standing = FNodes[blocker.Node].Standing;
        // An unknown blocker counts as open, a cancelled one does not. With A done, B cancelled
        // and C never added, OpenBlockers and UnknownBlockers both hold C, and CancelledBlockers
        // holds B.
        if (!IsClosed(blocker.Node))
            info.OpenBlockers.push_back(blocker.Id);
        if (standing == stUnknown)
            info.UnknownBlockers.push_back(blocker.Id);
        if (standing == stCancelled)
            info.CancelledBlockers.push_back(blocker.Id);
    }
    // Depends on the blockers alone, so a closed or inactive to-do with open blockers gets its
    // root causes as well.
    if (!info.OpenBlockers.empty()) {
        const auto causes = CausesOf(*node);
        for (const auto* root : causes.Roots)
            info.RootCauses.push_back(root->Id);
        info.InCycle = causes.InCycle;
    }
    return info;
}

TDravBlockMark TDravReadinessGraph::BlockMarkOf(std::string_view AId) const
{
    const auto node = Find(AId);
    if (!node || FNodes[*node].BlockedBy.empty())
        return dbmNone;
    // The to-do's own status plays no part, unlike in ReadinessOf.
    return IsHeldUp(*node) ? dbmBlocked : dbmReleased;
}

TDravReadinessGraph::TStanding TDravReadinessGraph::StandingOf(std::string_view AStatus)
{
    if (IsClosedStatus(AStatus))
        return SameText(AStatus, "cancelled") ? stCancelled : stDone;
    return IsWorkableStatus(AStatus) ? stWorkable : stInactive;
}

std::size_t TDravReadinessGraph::Intern(std::string_view AId)
{
    // The new index is the current size, so the node must be appended at once to keep index and
    // position in step. It stays stUnknown until AddTodo fills it.
    const auto [entry, added] = FIndex.try_emplace(UpperCase(AId), FNodes.size());
    if (added)
        FNodes.emplace_back();
    return entry->second;
}

/// Finds to-dos that were added, not ids that merely occur as blockers.
std::optional<std::size_t> TDravReadinessGraph::Find(std::string_view AId) const
{
    const auto entry = FIndex.find(UpperCase(AId));
    if (entry == FIndex.end() || FNodes[entry->second].Standing == stUnknown)
        return std::nullopt;
    return entry->second;
}

bool TDravReadinessGraph::IsClosed(std::size_t ANode) const
{
    return FNodes[ANode].Standing == stDone || FNodes[ANode].Standing == stCancelled;
}

bool TDravReadinessGraph::IsHeldUp(std::size_t ANode) const
{
    return std::ranges::any_of(FNodes[ANode].BlockedBy, [this](const auto& b) { return !IsClosed(b.Node); });
}

TDravReadiness TDravReadinessGraph::ReadinessOf(std::size_t ANode) const
{
    // The own standing comes first: blockers matter only to a workable to-do.
    if (IsClosed(ANode))
        return trClosed;
    if (FNodes[ANode].Standing != stWorkable)
        return trInactive;
    return IsHeldUp(ANode) ? trBlocked : trReady;
}

TDravReadinessGraph::TCauses TDravReadinessGraph::CausesOf(std::size_t ANode) const
{
    if (FCauses.empty())
        CacheAcyclicCauses();
    // No entry means that the node reaches a cycle.
    return FCauses[ANode] ? *FCauses[ANode] : Walk(ANode);
}

/// Depth first, on a stack of its own: a chain may be as long as the list.
TDravReadinessGraph::TCauses TDravReadinessGraph::Walk(std::size_t AStart) const
{
    struct TStep
    {
        std::size_t Node;
        std::size_t NextBlocker = 0;
    };
    std::vector<TStep> path{{AStart}};
    // Holds the nodes of the current chain, while visited holds all that were met. Meeting a node
    // of the chain again is a cycle; meeting one that was left is merely a second way to it.
    std::unordered_set<std::size_t> onPath{AStart};
    std::unordered_set<std::size_t> visited;
    TCauses causes;

    while (!path.empty()) {
        auto& step = path.back();
        if (step.NextBlocker == FNodes[step.Node].BlockedBy.size()) {
            onPath.erase(step.Node);
            path.pop_back();
            continue;
        }
        // The position advances before anything is pushed, since push_back may move the steps and
        // leave the reference dangling.
        const auto& blocker = FNodes[step.Node].BlockedBy[step.NextBlocker++];
        if (IsClosed(blocker.Node))
            continue;
        // Must precede the test of visited, which also holds the nodes of the chain and would skip
        // them. If A waits for B and B for A, the walk from A enters B, finds A on the path and
        // reports a cycle without roots.
        if (onPath.contains(blocker.Node)) {
            causes.InCycle = true;
        } else if (!visited.insert(blocker.Node).second) {
            continue;
        } else if (!IsHeldUp(blocker.Node)) {
            // An open blocker with no open blockers of its own, or an unknown one, ends the chain.
            causes.Roots.push_back(&blocker);
        } else if (const auto& known = FCauses[blocker.Node]) {
            // Sharing visited lists a root once even if several chains end in it. InCycle needs no
            // copying, as only nodes that reach no cycle are cached.
            std::ranges::copy_if(known->Roots, std::back_inserter(causes.Roots),
                                 [&](const auto* root) { return visited.insert(root->Node).second; });
        } else {
            onPath.insert(blocker.Node);
            path.push_back({blocker.Node});
        }
    }
    return causes;
}

/// Walks every node after its blockers, so that each walk ends one level down. Without this, evaluating all the
/// to-dos of one chain would take quadratic time. Nodes that reach a cycle never come up.
void TDravReadinessGraph::CacheAcyclicCauses() const
{
    // Comes first because Walk reads FCauses by node index.
    FCauses.resize(FNodes.size());
    std::vector<std::size_t> waitingFor(FNodes.size());
    std::vector<std::vector<std::size_t>> dependents(FNodes.size());
    std::vector<std::size_t> due;
    for (std::size_t node = 0; node < FNodes.size(); ++node) {
        for (const auto& blocker : FNodes[node].BlockedBy) {
            if (!IsClosed(blocker.Node)) {
                // A blocker listed twice counts twice and is also entered twice among the
                // dependents, so the count still comes down to zero.
                ++waitingFor[node];
                dependents[blocker.Node].push_back(node);
            }
        }
        if (waitingFor[node] == 0)
            due.push_back(node);
    }
    while (!due.empty()) {
        const auto node = due.back();
        due.pop_back();
        // All open blockers of the node are cached by now. If A waits for B and B for C, the order
        // is C, B, A, and A takes the root C from B's entry.
        FCauses[node] = Walk(node);
        for (const auto dependent : dependents[node])
            if (--waitingFor[dependent] == 0)
                due.push_back(dependent);
    }
}

} // namespace Kelm::Drav
