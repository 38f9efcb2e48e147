#include "common/markdown/Kelm.CompLib.Markdown.Parser.Passes.h"
#include "platform/runtime/Text.h"

#include <algorithm>
#include <array>
#include <functional>
#include <span>

namespace Kelm::Markdown {
namespace {

constexpr auto npos = std::string_view::npos;

/// Short table rows are filled up with empty cells, so a few kilobytes could ask for millions of them.
constexpr std::size_t MaxFillerCells = 100'000;

constexpr std::array<std::string_view, 16> HtmlBlockTags{
    "address", "article", "aside",    "blockquote", "details", "dialog", "dd",   "div",
    "dl",      "dt",      "fieldset", "figcaption", "figure",  "footer", "form", "header"};

std::string JoinLines(std::span<const std::string_view> ALines, std::string_view ASeparator)
{
    std::string text;
    for (const auto& line : ALines)
        text.append(&line == ALines.data() ? "" : ASeparator).append(line);
    return text;
}

bool IsQuoteLine(std::string_view ALine)
{
    return Unindented(ALine).starts_with('>');
}

bool StartsHtmlBlock(std::string_view ALine)
{
    auto text = Unindented(ALine);
    if (!text.starts_with('<'))
        return false;
    text.remove_prefix(text.starts_with("</") ? 2 : 1);
    return std::ranges::any_of(HtmlBlockTags, [text](auto tag) { return StartsWithText(text, tag); });
}

bool InterruptsParagraph(std::string_view ALine)
{
    const auto text = Unindented(ALine);
    if (IsThematicBreak(text))
        return false;
    const auto marker = ReadListMarker(ALine);
    return AtxHeadingLevel(text) > 0 || IsQuoteLine(text) || ReadFence(text) || (marker && marker->Start == 1);
}

/// 1 or 2 for a line that underlines a heading, else 0.
int SetextLevel(std::string_view ALine)
{
    if (RunLength(ALine, '=') == ALine.size())
        return 1;
    return RunLength(ALine, '-') == ALine.size() ? 2 : 0;
}

bool HasPipe(std::string_view ALine)
{
    return ALine.find('|') != npos;
}

std::vector<std::string> SplitRow(std::string_view ALine)
{
    auto row = TrimView(ALine);
    if (row.starts_with('|'))
        row.remove_prefix(1);
    if (row.ends_with('|'))
        row.remove_suffix(1);

    std::vector<std::string> cells(1);
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (row[i] == '|')
            cells.emplace_back();
        else
            cells.back() += row.substr(i).starts_with("\\|") ? row[++i] : row[i];
    }
    return cells;
}

/// Empty for a line that is no delimiter row.
std::vector<TMdTextAlign> ReadAlignments(std::string_view ALine)
{
    std::vector<TMdTextAlign> alignments;
    for (const auto& raw : SplitRow(ALine)) {
        const auto cell = TrimView(raw);
        if (cell.find_first_not_of("-:") != npos)
            return {};
        alignments.push_back(!cell.ends_with(':') ? mdaLeft : cell.starts_with(':') ? mdaCenter : mdaRight);
    }
    return alignments;
}

void AddRow(TMdNode& ATable, const std::vector<std::string>& ACells, const std::vector<TMdTextAlign>& AAlignments)
{
    const bool isHeader = ATable.Children.empty();
    auto& row = ATable.AddChild(ntTableRow);
    row.IsHeader = isHeader;
    for (std::size_t column = 0; column < AAlignments.size(); ++column) {
        auto& cell = row.AddChild(ntTableCell);
        cell.Align = AAlignments[column];
        cell.IsHeader = isHeader;
        cell.AddTextChild(column < ACells.size() ? TrimView(ACells[column]) : "");
    }
}

/// Reads the lines of one container. Each Read... operation either takes a block from the current line on, or
/// returns false and leaves the position alone.
class TBlockReader
{
public:
    TBlockReader(const TLines& ALines, TMdNode& AParent, int ADepth, std::size_t& AFillerCells)
        : FLines(ALines), FParent(AParent), FDepth(ADepth), FFillerCells(AFillerCells)
    {}

