/*
 * Describes a small set of form and control classes for the class registry and gives them parent
 * links, pixel geometry and plain drawing. Each StaticClass builds one description that names its
 * base class and the members to publish. SetParent keeps a child's parent pointer and the parent's
 * child list in step, apart from ownership, and GetChildren walks that list. BoundsRect rounds the
 * stored fractional position and size to pixels, FormRect adds the offsets of the parents, and
 * Paint draws into whatever rectangle it is handed.
 */
#include "platform/ui/Fmx.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/UnknownControl.h"
#include "platform/ui/core/ClassBuilder.h"

#include <cmath>
#include <fmt/format.h>

namespace Kelm::Fmx {

const TClassInfo& TFmxObject::StaticClass()
{
    // Built on the first call and kept until the program ends, so the pointers that
    // RegisterClasses takes stay valid.
    static const TClassInfo info = TClassBuilder<TFmxObject, TComponent>("TFmxObject").InUnit("FMX.Types");
    return info;
}

const TClassInfo& TPosition::StaticClass()
{
    // The values given for X and Y equal the members' initial values in the class.
    static const TClassInfo info = TClassBuilder<TPosition, TPersistent>("TPosition")
                                       .InUnit("FMX.Types")
                                       .Field("X", &TPosition::X, 0.0)
                                       .Field("Y", &TPosition::Y, 0.0);
    return info;
}

const TClassInfo& TControlSize::StaticClass()
{
    // No value is given here, as the starting size differs by class: a button is 80 wide, a label
    // 120.
    static const TClassInfo info = TClassBuilder<TControlSize, TPersistent>("TControlSize")
                                       .InUnit("FMX.Controls")
                                       .Field("Width", &TControlSize::Width)
                                       .Field("Height", &TControlSize::Height);
    return info;
}

const TClassInfo& TControl::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TControl, TFmxObject>("TControl")
                                       .InUnit("FMX.Controls")
                                       .Part("Position", &TControl::Position)
                                       .Part("Size", &TControl::Size)
                                       .Field("Visible", &TControl::Visible, true)
                                       .Field("Enabled", &TControl::Enabled, true)
                                       .Field("TabOrder", &TControl::TabOrder)
                                       .Event("OnClick", &TControl::OnClick);
    return info;
}

const TClassInfo& TTextControl::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TTextControl, TControl>("TTextControl")
                                       .InUnit("FMX.Controls")
                                       .Field("Text", &TTextControl::Text, "");
    return info;
}

const TClassInfo& TButton::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TButton, TTextControl>("TButton").InUnit("FMX.StdCtrls");
    return info;
}

const TClassInfo& TLabel::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TLabel, TTextControl>("TLabel").InUnit("FMX.StdCtrls");
    return info;
}

const TClassInfo& TEdit::StaticClass()
{
    // Derives from TControl and not from TTextControl, so it publishes a Text of its own.
    static const TClassInfo info = TClassBuilder<TEdit, TControl>("TEdit")
                                       .InUnit("FMX.Edit")
                                       .Field("Text", &TEdit::Text, "")
                                       .Event("OnChange", &TEdit::OnChange);
    return info;
}

const TClassInfo& TLayout::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TLayout, TControl>("TLayout").InUnit("FMX.Layouts");
    return info;
}

const TClassInfo& TForm::StaticClass()
{
    // A form is no TControl: it has no Position or Size and stores its client size as whole
    // numbers instead.
    static const TClassInfo info = TClassBuilder<TForm, TFmxObject>("TForm")
                                       .InUnit("FMX.Forms")
                                       .Field("Caption", &TForm::Caption, "")
                                       .Field("ClientHeight", &TForm::ClientHeight)
                                       .Field("ClientWidth", &TForm::ClientWidth)
                                       .Event("OnCreate", &TForm::OnCreate)
                                       .Event("OnShow", &TForm::OnShow);
    return info;
}

TFmxObject::~TFmxObject()
{
    // Children outlive their parent and only lose the link. The pointer is cleared directly
    // because SetParent would erase from FChildren while this loop walks it.
    for (auto* child : FChildren)
        child->FParent = nullptr;
    SetParent(nullptr);
}

void TFmxObject::SetParent(TFmxObject* AParent)
{
    // The walk starts at AParent itself, so both the object and its descendants are refused. It
    // throws before anything is changed, which leaves the old parent in place.
    for (auto* parent = AParent; parent; parent = parent->FParent)
        if (parent == this)
            throw EComponentError(fmt::format("{} cannot be placed inside itself", Name()));
    // Setting the same parent again moves the object to the end of the child list.
    if (FParent)
        std::erase(FParent->FChildren, this);
    FParent = AParent;
    if (FParent)
        FParent->FChildren.push_back(this);
}

void TFmxObject::SetParentComponent(TComponent* AParent)
{
    SetParent(ParentOfClass<TFmxObject>(AParent));
}

