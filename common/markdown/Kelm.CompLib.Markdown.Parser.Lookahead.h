// Answers the inline parser's "where does this end?" questions. Private to the parser.
//
// The parser asks at every opening mark and moves on by one character when there is no answer, so plain searching
// would take quadratic time on a text of unclosed marks. Each index is built on the first question that needs it.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

namespace Kelm::Markdown {

/// Positions are offsets into the text; every search includes AFrom and answers `npos` for "nowhere".
class TLookahead
{
public:
    static constexpr auto npos = std::string_view::npos;

    explicit TLookahead(std::string_view AText) : FText(AText) {}

    std::size_t Next(char AChar, std::size_t AFrom);
    /// The end of the run of AChar at AFrom; AFrom itself when another character stands there.
    std::size_t Skip(char AChar, std::size_t AFrom);
    /// The start of the next run of exactly ALength backticks.
    std::size_t NextBacktickRun(std::size_t ALength, std::size_t AFrom);
    /// The bracket that balances the "[" or "(" at AOpen.
    std::size_t Closer(std::size_t AOpen);
    /// The next ADelimiter that no backslash escapes. For one delimiter, AFrom must not decrease.
    std::size_t NextUnescaped(std::string_view ADelimiter, std::size_t AFrom);

private:
    using TPositions = std::vector<std::size_t>;

    struct TRuns
    {
        TPositions Starts;
        TPositions Ends;
    };

    const TRuns& RunsOf(char AChar);
    void PairBrackets(char AOpen, char AClose);

    std::string_view FText;
    std::map<char, TRuns> FRuns;
    std::map<std::size_t, TPositions> FBacktickRunsByLength;
    TPositions FClosers;
    std::set<std::string_view> FExhaustedDelimiters;
};

} // namespace Kelm::Markdown
