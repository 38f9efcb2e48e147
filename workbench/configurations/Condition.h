// The conditions of MSBuild files: ==, !=, !, and, or, parentheses and Exists(). Any thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Kelm::Workbench {

struct TConditionContext
{
    std::function<std::string(std::string_view)> Expand;
    /// What the relative paths of Exists() start from.
    std::string Folder;
};

/// An empty condition holds. Nothing for one that is malformed or uses more than the above.
std::optional<bool> EvaluateCondition(std::string_view ACondition, const TConditionContext& AContext);

} // namespace Kelm::Workbench
