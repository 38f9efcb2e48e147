#include "common/markdown/Kelm.CompLib.Markdown.Style.h"

#include "platform/ui/Canvas.h"

namespace Kelm {
namespace {

struct TThemedColor
{
    TColor& Target;
    TColor Light;
    TColor Dark;
};

void SetColors(TMdStyleValues& AValues, bool AIsDark)
{
    const TThemedColor colors[]{{AValues.BaseFont.Color, clWindowText, HtmlColor(0xE0E0E0)},
                                {AValues.CodeBgColor, HtmlColor(0xF0F0F0), HtmlColor(0x333333)},
                                {AValues.CodeTextColor, clMaroon, HtmlColor(0xFFCC99)},
                                {AValues.BlockquoteBorderColor, clGray, HtmlColor(0x666666)},
                                // Quoted and smallest texts in a grey that reads on the light window as well.
                                {AValues.BlockquoteTextColor, clGrayText, HtmlColor(0xAAAAAA)},
                                {AValues.HRColor, clSilver, HtmlColor(0x555555)},
                                {AValues.TableBorderColor, clSilver, HtmlColor(0x555555)},
                                {AValues.TableHeaderBgColor, HtmlColor(0xF5F5F5), HtmlColor(0x444444)},
                                {AValues.CheckboxColor, clWindowText, HtmlColor(0xCCCCCC)},
                                {AValues.LinkColor, clBlue, HtmlColor(0x3399FF)},
                                {AValues.Headings[0].FontColor, clWindowText, clWhite},
                                {AValues.Headings[1].FontColor, clWindowText, HtmlColor(0xF0F0F0)},
                                {AValues.Headings[2].FontColor, clWindowText, HtmlColor(0xE0E0E0)},
                                {AValues.Headings[3].FontColor, clWindowText, HtmlColor(0xD0D0D0)},
                                {AValues.Headings[4].FontColor, clWindowText, clSilver},
                                {AValues.Headings[5].FontColor, clGrayText, HtmlColor(0x999999)}};
    for (const auto& color : colors)
        color.Target = AIsDark ? color.Dark : color.Light;
}

} // namespace

void TMdHeadingFont::ApplyTo(TCanvas& ACanvas, const std::string& AFallbackName) const
{
    ACanvas.Font.Name = FontName.empty() ? AFallbackName : FontName;
    ACanvas.Font.Size = FontSize;
    ACanvas.Font.Style = FontStyle;
    ACanvas.Font.Color = FontColor;
}

TMdStyleValues::TMdStyleValues()
{
    BaseFont.Name = "Segoe UI";
    BaseFont.Size = 10;
    SetColors(*this, false);
}

const TMdHeadingFont& TMdStyleValues::GetHeading(int ALevel) const
{
    return Headings[ALevel >= 1 && ALevel <= 6 ? static_cast<std::size_t>(ALevel - 1) : 0];
}

void TMdRenderStyle::Edit(const std::function<void(TMdStyleValues&)>& AEdit)
{
    const auto before = FValues;
    AEdit(FValues);
    if (FValues != before)
        Fire(OnChange);
}

void TMdRenderStyle::Assign(const TMdRenderStyle& ASource)
{
    FValues = ASource.FValues;
    Fire(OnChange);
}

void TMdRenderStyle::ApplyThemeDefaults(bool AIsDark)
{
    SetColors(FValues, AIsDark);
    Fire(OnChange);
}

bool IsDarkHintColor(TColor AColor)
{
    return (299 * RedOf(AColor) + 587 * GreenOf(AColor) + 114 * BlueOf(AColor)) / 1000 < 128;
}

} // namespace Kelm
