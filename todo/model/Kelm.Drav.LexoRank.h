// Sort keys that leave room between any two neighbours, so that moving one to-do rewrites one file.
// A key is a base-36 fraction written with 0-9 and a-z; keys compare as plain strings. Any thread.
#pragma once

#include "platform/runtime/Exceptions.h"

#include <string>
#include <string_view>
#include <vector>

namespace Kelm::Drav {

struct ELexoRankExhausted : Exception
{
    using Exception::Exception;
};

class TLexoRank
{
public:
    TLexoRank() = delete;

    /// A key strictly between the two; an empty key means "no bound on this side".
    /// Throws ELexoRankExhausted when there is none, or when a key is malformed.
    static std::string KeyBetween(std::string_view AKeyBefore, std::string_view AKeyAfter);

    /// Ascending keys, spread evenly over the key space.
    static std::vector<std::string> InitialKeys(int ACount);
};

} // namespace Kelm::Drav
