// A hint whose text is markdown. By convention that is "### ", the control's caption, an empty line and the
// explanation. Main thread only.
#pragma once

#include "common/hints/Kelm.CompLib.HintStyle.h"
#include "common/markdown/Kelm.CompLib.Markdown.Layout.h"
#include "common/markdown/Kelm.CompLib.Markdown.Types.h"
#include "platform/ui/Hints.h"

namespace Kelm {

class TKelmMarkdownBalloonHint : public TCustomHint
{
public:
    using TCustomHint::TCustomHint;

    /// A control's hint is split at its first "|", so markdown with a table must be stored in this form.
    static std::string EncodeHint(std::string_view AMarkdown);
    static std::string DecodeHint(std::string_view AHint);
    std::string HintOfPlainText(const std::string& AText) const override;

    std::string HintText(const TCustomHintWindow& AWindow) const override;
    void SetHintSize(TCustomHintWindow& AWindow) override;
    void PaintHint(TCustomHintWindow& AWindow, TCanvas& ACanvas) override;

    /// HintStyle if there is one, else a style of the hint's own.
    TKelmInfoHintStyle& EffectiveStyle() { return HintStyle ? *HintStyle.Get() : FOwnStyle; }
    TComponentRef<TKelmInfoHintStyle> HintStyle;

private:
    void EnsureLayout(const TCustomHintWindow& AWindow, int AWidth);
    /// The style's width, or the narrowest wider one at which the text fits the room, if there is one.
    int FittingWidth(const TCustomHintWindow& AWindow, TSize ARoom);
    int StemHeight() const { return Style == bhsBalloon ? 10 : 0; }
    TGraphicsPath Outline(const TCustomHintWindow& AWindow, const TRect& ABody) const;

    TKelmInfoHintStyle FOwnStyle;
    std::string FText;
    int FRenderWidth = 0;
    std::unique_ptr<TMdNode> FDoc;
    TMdRenderedLayout FLayout;
};

} // namespace Kelm
