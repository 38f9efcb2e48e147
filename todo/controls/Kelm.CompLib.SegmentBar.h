// One bar, divided into coloured segments whose lengths follow their values. Main thread only.
#pragma once

#include "platform/ui/CustomControl.h"
#include "platform/ui/core/Collection.h"

namespace Kelm {

class TKelmSegmentBar;

enum TKelmBarOrientation { boHorizontal, boVertical };
enum TKelmSegmentCaption { scNone, scCaption, scValue, scPercent, scCaptionValue, scCaptionPercent };
TTypeInfo TypeInfoOf(TKelmBarOrientation);
TTypeInfo TypeInfoOf(TKelmSegmentCaption);

class TKelmSegmentItem : public TCollectionItem
{
public:
    KELM_PUBLISHED
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& AValue) { Store(FCaption, AValue); }
    TColor Color() const { return FColor; }
    void SetColor(TColor AValue) { Store(FColor, AValue); }
    double Value() const { return FValue; }
    void SetValue(double AValue) { Store(FValue, AValue); }
    bool Visible() const { return FVisible; }
    void SetVisible(bool AValue) { Store(FVisible, AValue); }

    /// Of the bar's TotalValue.
    double Percent() const;
    /// In client coordinates; empty when the segment is not drawn.
    TRect SegmentRect() const;
    std::string GetDisplayName() const;

    std::string Hint;
    std::int64_t Tag = 0;

private:
    friend class TKelmSegmentItems;

    const TKelmSegmentBar* FBar = nullptr;
    std::string FCaption;
    TColor FColor = clNone;
    double FValue = 1;
    bool FVisible = true;
};

class TKelmSegmentItems : public TCollectionOf<TKelmSegmentItem>
{
public:
    explicit TKelmSegmentItems(const TKelmSegmentBar& ABar) : FBar(ABar) {}

    /// clNone leaves the colour that a new segment gets from the palette.
    TKelmSegmentItem& AddSegment(const std::string& ACaption, double AValue, TColor AColor = clNone,
                                 const std::string& AHint = {});
    /// Of the visible segments with a positive value.
    double Sum() const;

protected:
    std::unique_ptr<TCollectionItem> CreateItem() const override;

private:
    const TKelmSegmentBar& FBar;
};

struct TKelmSegmentBarOptions
{
    TKelmBarOrientation Orientation = boHorizontal;
    TKelmSegmentCaption CaptionMode = scNone;
    TColor BorderColor = clSilver;
    int BorderWidth = 1;
    TColor EmptyColor = clBtnFace;
    int Spacing = 0;
    int CornerRadius = 0;
    int MinSegmentSize = 0;
    /// The value that fills the bar; 0 for the sum of the segments.
    double Total = 0;
    bool Reversed = false;
    bool HoverHighlight = true;
    /// Black or white, whichever can be read on the segment, in place of the font's colour.
    bool AutoTextColor = true;
    std::string ValueFormat = "0.##";
    std::string PercentFormat = "0.#";
};

/// Null stands for no segment.
using TKelmSegmentEvent = std::function<void(TKelmSegmentItem* ASegment)>;

class TKelmSegmentBar : public TCustomControl
{
public:
    KELM_PUBLISHED
    explicit TKelmSegmentBar(TComponent* AOwner = nullptr);

    /// Changes are laid out when the bar is next painted or asked, so filling it needs no bracket.
    TKelmSegmentItems& Segments() { return FSegments; }
    const TKelmSegmentBarOptions& Options() const { return FOptions; }
    /// Negative sizes count as 0.
    void SetOptions(TKelmSegmentBarOptions AOptions);

    double TotalValue() const;
    /// The segment under the mouse, or -1.
    int HotIndex() const { return FHotIndex; }
    int IndexAtPos(TPoint APos) const;
    TKelmSegmentItem* SegmentAtPos(TPoint APos) const { return SegmentAt(IndexAtPos(APos)); }
    void UpdateLayout();

    TKelmSegmentEvent OnSegmentClick;
    TKelmSegmentEvent OnSegmentDblClick;
    TKelmSegmentEvent OnSegmentHover;

protected:
    void Paint(TCanvas& ACanvas) override;
    void MouseDown(TMouseEvent& AEvent) override;
    void MouseMove(TMouseEvent& AEvent) override;
    void MouseUp(TMouseEvent& AEvent) override;
    void MouseLeave() override;
    void DblClick() override;

private:
    friend class TKelmSegmentItem;

    TKelmSegmentItem* SegmentAt(int AIndex) const;
    const std::vector<TRect>& SegmentRects() const;
    std::vector<TRect> CalculateLayout() const;
    /// What each shown segment's caption needs along the bar, 0 for none.
    std::vector<int> CaptionLengths(const std::vector<int>& AShown) const;
    std::string CaptionText(const TKelmSegmentItem& ASegment) const;
    void PaintSegment(TCanvas& ACanvas, int AIndex, const TRect& ARect) const;
    void SetHotIndex(int AIndex);
    void UpdateMarkdownHint();
    void FillStandardHint(THintInfo& AHint) const;

    TKelmSegmentItems FSegments{*this};
    TKelmSegmentBarOptions FOptions;
    mutable std::vector<TRect> FRects;
    /// The client size that FRects was made for; empty after a change.
    mutable std::optional<TSize> FLaidOutFor;
    int FHotIndex = -1;
    int FDownIndex = -1;
    std::string FCustomHintText;
    std::vector<THook> FHooks;
};

} // namespace Kelm
