#include "common/markdown/Kelm.CompLib.Markdown.Parser.Lookahead.h"
#include "common/markdown/Kelm.CompLib.Markdown.Parser.Passes.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/Unicode.h"

#include <algorithm>

namespace Kelm::Markdown {
namespace {

constexpr auto npos = std::string_view::npos;

/// Resolves reference labels within limits that keep a hostile text from costing quadratic time or memory: every
/// nested bracket is a label to look up, and every use of a definition copies its address.
class TReferences
{
public:
    explicit TReferences(const TMdLinkRefs& ARefs) : FRefs(ARefs) {}

    const TMdLinkRef* Resolve(std::string_view ALabel)
    {
        if (FRefs.empty() || ALabel.size() > MaxLabelLength || FCopiedBytes > MaxCopiedBytes)
            return nullptr;
        const auto found = FRefs.find(UnicodeLowerCase(ALabel));
        if (found == FRefs.end())
            return nullptr;
        FCopiedBytes += found->second.URL.size() + found->second.Title.size();
        return &found->second;
    }

private:
    static constexpr std::size_t MaxLabelLength = 999;
    static constexpr std::size_t MaxCopiedBytes = 32 << 20;

    const TMdLinkRefs& FRefs;
    std::size_t FCopiedBytes = 0;
};

/// Where a link or an image points, and the position after the text that says so.
struct TTarget
{
    std::string_view URL;
    std::string_view Title;
    std::size_t End;
};

bool IsWebAddress(std::string_view AText)
{
    return AText.starts_with("http://") || AText.starts_with("https://");
}

bool IsTagStart(char AChar)
{
    return AChar == '/' || IsAsciiLetter(AChar);
}

/// Scans one text from left to right. Each Match... operation either adds one node and moves past its text, or
/// returns false and changes nothing.
class TInlineReader
{
public:
    TInlineReader(TLookahead AAhead, std::size_t AStart, TMdNode& AParent, int ADepth, TReferences& AReferences)
        : FAhead(std::move(AAhead)), FStart(AStart), FParent(AParent), FDepth(ADepth), FReferences(AReferences)
    {}

    void Run()
    {
        while (FPosition < FText.size()) {
            if (FDepth >= MdMaxNesting || !Match())
                ++FPosition;
        }
        FlushPlainText();
    }

private:
    bool Match()
    {
        switch (FText[FPosition]) {
        case '\\':
            return MatchEscape() || MatchLineBreak();
        case '`':
            return MatchCodeSpan();
        case '!':
            return MatchImage();
        case '[':
            return MatchFootnoteRef() || MatchLink() || MatchCheckbox();
        case '<':
            return MatchAutolink() || MatchHtml();
        case '~':
            return MatchDelimited("~~", ntStrikethrough);
        case '*':
            return MatchEmphasis("***");
        case '_':
            return MatchEmphasis("___");
        case 'h':
            return MatchBareUrl();
        default:
            return false;
        }
    }

    char At(std::size_t APosition) const { return APosition < FText.size() ? FText[APosition] : '\0'; }
    std::string_view Rest() const { return FText.substr(FPosition); }
    std::string_view Between(std::size_t AFrom, std::size_t ATo) const { return FText.substr(AFrom, ATo - AFrom); }

    void FlushPlainText()
    {
        if (FPlainStart < FPosition)
            FParent.AddTextChild(Between(FPlainStart, FPosition));
    }

    /// Adds the node for the text from the current position up to AEnd.
    TMdNode& Emit(TMdNodeType AType, std::size_t AEnd)
    {
        FlushPlainText();
        FPlainStart = FPosition = AEnd;
        return FParent.AddChild(AType);
    }

    TMdNode& Emit(TMdNodeType AType, const TTarget& ATarget)
    {
        auto& node = Emit(AType, ATarget.End);
        node.URL = ATarget.URL;
        node.Title = ATarget.Title;
        return node;
    }

