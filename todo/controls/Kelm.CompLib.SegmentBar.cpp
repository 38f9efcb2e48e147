#include "todo/controls/Kelm.CompLib.SegmentBar.h"

#include "common/hints/Kelm.CompLib.MdHint.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/FormatFloat.h"
#include "platform/runtime/Text.h"
#include "platform/ui/core/ClassBuilder.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

namespace Kelm {
namespace {

constexpr TColor Palette[] = {HtmlColor(0x4C7BD0), HtmlColor(0x4FAF6B), HtmlColor(0xE0A93A), HtmlColor(0xC9564E),
                              HtmlColor(0x8E6BC1), HtmlColor(0x3FAFC0), HtmlColor(0xD07BA8), HtmlColor(0x7F8C8D)};

/// A caption is drawn only with this much room beside it in its segment.
constexpr int CaptionMargin = 4;

bool TakesRoom(const TKelmSegmentItem& ASegment)
{
    return ASegment.Visible() && ASegment.Value() > 0;
}

/// Rounds the running end and not each size, so that rounding errors do not add up.
std::vector<int> ProportionalSizes(const std::vector<double>& AValues, double ATotal, int ALength)
{
    constexpr double Precision = 10000;
    std::vector<int> sizes;
    double sum = 0;
    int start = 0;
    for (const double value : AValues) {
        sum = std::nearbyint(sum + value * Precision);
        const double end = std::clamp<double>(std::nearbyint(ALength * (sum / ATotal) / Precision), start, ALength);
        sizes.push_back(static_cast<int>(end) - start);
        start = static_cast<int>(end);
    }
    return sizes;
}

/// What the small segments gain is taken from the largest of those that have more than their own minimum.
void RaiseToMinimum(std::vector<int>& ASizes, const std::vector<int>& AMinimums)
{
    int owed = 0;
    for (size_t i = 0; i < ASizes.size(); ++i) {
        owed += std::max(0, AMinimums[i] - ASizes[i]);
        ASizes[i] = std::max(ASizes[i], AMinimums[i]);
    }
    for (; owed > 0; --owed) {
        int* largest = nullptr;
        for (size_t i = 0; i < ASizes.size(); ++i)
            if (ASizes[i] > AMinimums[i] && (!largest || ASizes[i] > *largest))
                largest = &ASizes[i];
        if (!largest)
            break;
        --*largest;
    }
}

/// Each segment is at least as long as its caption needs, so that a small count still says what it counts. Where
/// the bar is too short for all captions, the longest ones give way first and keep only the common minimum.
std::vector<int> CaptionMinimums(const std::vector<int>& ACaptionLengths, int AMinimum, int ARoom)
{
    std::vector<int> minimums;
    for (const int length : ACaptionLengths)
        minimums.push_back(std::max(AMinimum, length));
    std::vector<size_t> longestFirst(minimums.size());
    std::iota(longestFirst.begin(), longestFirst.end(), size_t(0));
    std::ranges::stable_sort(longestFirst, std::greater(), [&](size_t i) { return ACaptionLengths[i]; });
    int sum = std::reduce(minimums.begin(), minimums.end());
    for (const size_t i : longestFirst) {
        if (sum <= ARoom)
            break;
        sum -= minimums[i] - AMinimum;
        minimums[i] = AMinimum;
    }
    return minimums;
}

TColor Lightened(TColor AColor)
{
    const auto lighten = [](int part) { return std::min(part + 28, 255); };
    return Rgb(lighten(RedOf(AColor)), lighten(GreenOf(AColor)), lighten(BlueOf(AColor)));
}

template <class T>
void PublishOption(TClassBuilder<TKelmSegmentBar, TCustomControl>& AClass, const char* AName,
                   T TKelmSegmentBarOptions::*AOption)
{
    AClass.Property(
        AName, [AOption](TKelmSegmentBar& bar) { return bar.Options().*AOption; },
        [AOption](TKelmSegmentBar& bar, const T& value) {
            auto options = bar.Options();
            options.*AOption = value;
            bar.SetOptions(std::move(options));
        },
        TKelmSegmentBarOptions().*AOption);
}

} // namespace

TTypeInfo TypeInfoOf(TKelmBarOrientation)
{
    return TTypeInfo::Ordinals(tkEnumeration, "TKelmBarOrientation", {"boHorizontal", "boVertical"});
}

TTypeInfo TypeInfoOf(TKelmSegmentCaption)
{
    return TTypeInfo::Ordinals(tkEnumeration, "TKelmSegmentCaption",
                               {"scNone", "scCaption", "scValue", "scPercent", "scCaptionValue", "scCaptionPercent"});
}

const TClassInfo& TKelmSegmentItem::StaticClass()
{
    using T = TKelmSegmentItem;
    static const TClassInfo info = TClassBuilder<T, TCollectionItem>("TKelmSegmentItem")
                                       .Property("Caption", &T::Caption, &T::SetCaption)
                                       .Property("Color", &T::Color, &T::SetColor)
                                       .Field("Hint", &T::Hint)
                                       .Property("Value", &T::Value, &T::SetValue)
                                       .Property("Visible", &T::Visible, &T::SetVisible, true)
                                       .Field("Tag", &T::Tag, 0);
    return info;
}

double TKelmSegmentItem::Percent() const
{
    const double total = FBar->TotalValue();
    return total > 0 ? FValue / total * 100 : 0;
}

TRect TKelmSegmentItem::SegmentRect() const
{
    return FBar->SegmentRects()[Index()];
}

std::string TKelmSegmentItem::GetDisplayName() const
{
    return FCaption.empty() ? Format("Segment %d (%g)", Index(), FValue) : Format("%s (%g)", FCaption, FValue);
}

TKelmSegmentItem& TKelmSegmentItems::AddSegment(const std::string& ACaption, double AValue, TColor AColor,
                                                const std::string& AHint)
{
    auto& segment = Add();
    segment.SetCaption(ACaption);
    segment.SetValue(AValue);
    segment.Hint = AHint;
    if (AColor != clNone)
        segment.SetColor(AColor);
    return segment;
}

double TKelmSegmentItems::Sum() const
{
    double sum = 0;
    for (int i = 0; i < Count(); ++i)
        if (TakesRoom((*this)[i]))
            sum += (*this)[i].Value();
    return sum;
}

std::unique_ptr<TCollectionItem> TKelmSegmentItems::CreateItem() const
{
    auto segment = std::make_unique<TKelmSegmentItem>();
    segment->FBar = &FBar;
    segment->FColor = Palette[Count() % std::ssize(Palette)];
    return segment;
}

const TClassInfo& TKelmSegmentBar::StaticClass()
{
    static const TClassInfo info = []() -> TClassInfo {
        using T = TKelmSegmentBarOptions;
        TClassBuilder<TKelmSegmentBar, TCustomControl> bar("TKelmSegmentBar");
        PublishOption(bar, "Orientation", &T::Orientation);
        PublishOption(bar, "CaptionMode", &T::CaptionMode);
        PublishOption(bar, "BorderColor", &T::BorderColor);
        PublishOption(bar, "BorderWidth", &T::BorderWidth);
        PublishOption(bar, "EmptyColor", &T::EmptyColor);
        PublishOption(bar, "Spacing", &T::Spacing);
        PublishOption(bar, "CornerRadius", &T::CornerRadius);
        PublishOption(bar, "MinSegmentSize", &T::MinSegmentSize);
        PublishOption(bar, "Total", &T::Total);
        PublishOption(bar, "Reversed", &T::Reversed);
        PublishOption(bar, "HoverHighlight", &T::HoverHighlight);
        PublishOption(bar, "AutoTextColor", &T::AutoTextColor);
        PublishOption(bar, "ValueFormat", &T::ValueFormat);
        PublishOption(bar, "PercentFormat", &T::PercentFormat);
        return bar.Part("Segments", &TKelmSegmentBar::Segments)
            .Event("OnSegmentClick", &TKelmSegmentBar::OnSegmentClick, "TKelmSegmentEvent")
            .Event("OnSegmentDblClick", &TKelmSegmentBar::OnSegmentDblClick, "TKelmSegmentEvent")
            .Event("OnSegmentHover", &TKelmSegmentBar::OnSegmentHover, "TKelmSegmentEvent");
    }();
    return info;
}

TKelmSegmentBar::TKelmSegmentBar(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetPreferredSize({320, 24});
    SetColor(clWindow);
    FHooks.push_back(FSegments.Changed.Connect([this] { UpdateLayout(); }));
    FHooks.push_back(HintRequested.Connect([this](THintInfo& hint) { FillStandardHint(hint); }));
}

void TKelmSegmentBar::SetOptions(TKelmSegmentBarOptions AOptions)
{
    for (int* size : {&AOptions.BorderWidth, &AOptions.Spacing, &AOptions.CornerRadius, &AOptions.MinSegmentSize})
        *size = std::max(0, *size);
    AOptions.Total = std::max(0.0, AOptions.Total);
    FOptions = std::move(AOptions);
    UpdateLayout();
}

double TKelmSegmentBar::TotalValue() const
{
    return FOptions.Total > 0 ? FOptions.Total : FSegments.Sum();
}

void TKelmSegmentBar::UpdateLayout()
{
    FLaidOutFor.reset();
    Invalidate();
}

int TKelmSegmentBar::IndexAtPos(TPoint APos) const
{
    const auto& rects = SegmentRects();
    const auto found = std::ranges::find_if(rects, [&](const TRect& rect) { return rect.Contains(APos); });
    return found == rects.end() ? -1 : static_cast<int>(found - rects.begin());
}

TKelmSegmentItem* TKelmSegmentBar::SegmentAt(int AIndex) const
{
    return AIndex >= 0 && AIndex < FSegments.Count() ? &FSegments[AIndex] : nullptr;
}

const std::vector<TRect>& TKelmSegmentBar::SegmentRects() const
{
    if (const auto size = ClientRect().Size(); FLaidOutFor != size) {
        FRects = CalculateLayout();
        FLaidOutFor = size;
    }
    return FRects;
}

std::vector<TRect> TKelmSegmentBar::CalculateLayout() const
{
    std::vector<TRect> rects(FSegments.Count());
    std::vector<int> shown;
    std::vector<double> values;
    for (int i = 0; i < FSegments.Count(); ++i) {
        if (TakesRoom(FSegments[i])) {
            shown.push_back(i);
            values.push_back(FSegments[i].Value());
        }
    }
    const auto inner = ClientRect().Inflated(-FOptions.BorderWidth, -FOptions.BorderWidth);
    const bool horizontal = FOptions.Orientation == boHorizontal;
    const int count = static_cast<int>(shown.size());
    const int length = horizontal ? inner.Width() : inner.Height();
    const int room = length - FOptions.Spacing * (count - 1);
    if (count == 0 || inner.IsEmpty() || room <= 0)
        return rects;

    auto sizes = ProportionalSizes(values, TotalValue(), room);
    const int minimum = std::min(FOptions.MinSegmentSize, room / count);
    RaiseToMinimum(sizes, CaptionMinimums(CaptionLengths(shown), minimum, room));
    for (int i = 0, position = 0; i < count; position += sizes[i++] + FOptions.Spacing) {
        const int start = FOptions.Reversed ? length - position - sizes[i] : position;
        rects[shown[i]] = horizontal ? TRect::At({inner.Left + start, inner.Top}, {sizes[i], inner.Height()})
                                     : TRect::At({inner.Left, inner.Top + start}, {inner.Width(), sizes[i]});
    }
    return rects;
}

std::vector<int> TKelmSegmentBar::CaptionLengths(const std::vector<int>& AShown) const
{
    TCanvas measure;
    measure.Font = Font();
    std::vector<int> lengths;
    for (const int index : AShown) {
        const auto text = CaptionText(FSegments[index]);
        const bool horizontal = FOptions.Orientation == boHorizontal;
        lengths.push_back(text.empty() ? 0
                          : horizontal ? measure.TextWidth(text) + CaptionMargin
                                       : measure.TextHeight());
    }
    return lengths;
}

std::string TKelmSegmentBar::CaptionText(const TKelmSegmentItem& ASegment) const
{
    const auto mode = FOptions.CaptionMode;
    std::string text =
        mode == scCaption || mode == scCaptionValue || mode == scCaptionPercent ? ASegment.Caption() : "";
    if (mode == scValue || mode == scCaptionValue)
        text += " " + FormatFloat(FOptions.ValueFormat, ASegment.Value());
    else if (mode == scPercent || mode == scCaptionPercent)
        text += " " + FormatFloat(FOptions.PercentFormat, ASegment.Percent()) + "%";
    return Trim(text);
}

void TKelmSegmentBar::Paint(TCanvas& ACanvas)
{
    const auto outline = [&](const TRectF& rect) { return TGraphicsPath().AddRoundRect(rect, FOptions.CornerRadius); };
    const auto client = TRectF::Of(ClientRect());
    {
        const TCanvasState state(ACanvas);
        ACanvas.Clip(outline(client));
        ACanvas.FillRect(ClientRect(), FOptions.EmptyColor);
        const auto& rects = SegmentRects();
        for (int i = 0; i < std::ssize(rects); ++i)
            if (!rects[i].IsEmpty())
                PaintSegment(ACanvas, i, rects[i]);
    }
    if (FOptions.BorderWidth > 0 && FOptions.BorderColor != clNone) {
        const double inset = FOptions.BorderWidth / 2.0;
        ACanvas.StrokePath(outline({inset, inset, client.Right - inset, client.Bottom - inset}), FOptions.BorderColor,
                           FOptions.BorderWidth);
    }
}

void TKelmSegmentBar::PaintSegment(TCanvas& ACanvas, int AIndex, const TRect& ARect) const
{
    const auto& segment = FSegments[AIndex];
    const bool hot = FOptions.HoverHighlight && AIndex == FHotIndex && Enabled();
    const auto color = hot ? Lightened(segment.Color()) : segment.Color();
    ACanvas.FillRect(ARect, color);

    const auto text = CaptionText(segment);
    if (ACanvas.TextWidth(text) > ARect.Width() - CaptionMargin || ACanvas.TextHeight() > ARect.Height())
        return;
    if (FOptions.AutoTextColor)
        ACanvas.Font.Color = TextColorOn(color);
    ACanvas.TextRect(ARect, text, {taCenter, tlCenter});
}

void TKelmSegmentBar::MouseDown(TMouseEvent& AEvent)
{
    FDownIndex = IndexAtPos(AEvent.Pos);
    TCustomControl::MouseDown(AEvent);
}

void TKelmSegmentBar::MouseMove(TMouseEvent& AEvent)
{
    SetHotIndex(IndexAtPos(AEvent.Pos));
    TCustomControl::MouseMove(AEvent);
}

void TKelmSegmentBar::MouseUp(TMouseEvent& AEvent)
{
    const int pressed = std::exchange(FDownIndex, -1);
    if (AEvent.Button == mbLeft && pressed >= 0 && pressed == IndexAtPos(AEvent.Pos))
        Fire(OnSegmentClick, SegmentAt(pressed));
    TCustomControl::MouseUp(AEvent);
}

void TKelmSegmentBar::MouseLeave()
{
    FDownIndex = -1;
    SetHotIndex(-1);
    TCustomControl::MouseLeave();
}

void TKelmSegmentBar::DblClick()
{
    if (auto* segment = SegmentAt(FHotIndex))
        Fire(OnSegmentDblClick, segment);
    TCustomControl::DblClick();
}

void TKelmSegmentBar::SetHotIndex(int AIndex)
{
    if (std::exchange(FHotIndex, AIndex) == AIndex)
        return;
    Invalidate();
    UpdateMarkdownHint();
    Fire(OnSegmentHover, SegmentAt(AIndex));
}

// The shared markdown hint knows of controls only, and switches their standard hints off.
void TKelmSegmentBar::UpdateMarkdownHint()
{
    if (!UsesMdHint(*this) || Designing())
        return;
    const auto* segment = SegmentAt(FHotIndex);
    const auto text = !segment ? "" : segment->Hint.empty() ? Hint() : segment->Hint;
    if (std::exchange(FCustomHintText, text) == text)
        return;
    const auto rect = segment ? segment->SegmentRect() : TRect();
    ShowMdHintAt(*this, text, TRect::At(ClientToScreen(rect.TopLeft()), rect.Size()));
}

void TKelmSegmentBar::FillStandardHint(THintInfo& AHint) const
{
    const auto* segment = SegmentAtPos(AHint.CursorPos);
    if (!segment || UsesMdHint(*this))
        return;
    if (!segment->Hint.empty())
        AHint.Text = segment->Hint;
    AHint.CursorRect = segment->SegmentRect();
}

} // namespace Kelm
