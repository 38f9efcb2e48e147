// Reads some lines of a text file of any size, without holding the others. Any thread.
#pragma once

#include <cstdint>
#include <string>

namespace Kelm::Mcp {

struct TLineRange
{
    /// Each line after its number and a tab, joined with CR LF.
    std::string Listing;
    /// Of the whole file.
    int64_t TotalLines = 0;
};

/// Lines count from 1; an ALast of 0 is the end. The encoding is DetectTextForm's, as for every reader. Throws
/// `EOSError`, also when the lines hold more text than `WholeFileLimit`.
TLineRange ReadLineRange(const std::string& APath, int64_t AFirst, int64_t ALast);

} // namespace Kelm::Mcp
