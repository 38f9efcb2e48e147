// The page geometry of the SBOM report, and how blocks of text flow over its pages. One thread at a time.
#pragma once

#include "platform/pdf/PdfDocument.h"

#include <string>
#include <variant>
#include <vector>

namespace Kelm::Sbom::Report {

inline constexpr double PageWidth = 595;
inline constexpr double PageHeight = 842;
inline constexpr double Margin = 50;
inline constexpr double ContentWidth = PageWidth - 2 * Margin;

inline constexpr TPdfColor HeadingColor = 0x333333;
inline constexpr TPdfColor BodyColor = 0x444444;
inline constexpr TPdfColor LabelColor = 0x999999;
inline constexpr TPdfColor SeparatorColor = 0xCCCCCC;
inline constexpr TPdfColor AccentColor = 0x3366CC;

struct TTextStyle
{
    TPdfFont Font;
    double LineHeight = 0;
};

inline constexpr TTextStyle BodyText{{7, pfsRegular, BodyColor}, 10};
inline constexpr TTextStyle LabelText{{7, pfsRegular, LabelColor}, 10};
inline constexpr TTextStyle StrongText{{7, pfsBold, HeadingColor}, 10};

struct TColumn
{
    double Left = Margin;
    double Width = ContentWidth;
};

struct TRule
{
    double Thickness = 0;
    TPdfColor Color = 0;
};

/// Lines and rules that belong together, laid out from a top of 0 before their page is known.
class TBlock
{
public:
    explicit TBlock(const TPdfDocument& AMeasure) : FMeasure(&AMeasure) {}

    /// The room that the block takes. Adding text does not change it.
    double Height = 0;

    /// Both return the height of what they add, which is 0 for an empty text.
    double AddWrapped(std::string_view AText, const TTextStyle& AStyle, TColumn AColumn, double ATop);
    /// 64 digits a line.
    double AddDigest(std::string_view ADigits, const TTextStyle& AStyle, TColumn AColumn, double ATop);

    void AddLine(std::string AText, const TTextStyle& AStyle, TColumn AColumn, double ATop,
                 TPdfAlignment AAlignment = palLeft);
    void AddRule(TRule ARule, TColumn AColumn, double ATop);
    /// Puts ABelow under what the block holds.
    void Append(TBlock ABelow);

private:
    friend class TPages;

    struct TLine
    {
        std::string Text;
        TPdfFont Font;
        TPdfAlignment Alignment;
    };
    struct TMark
    {
        TPdfBox Box;
        std::variant<TLine, TRule> Content;
    };

    const TPdfDocument* FMeasure;
    std::vector<TMark> FMarks;
};

class TPages
{
public:
    TPages(std::string AHeader, std::string AFooter);

    TBlock NewBlock() const { return TBlock(FDocument); }

    /// A block that does not fit begins a new page; one that no page could hold continues from page to page.
    void Place(TBlock ABlock);
    /// For headings, which must not end a page: the block is placed together with the next one.
    void KeepWithNext(TBlock ABlock) { FKept.Append(std::move(ABlock)); }
    /// What each further page begins with; an empty block for nothing.
    void Repeat(TBlock ABlock) { FRepeated = std::move(ABlock); }
    void Skip(double AHeight) { FY += AHeight; }

    /// The bytes of the PDF file.
    std::string Finish() { return FDocument.Finish(); }
    const std::vector<std::string>& UndrawnTexts() const { return FDocument.UndrawnTexts(); }

private:
    void DrawHeaderAndFooter();
    void NewPage(bool ARepeat);
    void Draw(const TBlock::TMark& AMark, double AOrigin);

    TPdfDocument FDocument{PageWidth, PageHeight};
    std::string FHeader;
    std::string FFooter;
    TBlock FKept{FDocument};
    TBlock FRepeated{FDocument};
    double FY = Margin;
};

struct TLabeledText
{
    std::string_view Label;
    std::string_view Text;
};

/// Splits "label: text" at its first separator; without one it is all text.
TLabeledText SplitLabel(std::string_view ALine);

} // namespace Kelm::Sbom::Report