    /// AText is a part of our own text.
    void ReadNested(std::string_view AText, TMdNode& ANode)
    {
        const auto start = static_cast<std::size_t>(AText.data() - FText.data());
        TInlineReader(FAhead.UpTo(start + AText.size()), start, ANode, FDepth + 1, FReferences).Run();
    }

    bool MatchEscape()
    {
        const char escaped = At(FPosition + 1);
        if (std::string_view("!#()*+-.[\\]_`{|}~").find(escaped) == npos)
            return false;
        Emit(ntText, FPosition + 2).Text = escaped;
        return true;
    }

    bool MatchLineBreak()
    {
        if (At(FPosition + 1) != ' ')
            return false;
        Emit(ntLineBreak, FPosition + 2);
        return true;
    }

    bool MatchCodeSpan()
    {
        const auto start = FAhead.Skip('`', FPosition);
        const auto length = start - FPosition;
        const auto close = FAhead.NextBacktickRun(length, start);
        if (close == npos)
            return false;
        auto code = Between(start, close);
        if (code.size() > 1 && code.starts_with(' ') && code.ends_with(' '))
            code = code.substr(1, code.size() - 2);
        Emit(ntInlineCode, close + length).Text = code;
        return true;
    }

    bool MatchImage()
    {
        const auto close = At(FPosition + 1) == '[' ? FAhead.Closer(FPosition + 1) : npos;
        if (close == npos)
            return false;
        const auto text = Between(FPosition + 2, close);
        const auto target = ReadTarget(text, close + 1);
        if (target)
            Emit(ntImage, *target).Text = text;
        return target.has_value();
    }

    bool MatchLink()
    {
        const auto close = FAhead.Closer(FPosition);
        if (close == npos)
            return false;
        const auto text = Between(FPosition + 1, close);
        auto target = ReadTarget(text, close + 1);
        if (!target)
            target = Resolve(text, close + 1);
        if (target)
            ReadNested(text, Emit(ntLink, *target));
        return target.has_value();
    }

    /// The "(destination)" or "[label]" at AOpen that follows the bracket text AText.
    std::optional<TTarget> ReadTarget(std::string_view AText, std::size_t AOpen)
    {
        if (At(AOpen) == '(')
            return ReadDestination(AOpen);
        const auto close = At(AOpen) == '[' ? FAhead.Closer(AOpen) : npos;
        if (close == npos)
            return std::nullopt;
        return Resolve(close == AOpen + 1 ? AText : Between(AOpen + 1, close), close + 1);
    }

    std::optional<TTarget> Resolve(std::string_view ALabel, std::size_t AEnd)
    {
        if (const auto* ref = FReferences.Resolve(ALabel))
            return TTarget{ref->URL, ref->Title, AEnd};
        return std::nullopt;
    }

    std::optional<TTarget> ReadDestination(std::size_t AOpen)
    {
        const auto start = FAhead.Skip(' ', AOpen + 1);
        const bool angled = At(start) == '<';
        const auto end = angled ? FAhead.Next('>', start)
                                : std::min({FAhead.Closer(AOpen), FAhead.Next(' ', start), FAhead.Next('\t', start)});
        if (end == npos)
            return std::nullopt;

        std::string_view title;
        auto next = FAhead.Skip(' ', angled ? end + 1 : end);
        if (At(next) == '"') {
            const auto quote = FAhead.Next('"', next + 1);
            if (quote == npos)
                return std::nullopt;
            title = Between(next + 1, quote);
            next = FAhead.Skip(' ', quote + 1);
        }
        if (At(next) != ')')
            return std::nullopt;
        return TTarget{Between(angled ? start + 1 : start, end), title, next + 1};
    }

    bool MatchFootnoteRef()
    {
        const auto start = FPosition + 2;
        const auto close = At(FPosition + 1) == '^' ? FAhead.Next(']', start) : npos;
        if (close == npos || close == start)
            return false;
        Emit(ntFootnoteRef, close + 1).FootnoteId = Between(start, close);
        return true;
    }