    void Run()
    {
        while (!AtEnd()) {
            if (IsBlankLine(Line()))
                ++FIndex;
            else if (!ReadBlock())
                ReadParagraph();
        }
    }

private:
    bool AtEnd() const { return FIndex >= FLines.size(); }
    std::string_view Line() const { return FLines[FIndex]; }
    bool CanNest() const { return FDepth < MdMaxNesting; }

    template <typename TPredicate>
    std::span<const std::string_view> TakeWhile(TPredicate APredicate)
    {
        const auto first = FIndex;
        while (!AtEnd() && APredicate(Line()))
            ++FIndex;
        return std::span(FLines).subspan(first, FIndex - first);
    }

    void ReadNested(const TLines& ALines, TMdNode& AContainer)
    {
        TBlockReader(ALines, AContainer, FDepth + 1, FFillerCells).Run();
    }

    bool ReadBlock()
    {
        return ReadAtxHeading() || ReadThematicBreak() || ReadFencedCode() || ReadBlockquote() || ReadFootnote() ||
               ReadHtml() || ReadTable() || ReadList() || ReadIndentedCode();
    }

    void ReadParagraph()
    {
        TLines lines{TrimView(FLines[FIndex++])};
        for (const auto line : TakeWhile([](auto next) { return !IsBlankLine(next) && !InterruptsParagraph(next); }))
            lines.push_back(TrimView(line));

        const int level = lines.size() >= 2 ? SetextLevel(lines.back()) : 0;
        if (level > 0)
            lines.pop_back();
        auto& node = FParent.AddChild(level > 0 ? ntHeading : ntParagraph);
        node.HeadingLevel = level;
        node.AddTextChild(JoinLines(lines, " "));
    }

    bool ReadAtxHeading()
    {
        const int level = AtxHeadingLevel(Line());
        if (level == 0)
            return false;
        auto text = TrimView(Unindented(FLines[FIndex++]).substr(static_cast<std::size_t>(level)));
        while (text.ends_with('#'))
            text = TrimView(text.substr(0, text.size() - 1));
        auto& heading = FParent.AddChild(ntHeading);
        heading.HeadingLevel = level;
        heading.AddTextChild(text);
        return true;
    }

    bool ReadThematicBreak()
    {
        if (!IsThematicBreak(Line()))
            return false;
        ++FIndex;
        FParent.AddChild(ntHorizontalRule);
        return true;
    }

    bool ReadFencedCode()
    {
        const auto fence = ReadFence(Line());
        if (!fence)
            return false;
        ++FIndex;
        auto& code = FParent.AddChild(ntCodeBlock);
        code.Language = fence->Info;
        code.Text = JoinLines(TakeWhile([&](auto line) { return !fence->IsClosedBy(line); }), CrLf);
        ++FIndex;
        return true;
    }

    bool ReadBlockquote()
    {
        if (!CanNest() || !IsQuoteLine(Line()))
            return false;
        TLines lines;
        for (; !AtEnd(); ++FIndex) {
            if (IsQuoteLine(Line())) {
                const auto text = Unindented(Line());
                lines.push_back(text.substr(text.starts_with("> ") ? 2 : 1));
            } else if (!IsBlankLine(Line()) && !IsBlankLine(lines.back())) {
                lines.push_back(Line());
            } else {
                break;
            }
        }
        ReadNested(lines, FParent.AddChild(ntBlockquote));
        return true;
    }

