// A few classes of the other class library (class group cgFmx): a form, a button, a label, an edit and a layout.
// They are components without a window of their own: an FMX form exists here to be designed and stored, and the
// designer draws its controls plainly with Paint. Their C++ names are those of the VCL classes, in namespace Fmx, so
// that ClassName gives "TButton". Main thread only.
#pragma once

#include "platform/runtime/Geometry.h"
#include "platform/ui/core/Component.h"
#include "platform/ui/core/UnknownClasses.h"

#include <vector>

namespace Kelm {
class TCanvas;
}

namespace Kelm::Fmx {

/// The base of everything that the FMX library nests: a child belongs to a parent object, apart from its owner.
class TFmxObject : public TComponent
{
public:
    KELM_PUBLISHED
    explicit TFmxObject(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
    ~TFmxObject() override;

    TFmxObject* Parent() const { return FParent; }
    void SetParent(TFmxObject* AParent);
    const std::vector<TFmxObject*>& Children() const { return FChildren; }

    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override { return FParent; }
    /// Takes another FMX object or null.
    void SetParentComponent(TComponent* AParent) override;
    void GetChildren(const std::function<void(TComponent&)>& AProc, const TComponent& ARoot) const override;

private:
    TFmxObject* FParent = nullptr;
    std::vector<TFmxObject*> FChildren;
};

class TPosition : public TPersistent
{
public:
    KELM_PUBLISHED
    double X = 0;
    double Y = 0;
};

class TControlSize : public TPersistent
{
public:
    KELM_PUBLISHED
    double Width = 0;
    double Height = 0;
};

class TControl : public TFmxObject
{
public:
    KELM_PUBLISHED
    explicit TControl(TComponent* AOwner = nullptr);

    TPosition& Position() { return FPosition; }
    TControlSize& Size() { return FSize; }
    /// In the parent's coordinates, rounded to pixels.
    TRect BoundsRect() const;
    void SetBounds(const TRect& ARect);
    /// Relative to the form, through all parents.
    TRect FormRect() const;
    bool Visible = true;
    bool Enabled = true;
    int TabOrder = 0;
    TNotifyEvent OnClick;

    /// Draws the control at ARect, in the canvas's coordinates.
    virtual void Paint(TCanvas& ACanvas, const TRect& ARect) const;

private:
    TPosition FPosition;
    TControlSize FSize;
};

class TTextControl : public TControl
{
public:
    KELM_PUBLISHED
    using TControl::TControl;
    std::string Text;
};

class TButton : public TTextControl
{
public:
    KELM_PUBLISHED
    explicit TButton(TComponent* AOwner = nullptr);
    void Paint(TCanvas& ACanvas, const TRect& ARect) const override;
};

class TLabel : public TTextControl
{
public:
    KELM_PUBLISHED
    explicit TLabel(TComponent* AOwner = nullptr);
    void Paint(TCanvas& ACanvas, const TRect& ARect) const override;
};

class TEdit : public TControl
{
public:
    KELM_PUBLISHED
    explicit TEdit(TComponent* AOwner = nullptr);
    std::string Text;
    TNotifyEvent OnChange;
    void Paint(TCanvas& ACanvas, const TRect& ARect) const override;
};

/// Holds other controls and draws nothing but, in the designer, its outline.
class TLayout : public TControl
{
public:
    KELM_PUBLISHED
    explicit TLayout(TComponent* AOwner = nullptr);
    void Paint(TCanvas& ACanvas, const TRect& ARect) const override;
};

class TForm : public TFmxObject
{
public:
    KELM_PUBLISHED
    using TFmxObject::TFmxObject;
    bool HasParent() const override { return false; }
    std::string Caption;
    int ClientWidth = 640;
    int ClientHeight = 480;
    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
};

/// The placeholder of a control whose class is not installed here, drawn as the VCL's is (UnknownControl.h).
class TUnknownControl : public TControl, public TUnknownClassPart
{
public:
    KELM_PUBLISHED
    using TControl::TControl;
    void Paint(TCanvas& ACanvas, const TRect& ARect) const override;
};

/// Enters these classes into the class registry under their FMX units, and names the placeholder of the controls
/// whose class is not installed; RegisterStandardClasses calls it.
void RegisterClasses();

} // namespace Kelm::Fmx
