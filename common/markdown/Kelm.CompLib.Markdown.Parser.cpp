/*
 * Runs the passes that turn markdown into a tree, and goes the other way for plain text by
 * escaping it. Parse takes the link definitions out of the lines first, then builds the blocks,
 * then replaces the text in them by inline nodes. The lines are views into the caller's text,
 * which must stay alive during the call. The definitions remain in the parser until the next Parse
 * replaces them.
 */
#include "common/markdown/Kelm.CompLib.Markdown.Parser.h"

#include "common/markdown/Kelm.CompLib.Markdown.Parser.Passes.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"

namespace Kelm {
namespace Markdown {
namespace {

struct TDefinition
{
    // In lower case, so that labels differing only in case share one definition.
    std::string Label;
    TMdLinkRef Ref;
};

std::optional<TMdLinkRef> ReadTarget(std::string_view AText)
{
    const bool angled = AText.starts_with('<');
    const auto end = AText.find(angled ? '>' : ' ');
    // An opening "<" that is never closed makes the whole line no definition.
    if (angled && end == std::string_view::npos)
        return std::nullopt;

    TMdLinkRef ref;
    ref.URL = angled ? AText.substr(1, end - 1) : AText.substr(0, end);
    // What follows the address counts only when it stands in double quotes; other text is dropped
    // and the address still holds.
    const auto title = end == std::string_view::npos ? std::string_view() : TrimView(AText.substr(end + 1));
    // The size test keeps a lone quote mark from serving as both opening and closing one.
    if (title.size() > 1 && title.starts_with('"') && title.ends_with('"'))
        ref.Title = title.substr(1, title.size() - 2);
    return ref;
}

std::optional<TDefinition> ReadDefinition(std::string_view ALine)
{
    const auto text = Unindented(ALine);
    // The indent is tested on the whole line because text has already lost it. A "[^" opens a
    // footnote, which must stay among the lines.
    if (IsIndentedCode(ALine) || !text.starts_with('[') || text.starts_with("[^"))
        return std::nullopt;
    const auto colon = text.find("]:");
    if (colon == std::string_view::npos)
        return std::nullopt;
    // In "[Docs]: <a b>" the "]:" is at 5, so four characters from 1 on give "Docs", stored as
    // "docs".
    const auto label = TrimView(text.substr(1, colon - 1));
    const auto target = TrimView(text.substr(colon + 2));
    if (label.empty() || target.empty())
        return std::nullopt;
    auto ref = ReadTarget(target);
    if (!ref)
        return std::nullopt;
    return TDefinition{UnicodeLowerCase(label), std::move(*ref)};
}

} // namespace

TMdLinkRefs ExtractLinkRefs(TLines& ALines)
{
    TMdLinkRefs refs;
    TLines kept;
    std::optional<TFence> fence;
    for (const auto line : ALines) {
        // Inside a fence a line that looks like a definition is code and stays. A fence that is
        // never closed runs to the end of the text.
        if (fence) {
            if (fence->IsClosedBy(line))
                fence.reset();
        } else if (const auto opened = ReadFence(line)) {
            fence = opened;
        } else if (auto definition = ReadDefinition(line)) {
            // When a label is defined twice, the later definition wins.
            refs.insert_or_assign(std::move(definition->Label), std::move(definition->Ref));
            continue;
        }
        kept.push_back(line);
    }
    ALines = std::move(kept);
    return refs;
}

} // namespace Markdown

std::unique_ptr<TMdNode> TMdParser::Parse(std::string_view AMarkdown)
{
    auto root = std::make_unique<TMdNode>(ntDocument);
    auto lines = SplitLineViews(AMarkdown);
    // Has to come before the inline pass, so that a link can use a definition standing further
    // down.
    FLinkRefs = Markdown::ExtractLinkRefs(lines);
    Markdown::ParseBlocks(lines, *root);
    Markdown::ParseInlines(*root, FLinkRefs);
    return root;
}

std::string MarkdownOfPlainText(std::string_view AText)
{
    constexpr std::string_view Escaped = "!#()*+-.[\\]_`{|}~";
    const auto lines = SplitLines(AText);
    std::string markdown;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const std::string_view line = lines[index];
        const auto text = line.find_first_not_of(' ');
        if (text == std::string_view::npos) {
            markdown += '\n';
            continue;
        }
        // Ordinary blanks would be read as indentation, and four of them as code.
        for (std::size_t blank = 0; blank < text; ++blank)
            markdown += "\u00A0";
        for (auto rest = line.substr(text); !rest.empty();) {
            // A web address becomes a link of its text as it stands, so an escape in it would show. Within angle
            // brackets it also ends before a line break's backslash.
            if (const auto url = Markdown::BareUrlAt(rest); !url.empty()) {
                markdown.append("<").append(url).append(">");
                rest.remove_prefix(url.size());
                continue;
            }
            if (Escaped.find(rest.front()) != std::string_view::npos)
                markdown += '\\';
            markdown += rest.front();
            rest.remove_prefix(1);
        }
        // The backslash forces a line break, so it is written only when a line with text follows:
        // "a*b" above "c" becomes "a\*b\" above "c".
        const bool lineFollows = index + 1 < lines.size() && !Trim(lines[index + 1]).empty();
        markdown += lineFollows ? "\\\n" : "\n";
    }
    return markdown;
}

} // namespace Kelm
