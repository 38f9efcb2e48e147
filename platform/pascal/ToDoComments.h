// To-do comments of Pascal sources: `// TODO 2 -oAnna -cUI : text`, in any of the three kinds of comment. The word
// TODO or DONE begins the comment; a priority, -o<owner> and -c<category> may follow, then ":" and the text. DONE marks
// one that is done. Any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Kelm::Pascal {

struct TToDoComment
{
    bool IsDone = false;
    int Priority = 0; ///< 0 to 255; 0 without one.
    std::string Owner;
    std::string Category;
    std::string Text; ///< Trimmed; the lines of a block comment joined by blanks.
    int Line = 0;     ///< From 1.
    /// Where the word TODO or DONE is, as a byte offset into the scanned text.
    std::size_t WordOffset = 0;
};

/// In text order. Comments that only mention a to-do, or lack the ":", are none.
std::vector<TToDoComment> FindToDoComments(std::string_view AText);

} // namespace Kelm::Pascal