// As a VCL form, an FMX form stores its controls before what it owns without a parent.
void TFmxObject::GetChildren(const std::function<void(TComponent&)>& AProc, const TComponent& ARoot) const
{
    // Walks a copy, so that AProc may give a child another parent without upsetting the loop.
    for (auto* child : std::vector(FChildren))
        AProc(*child);
    TComponent::GetChildren(AProc, ARoot);
}

TControl::TControl(TComponent* AOwner) : TFmxObject(AOwner)
{
    // The common starting size; derived constructors run later and replace what differs.
    FSize.Width = 100;
    FSize.Height = 22;
}

TRect TControl::BoundsRect() const
{
    // Position and size are rounded separately, halves away from zero, so the pixel width does not
    // depend on the position. X 10.5 with Width 20.5 gives left 11 and right 11 + 21 = 32.
    const int left = static_cast<int>(std::lround(FPosition.X));
    const int top = static_cast<int>(std::lround(FPosition.Y));
    return {left, top, left + static_cast<int>(std::lround(FSize.Width)),
            top + static_cast<int>(std::lround(FSize.Height))};
}

void TControl::SetBounds(const TRect& ARect)
{
    FPosition.X = ARect.Left;
    FPosition.Y = ARect.Top;
    FSize.Width = ARect.Width();
    FSize.Height = ARect.Height();
}

TRect TControl::FormRect() const
{
    auto rect = BoundsRect();
    // The walk ends at the first parent that is not a TControl, normally the form, whose own place
    // is not added. A button at 10, 5 in a layout at 100, 50 starts at 110, 55.
    for (const auto* parent = dynamic_cast<const TControl*>(Parent()); parent;
         parent = dynamic_cast<const TControl*>(parent->Parent())) {
        const auto origin = parent->BoundsRect();
        rect = {rect.Left + origin.Left, rect.Top + origin.Top, rect.Right + origin.Left, rect.Bottom + origin.Top};
    }
    return rect;
}

void TControl::Paint(TCanvas& ACanvas, const TRect& ARect) const
{
    ACanvas.FrameRect(ARect, clGray);
}

TButton::TButton(TComponent* AOwner) : TTextControl(AOwner)
{
    // Only the width differs; the height stays at the 22 set by TControl.
    Size().Width = 80;
}

void TButton::Paint(TCanvas& ACanvas, const TRect& ARect) const
{
    ACanvas.FillRect(ARect, clBtnFace);
    ACanvas.FrameRect(ARect, clGray);
    ACanvas.TextRect(ARect, Text, {.Alignment = taCenter, .Layout = tlCenter, .Ellipsis = true});
}

TLabel::TLabel(TComponent* AOwner) : TTextControl(AOwner)
{
    Size().Width = 120;
    Size().Height = 17;
}

void TLabel::Paint(TCanvas& ACanvas, const TRect& ARect) const
{
    ACanvas.TextRect(ARect, Text, {.Layout = tlCenter, .Ellipsis = true});
}

TEdit::TEdit(TComponent* AOwner) : TControl(AOwner) {}

void TEdit::Paint(TCanvas& ACanvas, const TRect& ARect) const
{
    ACanvas.FillRect(ARect, clWindow);
    ACanvas.FrameRect(ARect, clGray);
    // Keeps the text 4 pixels clear of the frame at the left and right; the height is left whole
    // for vertical centring.
    const TRect inner{ARect.Left + 4, ARect.Top, ARect.Right - 4, ARect.Bottom};
    ACanvas.TextRect(inner, Text, {.Layout = tlCenter, .Ellipsis = true});
}

TLayout::TLayout(TComponent* AOwner) : TControl(AOwner)
{
    Size().Width = 120;
    Size().Height = 100;
}

void TLayout::Paint(TCanvas& ACanvas, const TRect& ARect) const
{
    if (Designing())
        ACanvas.FrameRect(ARect, clSilver);
}

// What every control has and a designer shows: its place and size, and its place in the tab order.
const TClassInfo& TUnknownControl::StaticClass()
{
    // Names TComponent as the base although the C++ base is TControl, so Visible, Enabled and
    // OnClick are not published for a placeholder.
    static const TClassInfo info = TClassBuilder<TUnknownControl, TComponent>("TUnknownControl")
                                       .Part("Position", &TControl::Position)
                                       .Part("Size", &TControl::Size)
                                       .Field("TabOrder", &TControl::TabOrder);
    return info;
}

void TUnknownControl::Paint(TCanvas& ACanvas, const TRect& ARect) const
{
    PaintPlaceholder(ACanvas, ARect, *this, !Children().empty());
}

void RegisterClasses()
{
    // Only classes that a form can name are entered; the bases TFmxObject, TControl and
    // TTextControl are left out, and the placeholder is set apart for its class group.
    for (const auto* info : {&TButton::StaticClass(), &TLabel::StaticClass(), &TEdit::StaticClass(),
                             &TLayout::StaticClass(), &TForm::StaticClass()})
        RegisterClass(*info);
    SetUnknownControlClass(cgFmx, &TUnknownControl::StaticClass());
}

} // namespace Kelm::Fmx