    bool ReadFootnote()
    {
        const auto text = Unindented(Line());
        const auto colon = text.starts_with("[^") ? text.find("]:") : npos;
        if (colon == npos || colon == 2)
            return false;
        ++FIndex;
        TLines lines{TrimView(text.substr(colon + 2))};
        for (const auto line : TakeWhile([](auto next) { return next.starts_with("  ") && !IsBlankLine(next); }))
            lines.push_back(TrimView(line));
        auto& footnote = FParent.AddChild(ntFootnoteDefinition);
        footnote.FootnoteId = text.substr(2, colon - 2);
        footnote.AddTextChild(JoinLines(lines, " "));
        return true;
    }

    bool ReadHtml()
    {
        if (!StartsHtmlBlock(Line()))
            return false;
        FParent.AddChild(ntHTMLBlock).Text = JoinLines(TakeWhile(std::not_fn(IsBlankLine)), CrLf);
        return true;
    }

    bool ReadTable()
    {
        if (FIndex + 1 >= FLines.size() || !HasPipe(Line()) || !HasPipe(FLines[FIndex + 1]))
            return false;
        const auto alignments = ReadAlignments(FLines[FIndex + 1]);
        const auto header = SplitRow(Line());
        if (header.size() != alignments.size())
            return false;

        auto& table = FParent.AddChild(ntTable);
        AddRow(table, header, alignments);
        for (FIndex += 2; !AtEnd() && HasPipe(Line()); ++FIndex) {
            const auto cells = SplitRow(Line());
            const auto missing = alignments.size() - std::min(cells.size(), alignments.size());
            if (FFillerCells + missing > MaxFillerCells)
                break;
            FFillerCells += missing;
            AddRow(table, cells, alignments);
        }
        return true;
    }

    bool ReadList()
    {
        const auto first = ReadListMarker(Line());
        if (!first || !CanNest())
            return false;
        auto& list = FParent.AddChild(first->Ordered ? ntOrderedList : ntUnorderedList);
        list.ListStart = first->Start;
        const auto indent = std::min<std::size_t>(first->ContentOffset, 4);
        for (auto marker = first; marker && marker->Ordered == first->Ordered;) {
            const auto lines = TakeItemLines(marker->ContentOffset, indent);
            list.IsLoose = list.IsLoose || std::any_of(lines.begin() + 1, lines.end(), IsBlankLine);
            ReadNested(lines, list.AddChild(ntListItem));
            marker = AtEnd() ? std::nullopt : ReadListMarker(Line());
        }
        return true;
    }

    TLines TakeItemLines(std::size_t AContentOffset, std::size_t AIndent)
    {
        TLines lines{FLines[FIndex++].substr(AContentOffset)};
        for (; !AtEnd() && ContinuesItem(); ++FIndex)
            lines.push_back(IsBlankLine(Line()) ? "" : RemoveIndent(Line(), AIndent));
        return lines;
    }

    bool ContinuesItem() const
    {
        if (!IsBlankLine(Line()))
            return LeadingWhitespace(Line()) >= 2;
        const auto next = FIndex + 1;
        return next < FLines.size() && (LeadingWhitespace(FLines[next]) >= 2 || ReadListMarker(FLines[next]));
    }

    bool ReadIndentedCode()
    {
        if (!IsIndentedCode(Line()))
            return false;
        TLines lines;
        for (const auto line : TakeWhile([](auto next) { return IsIndentedCode(next) || IsBlankLine(next); }))
            lines.push_back(IsBlankLine(line) ? "" : line.substr(4));
        FParent.AddChild(ntCodeBlock).Text = TrimRight(JoinLines(lines, CrLf));
        return true;
    }

    const TLines& FLines;
    TMdNode& FParent;
    const int FDepth;
    std::size_t& FFillerCells;
    std::size_t FIndex = 0;
};

} // namespace

void ParseBlocks(const TLines& ALines, TMdNode& ARoot)
{
    std::size_t fillerCells = 0;
    TBlockReader(ALines, ARoot, 0, fillerCells).Run();
}

} // namespace Kelm::Markdown
