// The fields of a to-do that its list, its board and the service's changes share: one row of the list, one card of the
// board, what a form hands to the service. Any thread.
#pragma once

#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"

namespace Kelm::Drav {

struct TTodoRow
{
    /// The member, which may be empty or differ from the file's name. Never make a path of it.
    std::string Id;
    std::string Title;
    std::string Description;
    std::string Status;
    std::string Priority;
    std::string Category;
    std::string Owner;
    std::string SortKey;
    std::string UpdatedAt;
    TStringArray BlockedBy;
};

/// As the file holds them: a member that is missing reads as empty.
TTodoRow ReadTodoRow(const TJson& ATodo);

} // namespace Kelm::Drav
