// Answers the inline parser's "where does this end?" questions. Private to the parser.
//
// The parser asks at every opening mark and moves on by one character when there is no answer, so plain searching
// would take quadratic time on a text of unclosed marks. Each index is built on the first question that needs it.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

namespace Kelm::Markdown {

/// Positions are offsets into the text; every search includes AFrom and answers `npos` for "nowhere".
class TLookahead
{
public:
    static constexpr auto npos = std::string_view::npos;

    explicit TLookahead(std::string_view AText) : TLookahead(AText, std::make_shared<TIndex>(AText)) {}

    /// For nested content: sees the text only up to AEnd, and shares the indexes.
    TLookahead UpTo(std::size_t AEnd) const { return {FText.substr(0, AEnd), FIndex}; }
    std::string_view Text() const { return FText; }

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

    /// Of the whole text.
    struct TIndex
    {
        explicit TIndex(std::string_view AText) : Text(AText) {}

        const TRuns& RunsOf(char AChar);
        void PairBrackets(char AOpen, char AClose);

        std::string_view Text;
        std::map<char, TRuns> Runs;
        std::map<std::size_t, TPositions> BacktickRunsByLength;
        TPositions Closers;
    };

    TLookahead(std::string_view AText, std::shared_ptr<TIndex> AIndex) : FText(AText), FIndex(std::move(AIndex)) {}
    std::size_t InSight(std::size_t APosition) const { return APosition < FText.size() ? APosition : npos; }

    std::string_view FText;
    std::shared_ptr<TIndex> FIndex;
    std::set<std::string_view> FExhaustedDelimiters;
};

} // namespace Kelm::Markdown
