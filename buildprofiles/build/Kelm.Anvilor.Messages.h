// How many errors, warnings and hints the compiler reported, read from the IDE's message view. The view offers no
// interface for this, so its form and tree are found by name and walked through the tree's class table; when a future
// IDE renames them the counts are unknown, which callers show as such. Main thread only.
#pragma once

#include <string>
#include <vector>

namespace Kelm::Anvilor {

struct TMessageCounts
{
    /// The view could be read; otherwise the counts mean nothing.
    bool Known = false;
    int Errors = 0;
    int Warnings = 0;
    int Hints = 0;
};

/// A view of this many lines or more is not read.
inline constexpr int MaxMessageLines = 50000;

/// Counts the lines by the compiler's tag "[dcc... Error]", in the English or the German IDE.
TMessageCounts CountMessageLines(const std::vector<std::string>& ALines);

class TBuildMessageReader
{
public:
    TMessageCounts ReadCounts() const;
};

} // namespace Kelm::Anvilor
