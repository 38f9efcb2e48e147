// Replacements of byte ranges in a text, as the unit edits answer them and the editor's buffer takes them. Any
// thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Kelm {

/// Replaces `Length` bytes at `Offset` by `Text`.
struct TTextEdit
{
    std::size_t Offset = 0;
    std::size_t Length = 0;
    std::string Text;

    std::size_t End() const { return Offset + Length; }

    bool operator==(const TTextEdit&) const = default;
};

/// Ascending and apart, all relative to the text before the first of them.
using TTextEdits = std::vector<TTextEdit>;

std::string ApplyEdits(std::string_view AText, const TTextEdits& AEdits);

/// The one edit that turns AOld into ANew and leaves alone the bytes that both begin and end with, so that an undo
/// step, cursors and marks see only what changed. Empty when the two are equal.
TTextEdit EditBetween(std::string_view AOld, std::string_view ANew);

} // namespace Kelm
