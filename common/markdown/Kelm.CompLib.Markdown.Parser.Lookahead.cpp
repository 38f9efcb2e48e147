/*
 * Finds runs of a character, balancing brackets and unescaped delimiters by looking them up in
 * indexes over the whole text. Views made with UpTo share those indexes, so an answer is checked
 * against the end of the view's own text before it is given. Exhausted delimiters are remembered
 * per view instead, because a delimiter missing from a nested part may still occur further on.
 */
#include "common/markdown/Kelm.CompLib.Markdown.Parser.Lookahead.h"

#include <algorithm>

namespace Kelm::Markdown {
namespace {

std::size_t FirstFrom(const std::vector<std::size_t>& APositions, std::size_t AFrom)
{
    const auto found = std::ranges::lower_bound(APositions, AFrom);
    return found == APositions.end() ? TLookahead::npos : *found;
}

} // namespace

const TLookahead::TRuns& TLookahead::TIndex::RunsOf(char AChar)
{
    const auto [entry, isNew] = Runs.try_emplace(AChar);
    auto& runs = entry->second;
    // In "a**b*" this records the starts 1 and 4 and the ends 3 and 5. Both lists ascend, which
    // the binary search in FirstFrom needs.
    for (auto start = isNew ? Text.find(AChar) : npos; start != npos; start = Text.find(AChar, runs.Ends.back())) {
        runs.Starts.push_back(start);
        runs.Ends.push_back(std::min(Text.find_first_not_of(AChar, start), Text.size()));
    }
    return runs;
}

void TLookahead::TIndex::PairBrackets(char AOpen, char AClose)
{
    TPositions open;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] == AOpen) {
            open.push_back(i);
        } else if (Text[i] == AClose && !open.empty()) {
            // An opener that is never closed keeps the npos it was given in Closer.
            Closers[open.back()] = i;
            open.pop_back();
        }
    }
}

std::size_t TLookahead::Next(char AChar, std::size_t AFrom)
{
    // AFrom may lie inside a run, whose recorded start is already behind it.
    if (AFrom < FText.size() && FText[AFrom] == AChar)
        return AFrom;
    return InSight(FirstFrom(FIndex->RunsOf(AChar).Starts, AFrom));
}

std::size_t TLookahead::Skip(char AChar, std::size_t AFrom)
{
    if (AFrom >= FText.size() || FText[AFrom] != AChar)
        return AFrom;
    // The run may reach past the end of a nested view, so its end is cut there.
    return std::min(FirstFrom(FIndex->RunsOf(AChar).Ends, AFrom), FText.size());
}

std::size_t TLookahead::NextBacktickRun(std::size_t ALength, std::size_t AFrom)
{
    auto& runsByLength = FIndex->BacktickRunsByLength;
    if (runsByLength.empty()) {
        const auto& runs = FIndex->RunsOf('`');
        for (std::size_t i = 0; i < runs.Starts.size(); ++i)
            runsByLength[runs.Ends[i] - runs.Starts[i]].push_back(runs.Starts[i]);
    }
    const auto found = runsByLength.find(ALength);
    return found == runsByLength.end() ? npos : InSight(FirstFrom(found->second, AFrom));
}

std::size_t TLookahead::Closer(std::size_t AOpen)
{
    if (FIndex->Closers.empty()) {
        FIndex->Closers.assign(FIndex->Text.size(), npos);
        FIndex->PairBrackets('[', ']');
        FIndex->PairBrackets('(', ')');
    }
    // AOpen must be an offset within the text, as it is used as an index unchecked.
    return InSight(FIndex->Closers[AOpen]);
}

// A search that succeeds is paid for by the text it consumes, so only the failures need remembering.
std::size_t TLookahead::NextUnescaped(std::string_view ADelimiter, std::size_t AFrom)
{
    if (FExhaustedDelimiters.contains(ADelimiter))
        return npos;
    // A backslash takes the next character with it: in "a\*b*" the search for "*" from 0 answers
    // 4, not 2.
    for (auto i = AFrom; i < FText.size(); i += FText[i] == '\\' ? 2 : 1) {
        if (FText[i] == ADelimiter[0] && FText.substr(i).starts_with(ADelimiter))
            return i;
    }
    // The set holds a view, so the delimiter's characters must outlive this object.
    FExhaustedDelimiters.insert(ADelimiter);
    return npos;
}

} // namespace Kelm::Markdown
