/*
 * Lays out lines and rules in blocks and draws them on PDF pages. A block collects marks relative
 * to its own top; Place turns them into positions on a page, begins pages as needed and moves FY,
 * where the next block starts. Callers have to set a block's Height before they hand it on,
 * because stacking and page breaks rely on it. Blocks measure text with the document that TPages
 * owns, so they must not outlive it.
 */
#include "sbom/engine/report/ReportLayout.h"

#include "platform/runtime/Unicode.h"
#include "sbom/engine/summary/TextWrapping.h"

#include <algorithm>
#include <utility>

namespace Kelm::Sbom::Report {
namespace {

// Blocks have the room from 50 to 792. The header box at 5 to 25 and the footer box at 817 to 837
// stay clear of it.
constexpr double BottomLimit = PageHeight - Margin;
constexpr double BandHeight = 30;
constexpr double BandInset = 5;
constexpr TPdfBox HeaderBox{BandInset, BandInset, PageWidth - 2 * BandInset, BandHeight - 2 * BandInset};
constexpr TPdfBox FooterBox{BandInset, PageHeight - BandHeight + BandInset, HeaderBox.Width, HeaderBox.Height};

/// A block that has to be split anyway still does not begin in less room than this.
constexpr double LeastFirstPart = 50;

std::vector<std::string> Wrap(const TPdfDocument& ADocument, std::string_view AText, const TPdfFont& AFont,
                              double AWidth)
{
    return WrapTextToWidth(AText, AWidth, [&](std::string_view text) { return ADocument.TextWidth(text, AFont); });
}

} // namespace

double TBlock::AddWrapped(std::string_view AText, const TTextStyle& AStyle, TColumn AColumn, double ATop)
{
    if (AText.empty())
        return 0;
    double height = 0;
    for (auto& line : Wrap(*FMeasure, AText, AStyle.Font, AColumn.Width)) {
        AddLine(std::move(line), AStyle, AColumn, ATop + height);
        height += AStyle.LineHeight;
    }
    return height;
}

// Digits have no blanks to wrap at, so they are cut by count: 128 digits give two lines.
double TBlock::AddDigest(std::string_view ADigits, const TTextStyle& AStyle, TColumn AColumn, double ATop)
{
    constexpr std::size_t digitsPerLine = 64;
    double height = 0;
    for (; !ADigits.empty(); height += AStyle.LineHeight) {
        const auto piece = ADigits.substr(0, Utf16ToByteOffset(ADigits, digitsPerLine));
        AddLine(std::string(piece), AStyle, AColumn, ATop + height);
        ADigits.remove_prefix(piece.size());
    }
    return height;
}

void TBlock::AddLine(std::string AText, const TTextStyle& AStyle, TColumn AColumn, double ATop,
                     TPdfAlignment AAlignment)
{
    FMarks.push_back(
        {{AColumn.Left, ATop, AColumn.Width, AStyle.LineHeight}, TLine{std::move(AText), AStyle.Font, AAlignment}});
}

void TBlock::AddRule(TRule ARule, TColumn AColumn, double ATop)
{
    // The height of 0 tells Place not to break the page before this mark.
    FMarks.push_back({{AColumn.Left, ATop, AColumn.Width, 0}, ARule});
}

void TBlock::Append(TBlock ABelow)
{
    for (auto& mark : ABelow.FMarks) {
        // Needs the Height from before the block grows: under a heading of 16, a line at 1.5 moves
        // to 17.5.
        mark.Box.Top += Height;
        FMarks.push_back(std::move(mark));
    }
    Height += ABelow.Height;
}

TPages::TPages(std::string AHeader, std::string AFooter) : FHeader(std::move(AHeader)), FFooter(std::move(AFooter))
{
    FDocument.Describe(FHeader, FFooter);
    // Describe has already received the full text. ContentWidth is narrower than the header box,
    // which leaves room for the dots.
    if (const auto lines = Wrap(FDocument, FHeader, LabelText.Font, ContentWidth); lines.size() > 1)
        FHeader = lines.front() + "...";
    // The first page does not come from NewPage, so it gets its header and footer here.
    DrawHeaderAndFooter();
}

void TPages::Place(TBlock ABlock)
{
    // A table's first row brings the heading along, so that heading is not repeated above it.
    const bool repeat = FKept.Height == 0;
    auto block = std::exchange(FKept, NewBlock());
    block.Append(std::move(ABlock));

    // A fresh page holds 742, less what is repeated: 726 under titles of 16.
    const bool fitsFreshPage = Margin + (repeat ? FRepeated.Height : 0) + block.Height <= BottomLimit;
    // A block that fits a fresh page moves there whole. A taller one starts here as long as FY is
    // at most 742, which leaves it 50. A block without height begins no page.
    if (block.Height > 0 && FY + (fitsFreshPage ? block.Height : LeastFirstPart) > BottomLimit)
        NewPage(repeat);
    // Marks come in the order they were added, often column by column. A split has to go down the
    // page, or a mark from further up would be drawn after the origin has moved, above the place
    // where the text begins.
    if (!fitsFreshPage)
        std::ranges::stable_sort(block.FMarks, {}, [](const TBlock::TMark& mark) { return mark.Box.Top; });

    double origin = FY;
    for (const auto& mark : block.FMarks) {
        if (!fitsFreshPage && mark.Box.Height > 0 && origin + mark.Box.Top + mark.Box.Height > BottomLimit) {
            NewPage(true);
            // The mark that did not fit lands at FY, and later ones keep their distance from it:
            // with FY at 66 and a top of 700 the origin becomes -634.
            origin = FY - mark.Box.Top;
        }
        Draw(mark, origin);
    }
    FY = origin + block.Height;
}

void TPages::DrawHeaderAndFooter()
{
    const double ruleTop = FooterBox.Top - 4;
    FDocument.DrawText(FHeader, LabelText.Font, HeaderBox, palCenter);
    FDocument.DrawLine({FooterBox.Left, ruleTop}, {FooterBox.Left + FooterBox.Width, ruleTop}, 0.5, SeparatorColor);
    FDocument.DrawText(FFooter, LabelText.Font, FooterBox, palCenter);
}

void TPages::NewPage(bool ARepeat)
{
    FDocument.NewPage();
    DrawHeaderAndFooter();
    FY = Margin;
    if (!ARepeat)
        return;
    for (const auto& mark : FRepeated.FMarks)
        Draw(mark, FY);
    FY += FRepeated.Height;
}

void TPages::Draw(const TBlock::TMark& AMark, double AOrigin)
{
    // Works on a copy, since the marks of the repeated block can be drawn on many pages.
    auto box = AMark.Box;
    box.Top += AOrigin;
    if (const auto* line = std::get_if<TBlock::TLine>(&AMark.Content)) {
        FDocument.DrawText(line->Text, line->Font, box, line->Alignment);
    } else {
        const auto& rule = std::get<TRule>(AMark.Content);
        FDocument.DrawLine({box.Left, box.Top}, {box.Left + box.Width, box.Top}, rule.Thickness, rule.Color);
    }
}

TLabeledText SplitLabel(std::string_view ALine)
{
    constexpr std::string_view separator = ": ";
    // The first separator counts, so "a: b: c" gives "a" and "b: c". Both parts are views into
    // ALine, which must outlive them.
    const auto at = ALine.find(separator);
    if (at == std::string_view::npos)
        return {{}, ALine};
    return {ALine.substr(0, at), ALine.substr(at + separator.size())};
}

} // namespace Kelm::Sbom::Report
