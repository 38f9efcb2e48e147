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

const TLookahead::TRuns& TLookahead::RunsOf(char AChar)
{
    const auto [entry, isNew] = FRuns.try_emplace(AChar);
    auto& runs = entry->second;
    for (auto start = isNew ? FText.find(AChar) : npos; start != npos; start = FText.find(AChar, runs.Ends.back())) {
        runs.Starts.push_back(start);
        runs.Ends.push_back(std::min(FText.find_first_not_of(AChar, start), FText.size()));
    }
    return runs;
}

std::size_t TLookahead::Next(char AChar, std::size_t AFrom)
{
    if (AFrom < FText.size() && FText[AFrom] == AChar)
        return AFrom;
    return FirstFrom(RunsOf(AChar).Starts, AFrom);
}

std::size_t TLookahead::Skip(char AChar, std::size_t AFrom)
{
    if (AFrom >= FText.size() || FText[AFrom] != AChar)
        return AFrom;
    return FirstFrom(RunsOf(AChar).Ends, AFrom);
}

std::size_t TLookahead::NextBacktickRun(std::size_t ALength, std::size_t AFrom)
{
    if (FBacktickRunsByLength.empty()) {
        const auto& runs = RunsOf('`');
        for (std::size_t i = 0; i < runs.Starts.size(); ++i)
            FBacktickRunsByLength[runs.Ends[i] - runs.Starts[i]].push_back(runs.Starts[i]);
    }
    const auto found = FBacktickRunsByLength.find(ALength);
    return found == FBacktickRunsByLength.end() ? npos : FirstFrom(found->second, AFrom);
}

std::size_t TLookahead::Closer(std::size_t AOpen)
{
    if (FClosers.empty()) {
        FClosers.assign(FText.size(), npos);
        PairBrackets('[', ']');
        PairBrackets('(', ')');
    }
    return FClosers[AOpen];
}

void TLookahead::PairBrackets(char AOpen, char AClose)
{
    TPositions open;
    for (std::size_t i = 0; i < FText.size(); ++i) {
        if (FText[i] == AOpen) {
            open.push_back(i);
        } else if (FText[i] == AClose && !open.empty()) {
            FClosers[open.back()] = i;
            open.pop_back();
        }
    }
}

// A search that succeeds is paid for by the text it consumes, so only the failures need remembering.
std::size_t TLookahead::NextUnescaped(std::string_view ADelimiter, std::size_t AFrom)
{
    if (FExhaustedDelimiters.contains(ADelimiter))
        return npos;
    for (auto i = AFrom; i < FText.size(); i += FText[i] == '\\' ? 2 : 1) {
        if (FText[i] == ADelimiter[0] && FText.substr(i).starts_with(ADelimiter))
            return i;
    }
    FExhaustedDelimiters.insert(ADelimiter);
    return npos;
}

} // namespace Kelm::Markdown
