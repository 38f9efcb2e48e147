/*
 * Finds the places where a block of whole lines occurs in a buffer and singles out the one that a
 * call means. `PickAnchorMatch` collects all matches first and then narrows them down: an explicit
 * occurrence wins, then a sole match, then the nearest line. Whatever remains undecided becomes an
 * `EToolRefusal` that lists the candidates. Lines are compared without their breaks, so an anchor
 * with LF also matches a buffer with CR LF.
 */
#include "mcp/tools/editor/Kelm.MCP.Editor.Anchor.h"

#include "mcp/core/dispatch/Kelm.MCP.Tools.Args.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.Results.h"
#include "mcp/tools/editor/Kelm.MCP.Editor.Wordings.h"

#include <fmt/format.h>

#include <algorithm>
#include <span>

namespace Kelm::Mcp {
namespace {

TAnchorMatchMode ParseMatchMode(std::string_view AText)
{
    if (AText.empty() || SameText(AText, "exact"))
        return ammExact;
    if (SameText(AText, "ignore-indent"))
        return ammIgnoreIndent;
    throw EToolRefusal(Format(EditorErrors::MatchMode, AText));
}

int ParseOccurrence(std::string_view AText)
{
    // Text that is not a number becomes 0, so "abc", "0" and "-1" all fail the same test. Only
    // empty text may pass as 0, which means that no occurrence was given.
    const int number = StrToIntDef(AText, 0);
    if (number < 1 && !AText.empty())
        throw EToolRefusal(Format(EditorErrors::Occurrence, AText));
    return number;
}

/// How many bytes at the start of the line the mode passes over.
size_t IgnoredPrefix(std::string_view ALine, TAnchorMatchMode AMode)
{
    // A line of nothing but blanks gives `npos`, which the minimum turns into the line's length.
    // Such a line is passed over whole, so blank lines match each other whatever their
    // indentation.
    return AMode == ammIgnoreIndent ? std::min(ALine.find_first_not_of(" \t"), ALine.size()) : 0;
}

bool LineMatches(std::string_view ALine, std::string_view AAnchorLine, TAnchorMatchMode AMode)
{
    // Trailing blanks count in both modes. Ignoring indentation, "\tx" matches "  x" but not "x ".
    return ALine.substr(IgnoredPrefix(ALine, AMode)) == AAnchorLine.substr(IgnoredPrefix(AAnchorLine, AMode));
}

TAnchorMatch MatchAt(std::string_view ABuffer, std::span<const TBufferLine> ALines, size_t AFirst, size_t ACount,
                     TAnchorMatchMode AMode)
{
    const auto firstText = ALines[AFirst].TextIn(ABuffer);
    const auto& last = ALines[AFirst + ACount - 1];
    return {.StartPos = ALines[AFirst].TextStart,
            .EndPos = last.TextEnd(),
            .EndPosWithBreak = last.TextEnd() + last.BreakLen,
            .PrevBreakPos = AFirst > 0 ? std::optional(ALines[AFirst - 1].TextEnd()) : std::nullopt,
            .StartLine = static_cast<int>(AFirst + 1),
            .EndLine = static_cast<int>(AFirst + ACount),
            .Indent = std::string(firstText.substr(0, IgnoredPrefix(firstText, AMode)))};
}

/// Null if two are equally close.
const TAnchorMatch* NearestMatch(const TAnchorMatches& AMatches, int ALine)
{
    const auto distance = [ALine](const TAnchorMatch& AMatch) { return std::abs(AMatch.StartLine - ALine); };
    const auto nearest = std::ranges::min_element(AMatches, {}, distance);
    return std::ranges::count(AMatches, distance(*nearest), distance) == 1 ? &*nearest : nullptr;
}

} // namespace

TAnchorOptions ParseAnchorOptions(const TArg<TJson>& AOccurrence, const TArg<std::string>& AMatchMode,
                                  const TArg<int>& ANearLine)
{
    const auto occurrence = Trim(ArgString(AOccurrence));
    const bool all = SameText(occurrence, "all");
    return {.MatchMode = ParseMatchMode(Trim(ArgString(AMatchMode))),
            .Occurrence = all ? 0 : ParseOccurrence(occurrence),
            .AllOccurrences = all,
            .NearLine = ArgInt(ANearLine, 0, 0)};
}

int TextLineCount(std::string_view AText)
{
    // Splits as the anchor search does, so the count agrees with the number of lines that this
    // text would cover as an anchor.
    return static_cast<int>(SplitLineViews(AText).size());
}

std::string IndentLines(std::string_view AText, std::string_view AIndent)
{
    auto lines = SplitLines(AText);
    for (auto& line : lines)
        if (!TrimView(line).empty())
            line.insert(0, AIndent);
    return Join(lines, CrLf);
}

TAnchorMatches FindAnchorMatches(std::string_view ABuffer, std::string_view AAnchor, TAnchorMatchMode AMode)
{
    const auto anchor = SplitLineViews(AAnchor);
    if (anchor.empty())
        return {};
    const auto lines = Utf8LineSpans(ABuffer);
    const auto same = [&](const TBufferLine& ALine, std::string_view AAnchorLine) {
        return LineMatches(ALine.TextIn(ABuffer), AAnchorLine, AMode);
    };
    TAnchorMatches matches;
    for (auto rest = std::span(lines); const auto found = std::ranges::search(rest, anchor, same);) {
        // The index is taken from the start of all lines, not of `rest`, which shrinks; otherwise
        // line numbers after the first match would be wrong.
        const auto first = static_cast<size_t>(&found.front() - lines.data());
        matches.push_back(MatchAt(ABuffer, lines, first, anchor.size(), AMode));
        rest = {found.end(), rest.end()};
    }
    return matches;
}

// Does not look at `AllOccurrences`; a caller that allows "all" must handle it beforehand, as
// `SelectOldBlocks` does.
TAnchorMatch PickAnchorMatch(std::string_view ABuffer, std::string_view AAnchor, std::string_view AParamName,
                             const TAnchorOptions& AOptions)
{
    const auto matches = FindAnchorMatches(ABuffer, AAnchor, AOptions.MatchMode);
    if (matches.empty())
        throw EToolRefusal(
            Format(EditorErrors::AnchorNotFound, AParamName, AnchorMissDiagnosis(ABuffer, AAnchor, AParamName)));
    // This must come before the indexing below: occurrence 3 of 2 matches would read past the end.
    if (std::cmp_greater(AOptions.Occurrence, matches.size()))
        throw EToolRefusal(Format(EditorErrors::OccurrenceMissing, AOptions.Occurrence, AParamName,
                                  int64_t(matches.size()), MatchListText(ABuffer, matches)));
    if (AOptions.Occurrence > 0)
        return matches[static_cast<size_t>(AOptions.Occurrence - 1)];
    if (matches.size() == 1)
        return matches.front();
    if (AOptions.NearLine == 0)
        throw EToolRefusal(
            Format(EditorErrors::Ambiguous, AParamName, int64_t(matches.size()), MatchListText(ABuffer, matches)));
    if (const auto* nearest = NearestMatch(matches, AOptions.NearLine))
        return *nearest;
    throw EToolRefusal(Format(EditorErrors::EquallyClose, AParamName, int64_t(matches.size()), AOptions.NearLine,
                              MatchListText(ABuffer, matches)));
}

} // namespace Kelm::Mcp
