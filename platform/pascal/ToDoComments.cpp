/*
 * Collects the to-do items from a source's comments. FindToDoComments walks the comment tokens and
 * hands each to ReadComment, which strips the delimiters, checks the leading word, has ReadOptions
 * parse what stands before the first ":" and takes the rest as the text. A comment that fails at
 * one of these steps yields no item. Offsets start out relative to the comment and are moved to
 * the whole text at the end.
 */
#include "platform/pascal/ToDoComments.h"

#include "platform/pascal/Lexer.h"
#include "platform/runtime/Text.h"

#include <algorithm>
#include <optional>

namespace Kelm::Pascal {

namespace {

/// The comment without its delimiters, and where that starts.
std::pair<std::string_view, std::size_t> BodyOf(std::string_view AComment)
{
    if (AComment.starts_with("//"))
        return {AComment.substr(2), 2};
    // The size check keeps "(*)" from counting its one star for both delimiters; an unclosed
    // comment loses just its opening.
    if (AComment.starts_with("(*"))
        return {AComment.substr(2, AComment.size() - (AComment.ends_with("*)") && AComment.size() >= 4 ? 4 : 2)), 2};
    return {AComment.substr(1, AComment.size() - (AComment.ends_with('}') && AComment.size() >= 2 ? 2 : 1)), 1};
}

// Takes one value off the front of AText and leaves the rest there. A quoted value may hold blanks
// and loses its quotes; without a closing quote it runs to the end. An unquoted one stops at a
// blank or ":".
std::string TakeValue(std::string_view& AText)
{
    if (!AText.empty() && (AText.front() == '\'' || AText.front() == '"')) {
        const auto end = AText.find(AText.front(), 1);
        const auto value = AText.substr(1, end == std::string_view::npos ? AText.size() - 1 : end - 1);
        AText.remove_prefix(end == std::string_view::npos ? AText.size() : end + 1);
        return std::string(value);
    }
    const auto end = std::min(AText.find_first_of(" \t\r\n:"), AText.size());
    const auto value = AText.substr(0, end);
    AText.remove_prefix(end);
    return std::string(value);
}

/// The part between the word and the ":"; false when it holds anything else.
bool ReadOptions(std::string_view AOptions, TToDoComment& AItem)
{
    // Each turn takes at least one character off, so the loop ends. Options may come in any order,
    // and a repeated one overwrites the earlier.
    while (!(AOptions = TrimView(AOptions)).empty()) {
        if (IsAsciiDigit(AOptions.front())) {
            const auto digits = TakeValue(AOptions);
            // The length is tested before std::stoi, so a long row of digits cannot overflow it.
            // "2x" is taken as one value and refused.
            if (!std::ranges::all_of(digits, IsAsciiDigit) || digits.size() > 3 || std::stoi(digits) > 255)
                return false;
            AItem.Priority = std::stoi(digits);
        } else if (AOptions.size() >= 2 && AOptions.front() == '-' && MatchText(AOptions.substr(1, 1), {"o", "c"})) {
            const bool isOwner = SameText(AOptions.substr(1, 1), "o");
            // The value must follow the letter directly: "-o Anna" gives an empty owner, and then
            // "Anna" is refused as an option.
            AOptions.remove_prefix(2);
            (isOwner ? AItem.Owner : AItem.Category) = TakeValue(AOptions);
        } else {
            return false;
        }
    }
    return true;
}

std::optional<TToDoComment> ReadComment(std::string_view AComment)
{
    const auto [body, bodyStart] = BodyOf(AComment);
    const auto leading = body.find_first_not_of(" \t\r\n");
    if (leading == std::string_view::npos || body.size() - leading < 4)
        return std::nullopt;
    const auto word = body.substr(leading, 4);
    TToDoComment item{.IsDone = SameText(word, "DONE"), .WordOffset = bodyStart + leading};
    if (!item.IsDone && !SameText(word, "TODO"))
        return std::nullopt;
    const auto rest = body.substr(leading + 4);
    if (!rest.empty() && IsAsciiAlnum(rest.front()))
        return std::nullopt; // "TODOS", "Done2"
    const auto colon = rest.find(':');
    if (colon == std::string_view::npos || !ReadOptions(rest.substr(0, colon), item))
        return std::nullopt;
    TStringArray lines;
    for (const auto line : SplitLineViews(rest.substr(colon + 1)))
        if (const auto trimmed = TrimView(line); !trimmed.empty())
            lines.emplace_back(trimmed);
    item.Text = Join(lines, " ");
    return item;
}

} // namespace

std::vector<TToDoComment> FindToDoComments(std::string_view AText)
{
    std::vector<TToDoComment> items;
    std::size_t line = 1;
    std::size_t counted = 0;
    for (const auto& token : ScanComments(AText)) {
        if (auto item = ReadComment(token.Text)) {
            item->WordOffset += token.Offset;
            // Counts just the breaks since the previous item, which works because tokens come in
            // text order. The line is that of the word, which in a block comment may be below the
            // opening delimiter.
            line += static_cast<std::size_t>(std::count(AText.begin() + static_cast<std::ptrdiff_t>(counted),
                                                        AText.begin() + static_cast<std::ptrdiff_t>(item->WordOffset),
                                                        '\n'));
            counted = item->WordOffset;
            item->Line = static_cast<int>(line);
            items.push_back(std::move(*item));
        }
    }
    return items;
}

} // namespace Kelm::Pascal
