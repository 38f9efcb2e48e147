#include "workbench/designer/NewComponentPlace.h"

#include "platform/ui/Bars.h"
#include "platform/ui/Control.h"
#include "platform/ui/Fmx.h"
#include "workbench/designer/DesignGrid.h"

#include <optional>

namespace Kelm::Workbench {
namespace {

/// What a new control takes when no size is asked for: its class's, else its widget's own.
/// A button put on a tool bar takes the bar's button size, any other control the size of its class.
TSize NewControlSize(const TControl& AControl)
{
    if (const auto* bar = dynamic_cast<const TToolBar*>(AControl.Parent());
        bar && dynamic_cast<const TToolButton*>(&AControl))
        return {bar->ButtonWidth, bar->ButtonHeight};
    return AControl.ClassInfo().DefaultSize.value_or(AControl.BoundsRect().Size());
}

/// The room that a container gives the components in it. A data module, which has no size here, is the size that a
/// new one has.
TSize RoomOf(const TComponent& AContainer)
{
    if (const auto* control = dynamic_cast<const TControl*>(&AContainer))
        return control->ClientRect().Size();
    if (const auto* form = dynamic_cast<const Fmx::TForm*>(&AContainer))
        return {form->ClientWidth, form->ClientHeight};
    if (const auto* fmx = dynamic_cast<const Fmx::TControl*>(&AContainer))
        return fmx->BoundsRect().Size();
    return {640, 480};
}

/// What an icon takes with its name below it, which may be as wide as three icons.
constexpr TSize IconFootprint{3 * DesignIconSize, DesignIconSize + 16};

TRect IconFootprintAt(TPoint AIcon)
{
    return TRect::At({AIcon.X - DesignIconSize, AIcon.Y}, IconFootprint);
}

/// The controls that a container holds in the form: the Design tab's glass, which lies over the form, is none of them.
void AddControlsOf(const TComponent& AContainer, const TComponent& AExcept, std::vector<TRect>& APlaces)
{
    if (const auto* control = dynamic_cast<const TWinControl*>(&AContainer)) {
        for (const auto* other : control->Controls())
            if (other != &AExcept && other->ComponentState().Has(csDesigning))
                APlaces.push_back(other->BoundsRect());
    } else if (const auto* fmx = dynamic_cast<const Fmx::TFmxObject*>(&AContainer)) {
        for (const auto* other : fmx->Children())
            if (const auto* sibling = dynamic_cast<const Fmx::TControl*>(other); sibling && other != &AExcept)
                APlaces.push_back(sibling->BoundsRect());
    }
}

/// The band at the top of a group box that its caption takes and its frame runs through.
constexpr int GroupCaptionHeight = 16;

/// What lies beside a new component in its container: the controls there, a group box's caption, and on the form
/// itself the icons too.
std::vector<TRect> PlacesBeside(const TComponent& AComponent, const TComponent& AContainer, const TComponent& ARoot)
{
    std::vector<TRect> places;
    AddControlsOf(AContainer, AComponent, places);
    if (AContainer.InheritsFrom("TGroupBox") || AContainer.InheritsFrom("TRadioGroup"))
        places.push_back({0, 0, RoomOf(AContainer).Width, GroupCaptionHeight});
    if (&AContainer == &ARoot)
        for (const auto* other : ARoot.Components())
            if (other != &AComponent && !other->HasParent())
                places.push_back(IconFootprintAt({other->DesignLeft(), other->DesignTop()}));
    return places;
}

/// A new button of a tool bar goes after the last one there, at the top.
std::optional<TPoint> PlaceOnToolBar(const TControl& AControl)
{
    const auto* bar = dynamic_cast<const TToolBar*>(AControl.Parent());
    if (!bar)
        return std::nullopt;
    TPoint place{0, 0};
    for (const auto* other : bar->Controls())
        if (other != &AControl)
            place.X = std::max(place.X, other->BoundsRect().Right);
    return place;
}

} // namespace

void PlaceNew(TComponent& AMade, const TComponent& ARoot, TPoint AAsked, TSize ASize)
{
    const bool unaimed = AAsked == TPoint{} && ASize == TSize{};
    const auto sized = [&](TSize AOwn) {
        return TSize{ASize.Width > 0 ? ASize.Width : AOwn.Width, ASize.Height > 0 ? ASize.Height : AOwn.Height};
    };
    const auto place = [&](const TComponent* AContainer, TSize AOwnSize) {
        const auto& container = AContainer ? *AContainer : ARoot;
        return unaimed ? DefaultPlace(RoomOf(container), AOwnSize, PlacesBeside(AMade, container, ARoot))
                       : TPoint{SnapToGrid(AAsked.X), SnapToGrid(AAsked.Y)};
    };
    if (auto* control = dynamic_cast<TControl*>(&AMade)) {
        const auto size = sized(NewControlSize(*control));
        const auto onBar = unaimed ? PlaceOnToolBar(*control) : std::nullopt;
        const auto corner = onBar ? *onBar : place(control->Parent(), size);
        control->SetBounds(corner.X, corner.Y, size.Width, size.Height);
    } else if (auto* fmx = dynamic_cast<Fmx::TControl*>(&AMade)) {
        const auto size = sized(fmx->BoundsRect().Size());
        fmx->SetBounds(TRect::At(place(fmx->Parent(), size), size));
    } else if (!AMade.HasParent()) {
        // An icon keeps its place off the grid; it lies in the middle of its footprint's top.
        const auto corner = unaimed ? DefaultPlace(RoomOf(ARoot), IconFootprint, PlacesBeside(AMade, ARoot, ARoot)) +
                                          TPoint{DesignIconSize, 0}
                                    : AAsked;
        AMade.SetDesignLeft(corner.X);
        AMade.SetDesignTop(corner.Y);
    }
}

} // namespace Kelm::Workbench
