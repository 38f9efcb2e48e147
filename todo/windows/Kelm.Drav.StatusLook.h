// The caption and the colour that each status has on screen. Any thread.
#pragma once

#include "platform/runtime/Text.h"
#include "platform/ui/Colors.h"

#include <algorithm>

namespace Kelm::Drav {

// One row of the table below. The views refer to string literals, so a copied row stays valid.
struct TStatusLook
{
    std::string_view Status;
    std::string_view Caption;
    TColor Color;
};

/// The last row stands for every status that no other row names.
inline constexpr TStatusLook StatusLooks[] = {{"open", "Backlog", HtmlColor(0x888888)},
                                              {"tbd", "TBD", HtmlColor(0xE91E63)},
                                              {"in_progress", "In Progress", HtmlColor(0x1976D2)},
                                              {"testing", "Testing", HtmlColor(0xF9A825)},
                                              {"done", "Done", HtmlColor(0x4CAF50)},
                                              {"cancelled", "Cancelled", HtmlColor(0x9E9E9E)},
                                              {"deferred", "Deferred", HtmlColor(0x9C27B0)},
                                              {"ext", "External", HtmlColor(0x607D8B)},
                                              {"?", "Unknown", HtmlColor(0xD32F2F)}};

// Searches all rows but the last, so a miss ends on the last row and the result is a valid index.
// With nine rows, "done" gives 4, while an empty or unlisted status gives 8, the row "Unknown". A
// new status must therefore be inserted before that row.
inline size_t StatusLookIndex(std::string_view AStatus)
{
    const auto names = [&](const TStatusLook& look) { return SameText(look.Status, AStatus); };
    return std::find_if(std::begin(StatusLooks), std::end(StatusLooks) - 1, names) - std::begin(StatusLooks);
}

// Needs no range check, since StatusLookIndex yields an existing row for any text; unlisted
// statuses get the colour of "Unknown".
inline TColor StatusColor(std::string_view AStatus)
{
    return StatusLooks[StatusLookIndex(AStatus)].Color;
}

} // namespace Kelm::Drav
