// The records and the closed sets of words that the to-do service takes from its callers. Declarations and
// constants only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Kelm::Drav {

inline constexpr std::string_view Statuses[] = {"open", "tbd",       "in_progress", "testing",
                                                "done", "cancelled", "deferred",    "ext"};
/// The most urgent comes first.
inline constexpr std::string_view Priorities[] = {"critical", "high", "normal", "low"};
inline constexpr std::string_view CriterionKinds[] = {"build", "test", "debug", "review", "user", "custom"};
inline constexpr std::string_view LinkTypes[] = {"file",  "symbol", "form", "component", "project", "db",
                                                 "debug", "log",    "vcs",  "url",       "custom"};

/// Who asks for a change: a person in the IDE, or an agent.
enum TDravChangeSource { dcsIde, dcsMcp };

enum TDravRelationKind { drkBlockedBy, drkRelatesTo, drkDuplicateOf };

/// A place that a to-do is about.
struct TDravLink
{
    std::string Id{}; ///< "L" and a number; empty until the service assigns it.
    std::string LinkType{};
    std::string Target{};
    std::string Kind{};
    std::string FileName{}; ///< The file that holds a symbol, form or component.
    int Line = 0;           ///< Counted from 1; 0 for none.
    std::string Scope{};
    std::string LinkLabel{};
    std::string Note{};

    bool operator==(const TDravLink&) const = default;
};

/// Who gave a criterion its state, when, and on what grounds.
struct TDravCriterionProof
{
    std::string At{};
    std::string By{};
    std::string Source{}; ///< "ide" or "mcp".
    std::string Note{};
    std::string Evidence{}; ///< Free text, or the id of one of the to-do's links.

    bool operator==(const TDravCriterionProof&) const = default;
};

/// A statement that must hold before a to-do counts as finished.
struct TDravCriterion
{
    std::string Id{}; ///< "C" and a number; empty until the service assigns it.
    std::string Text{};
    bool Required = true;
    std::string Kind{};
    std::string KindName{}; ///< With the kind "custom" only.
    std::string State{};
    bool HasProof = false; ///< True in every state but "open".
    TDravCriterionProof Proof{};
};

using TDravLinks = std::vector<TDravLink>;
using TDravCriteria = std::vector<TDravCriterion>;

} // namespace Kelm::Drav
