// The colour that each status has on screen. Any thread.
#pragma once

#include "platform/runtime/Text.h"
#include "platform/ui/Colors.h"

#include <algorithm>

namespace Kelm::Drav {

struct TStatusLook
{
    std::string_view Status;
    TColor Color;
};

/// The last row stands for every status that no other row names. The statuses' names are their words' captions.
inline constexpr TStatusLook StatusLooks[] = {
    {"open", HtmlColor(0x888888)},     {"tbd", HtmlColor(0xE91E63)},  {"in_progress", HtmlColor(0x1976D2)},
    {"testing", HtmlColor(0xF9A825)},  {"done", HtmlColor(0x4CAF50)}, {"cancelled", HtmlColor(0x9E9E9E)},
    {"deferred", HtmlColor(0x9C27B0)}, {"ext", HtmlColor(0x607D8B)},  {"?", HtmlColor(0xD32F2F)}};

inline size_t StatusLookIndex(std::string_view AStatus)
{
    const auto names = [&](const TStatusLook& look) { return SameText(look.Status, AStatus); };
    return std::find_if(std::begin(StatusLooks), std::end(StatusLooks) - 1, names) - std::begin(StatusLooks);
}

inline TColor StatusColor(std::string_view AStatus)
{
    return StatusLooks[StatusLookIndex(AStatus)].Color;
}

} // namespace Kelm::Drav
