// The look of rendered markdown. Main thread only.
#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/core/Events.h"

#include <array>

namespace Kelm {

class TCanvas;

struct TMdHeadingFont
{
    int FontSize; ///< Points.
    TFontStyles FontStyle = {fsBold};
    TColor FontColor = clWindowText;
    std::string FontName = {}; ///< Empty for the base font's.

    void ApplyTo(TCanvas& ACanvas, const std::string& AFallbackName) const;
    bool operator==(const TMdHeadingFont&) const = default;
};

/// Starts with the light colours. Spacings are pixels at 96 DPI.
struct TMdStyleValues
{
    TMdStyleValues();

    /// The first heading's font for a level outside 1 to 6.
    const TMdHeadingFont& GetHeading(int ALevel) const;
    bool operator==(const TMdStyleValues&) const = default;

    TFont BaseFont;
    std::string MonoFontName = "Cascadia Code";
    std::array<TMdHeadingFont, 6> Headings{{{20}, {16}, {13}, {11}, {10}, {9, {fsBold, fsItalic}}}};
    TColor LinkColor;
    TColor CodeBgColor;
    TColor CodeTextColor;
    TColor BlockquoteBorderColor;
    TColor BlockquoteTextColor;
    TColor HRColor;
    TColor TableBorderColor;
    TColor TableHeaderBgColor;
    TColor CheckboxColor;
    int ParagraphSpacing = 8;
    int ListIndent = 24;
    int BlockquoteIndent = 20;
};

/// The values, and an owner to tell when they change. Read them with `style->LinkColor`.
class TMdRenderStyle
{
public:
    const TMdStyleValues& operator*() const { return FValues; }
    const TMdStyleValues* operator->() const { return &FValues; }

    /// `style.Edit([](auto& values) { values.LinkColor = clRed; });` Fires OnChange only for a real change.
    void Edit(const std::function<void(TMdStyleValues&)>& AEdit);
    void Assign(const TMdRenderStyle& ASource);
    /// Sets all colours, and leaves fonts and spacings alone.
    void ApplyThemeDefaults(bool AIsDark);

    TNotifyEvent OnChange;

private:
    TMdStyleValues FValues;
};

/// Whether text on this background must be light.
bool IsDarkHintColor(TColor AColor);

} // namespace Kelm