    bool MatchCheckbox()
    {
        const bool checked = Rest().starts_with("[x] ") || Rest().starts_with("[X] ");
        if (FPosition != FStart || !(checked || Rest().starts_with("[ ] ")))
            return false;
        Emit(ntCheckbox, FPosition + 4).Checked = checked;
        return true;
    }

    void EmitAddress(std::string_view AScheme, std::string_view AAddress, std::size_t AEnd)
    {
        auto& link = Emit(ntLink, AEnd);
        link.URL.append(AScheme).append(AAddress);
        link.AddTextChild(AAddress);
    }

    bool MatchAutolink()
    {
        const auto close = FAhead.Next('>', FPosition);
        if (close == npos)
            return false;
        const auto content = Between(FPosition + 1, close);
        if (IsWebAddress(content) || content.starts_with("mailto:"))
            EmitAddress("", content, close + 1);
        else if (FAhead.Next('@', FPosition) < close && FAhead.Next(' ', FPosition) > close)
            EmitAddress("mailto:", content, close + 1);
        else
            return false;
        return true;
    }

    bool MatchHtml()
    {
        const auto close = IsTagStart(At(FPosition + 1)) ? FAhead.Next('>', FPosition) : npos;
        if (close == npos)
            return false;
        const auto tag = Between(FPosition, close + 1);
        Emit(ntInlineHTML, close + 1).Text = tag;
        return true;
    }

    bool MatchBareUrl()
    {
        const auto url = BareUrlAt(Rest());
        if (url.empty())
            return false;
        EmitAddress("", url, FPosition + url.size());
        return true;
    }

    bool MatchEmphasis(std::string_view AMarks)
    {
        return MatchDelimited(AMarks, ntBoldItalic) || MatchDelimited(AMarks.substr(1), ntBold) ||
               MatchDelimited(AMarks.substr(2), ntItalic);
    }

    bool MatchDelimited(std::string_view ADelimiter, TMdNodeType AType)
    {
        if (!Rest().starts_with(ADelimiter))
            return false;
        const auto start = FPosition + ADelimiter.size();
        const auto close = FAhead.NextUnescaped(ADelimiter, start);
        if (close == npos || close == start)
            return false;
        ReadNested(Between(start, close), Emit(AType, close + ADelimiter.size()));
        return true;
    }

    TLookahead FAhead;
    const std::string_view FText = FAhead.Text();
    const std::size_t FStart;
    TMdNode& FParent;
    const int FDepth;
    TReferences& FReferences;
    std::size_t FPosition = FStart;
    std::size_t FPlainStart = FStart;
};

bool HoldsInlineText(const TMdNode& ANode)
{
    const auto type = ANode.NodeType;
    return type == ntHeading || type == ntParagraph || type == ntTableCell || type == ntFootnoteDefinition;
}

void Visit(TMdNode& ANode, TReferences& AReferences)
{
    if (!HoldsInlineText(ANode)) {
        for (auto& child : ANode.Children)
            Visit(*child, AReferences);
    } else if (!ANode.Children.front()->Text.empty()) {
        const auto text = std::move(ANode.Children.front()->Text);
        ANode.Children.clear();
        TInlineReader(TLookahead(text), 0, ANode, 0, AReferences).Run();
    }
}

} // namespace

std::string_view BareUrlAt(std::string_view AText)
{
    if (!IsWebAddress(AText))
        return {};
    auto url = AText.substr(0, AText.find_first_of("\t\n\r <>"));
    url = url.substr(0, url.find_last_not_of("!),.:;?]") + 1);
    return Utf16Length(url) > 9 ? url : std::string_view();
}

void ParseInlines(TMdNode& ARoot, const TMdLinkRefs& ALinkRefs)
{
    TReferences references(ALinkRefs);
    Visit(ARoot, references);
}

} // namespace Kelm::Markdown
