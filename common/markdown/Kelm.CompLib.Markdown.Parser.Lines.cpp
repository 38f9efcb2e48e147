/*
 * Decides what a single line of markdown is: blank, indented code, a rule, a heading, a fence or a
 * list item. The functions keep no state, and the views they return point into the line they were
 * given, so its text must outlive them. ReadFence serves twice, to open a fence and, through
 * IsClosedBy, to find the line that ends it.
 */
#include "common/markdown/Kelm.CompLib.Markdown.Parser.Passes.h"
#include "platform/runtime/Text.h"

#include <algorithm>
#include <charconv>

namespace Kelm::Markdown {

bool TFence::IsClosedBy(std::string_view ALine) const
{
    const auto fence = ReadFence(ALine);
    // Four marks are not closed by three, and a line such as "```cpp" closes nothing because it
    // carries info.
    return fence && fence->Mark == Mark && fence->Length >= Length && fence->Info.empty();
}

std::size_t LeadingWhitespace(std::string_view ALine)
{
    return static_cast<std::size_t>(std::ranges::find_if_not(ALine, IsBlank) - ALine.begin());
}

std::string_view Unindented(std::string_view ALine)
{
    return ALine.substr(LeadingWhitespace(ALine));
}

std::size_t RunLength(std::string_view AText, char AMark)
{
    return std::min(AText.find_first_not_of(AMark), AText.size());
}

std::string_view RemoveIndent(std::string_view ALine, std::size_t AColumns)
{
    for (std::size_t removed = 0; removed < AColumns && (ALine.starts_with(' ') || ALine.starts_with('\t'));) {
        // A tab counts as four columns but goes as a whole, so removing two columns from a
        // tab-indented line takes the entire tab.
        removed += ALine.front() == '\t' ? 4 : 1;
        ALine.remove_prefix(1);
    }
    return ALine;
}

bool IsBlankLine(std::string_view ALine)
{
    return Unindented(ALine).empty();
}

bool IsIndentedCode(std::string_view ALine)
{
    return ALine.starts_with("    ");
}

bool IsThematicBreak(std::string_view ALine)
{
    const auto text = TrimView(ALine);
    if (text.empty() || (text[0] != '*' && text[0] != '-' && text[0] != '_'))
        return false;
    const auto markOrSpace = [mark = text[0]](char c) { return c == mark || c == ' '; };
    // "- - -" passes with its three marks; "--" and "--x" do not.
    return std::ranges::all_of(text, markOrSpace) && std::ranges::count(text, text[0]) >= 3;
}

int AtxHeadingLevel(std::string_view ALine)
{
    const auto text = Unindented(ALine);
    const auto level = RunLength(text, '#');
    // "## A" gives 2 and a lone "#" gives 1, while "#tag" and a run of seven give 0.
    return level <= 6 && (level == text.size() || text[level] == ' ') ? static_cast<int>(level) : 0;
}

std::optional<TFence> ReadFence(std::string_view ALine)
{
    const auto text = Unindented(ALine);
    if (!text.starts_with("```") && !text.starts_with("~~~"))
        return std::nullopt;
    const auto length = RunLength(text, text[0]);
    const auto info = TrimView(text.substr(length));
    // Without this, inline code such as "```a```" on a line of its own would open a fence.
    if (text[0] == '`' && info.find('`') != std::string_view::npos)
        return std::nullopt;
    return TFence{text[0], length, info};
}

std::optional<TListMarker> ReadListMarker(std::string_view ALine)
{
    const auto indent = LeadingWhitespace(ALine);
    if (indent > 3)
        return std::nullopt;
    const auto text = ALine.substr(indent);
    if (text.starts_with("* ") || text.starts_with("+ ") || text.starts_with("- "))
        return TListMarker{false, 1, indent + 2};

    // On a line of digits alone the search finds nothing; the bound keeps the substr below from
    // throwing.
    const auto digits = std::min(text.find_first_not_of("0123456789"), text.size());
    const auto rest = text.substr(digits);
    if (digits == 0 || !(rest.starts_with(". ") || rest.starts_with(") ")))
        return std::nullopt;
    int start = 1; // Stays when the number is too large.
    std::from_chars(text.data(), text.data() + digits, start);
    // For "  12. x" this is 2 + 2 + 2 = 6, the offset of the "x".
    return TListMarker{true, start, indent + digits + 2};
}

} // namespace Kelm::Markdown
