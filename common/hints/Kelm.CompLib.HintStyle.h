// The look of a markdown hint. Sizes are pixels at 96 DPI. Main thread only.
#pragma once

#include "common/markdown/Kelm.CompLib.Markdown.Style.h"
#include "platform/ui/core/Component.h"

namespace Kelm {

class TKelmInfoHintStyle : public TComponent
{
public:
    explicit TKelmInfoHintStyle(TComponent* AOwner = nullptr);

    TMdRenderStyle& MarkdownStyle() { return FMarkdownStyle; }
    /// At least 40.
    int MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(int AValue);
    int Padding() const { return FPadding; }
    void SetPadding(int AValue);
    TColor BackColor() const { return FBackColor; }
    void SetBackColor(TColor AValue);
    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor AValue);

    /// Milliseconds. Only stored: the shared hint has a delay of its own.
    int ShowDelay = 350;
    TNotifyEvent OnChange;

private:
    template <typename T>
    void Store(T& AField, T AValue);

    TMdRenderStyle FMarkdownStyle;
    int FMaxWidth = 420;
    int FPadding = 8;
    TColor FBackColor = clInfoBk;
    TColor FBorderColor = clWindowFrame;
};

} // namespace Kelm
