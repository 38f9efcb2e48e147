/*
 * Writes the texts that tell an agent where an anchor matched, or why it matched nowhere. For a
 * miss, ill-formed UTF-8 in the buffer is considered first, and only if that explains nothing is
 * the anchor's first line looked up. Long lists and long lines are cut to keep the answer short.
 */
#include "mcp/tools/editor/Kelm.MCP.Editor.Anchor.h"

#include "mcp/tools/editor/Kelm.MCP.Editor.Wordings.h"
#include "platform/runtime/Encoding.h"
#include "platform/runtime/Unicode.h"

#include <fmt/format.h>

#include <algorithm>
#include <span>

namespace Kelm::Mcp {
namespace {

constexpr size_t ListedMatches = 12;
constexpr size_t ListedLineNumbers = 5;

std::string MatchPreview(std::string_view ABuffer, const TAnchorMatch& AMatch)
{
    const auto block = ABuffer.substr(AMatch.StartPos);
    // On a last line without a break the search yields `npos`, and `substr` then takes all the
    // rest.
    return Utf16Shortened(TrimView(Decode(block.substr(0, block.find_first_of(CrLf)), encUtf8)), 80);
}

std::string LineNumberList(std::span<const int> ANumbers)
{
    const auto listed = ANumbers.first(std::min(ANumbers.size(), ListedLineNumbers));
    return fmt::format("{}{}", fmt::join(listed, ", "), listed.size() < ANumbers.size() ? ", ..." : "");
}

std::string InvalidUtf8Message(std::string_view ABuffer)
{
    const auto numbers = InvalidUtf8Lines(ABuffer);
    if (numbers.empty())
        return "";
    // Line numbers count from 1 but the spans from 0. The line is known to be ill-formed, so the
    // search for the bad byte finds one and may be dereferenced.
    const auto line = Utf8LineSpans(ABuffer)[static_cast<size_t>(numbers.front() - 1)].TextIn(ABuffer);
    const size_t offset = *FindInvalidUtf8(line);
    const auto more = numbers.size() > 1 ? Format(EditorErrors::MoreInvalidLines, int64_t(numbers.size() - 1)) : "";
    return Format(EditorErrors::InvalidUtf8, numbers.front(),
                  fmt::format("{:02X}", static_cast<unsigned char>(line[offset])), int64_t(offset + 1), more);
}

std::string WhereFirstLineOccurs(std::string_view ABuffer, std::string_view AFirstLine, std::string_view AParamName)
{
    std::vector<int> complete, inner;
    int number = 0;
    for (const auto& line : Utf8Lines(ABuffer)) {
        ++number;
        // The first line arrives trimmed. For "foo();" the line "  foo();" is complete, while "x =
        // foo();" only contains it.
        if (Contains(line, AFirstLine))
            (TrimView(line) == AFirstLine ? complete : inner).push_back(number);
    }
    // One complete line is enough to leave the partial hits unmentioned.
    if (!complete.empty())
        return Format(EditorErrors::CompleteLine, LineNumberList(complete));
    if (inner.empty())
        return Format(EditorErrors::Nowhere);
    return Format(EditorErrors::InsideLine, LineNumberList(inner), AParamName);
}

} // namespace

std::string MatchListText(std::string_view ABuffer, const TAnchorMatches& AMatches)
{
    TStringArray entries;
    for (size_t i = 0; i < std::min(AMatches.size(), ListedMatches); ++i)
        entries.push_back(
            fmt::format(R"(#{} at line {} ("{}"))", i + 1, AMatches[i].StartLine, MatchPreview(ABuffer, AMatches[i])));
    // With 15 matches the list holds 12 entries and then "... (3 more)".
    if (AMatches.size() > ListedMatches)
        entries.push_back(fmt::format("... ({} more)", AMatches.size() - ListedMatches));
    return Join(entries, "; ");
}

std::string AnchorMissDiagnosis(std::string_view ABuffer, std::string_view AAnchor, std::string_view AParamName)
{
    // Decoding turns ill-formed bytes into U+FFFD, so an anchor copied from decoded text cannot
    // equal the raw bytes that the search compares.
    if (Contains(AAnchor, "\uFFFD"))
        if (auto message = InvalidUtf8Message(ABuffer); !message.empty())
            return message;
    const auto lines = SplitTrimmed(AAnchor, CrLf);
    if (lines.empty())
        return "";
    return Format(EditorErrors::FirstLine, Utf16Shortened(lines.front(), 80),
                  WhereFirstLineOccurs(ABuffer, lines.front(), AParamName));
}

} // namespace Kelm::Mcp
