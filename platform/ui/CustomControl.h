// Controls that paint themselves, and pictures. Main thread only.
#pragma once

#include "platform/ui/Bitmap.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Control.h"

namespace Kelm {

/// Derive from it and override Paint and the mouse and key routines. It takes the focus after SetTabStop(true).
class TCustomControl : public TWinControl
{
public:
    KELM_PUBLISHED
    explicit TCustomControl(TComponent* AOwner = nullptr);

    /// The size it asks of a layout.
    void SetPreferredSize(TSize ASize);
    bool Border() const;
    void SetBorder(bool AValue);

    /// The extent of the content. Scroll bars appear where it exceeds the client area, and the wheel moves them.
    /// Painting and mouse positions stay in client coordinates: subtract ScrollPos yourself.
    void SetScrollSize(TSize ASize);
    TPoint ScrollPos() const;
    /// Kept within the content.
    void ScrollTo(TPoint APos);
    /// The pixels that an arrow of the scroll bar moves.
    void SetScrollStep(int APixels);
    /// For content whose height depends on the width: the vertical bar stays, greyed while everything fits.
    void KeepVerticalScrollBar();

protected:
    /// The background is filled already, and the canvas has the control's font.
    virtual void Paint(TCanvas& ACanvas);
    virtual void Scrolled() {}

private:
    friend class TCustomWidget;
};

/// A custom control without a class of its own.
class TPaintBox : public TCustomControl
{
public:
    KELM_PUBLISHED
    using TCustomControl::TCustomControl;
    std::function<void(TCanvas&)> OnPaint;
    bool InTabOrder() const override { return false; }

protected:
    void Paint(TCanvas& ACanvas) override;
};

/// Shows a picture centred, shrunk to fit when it must be.
class TImage : public TCustomControl
{
public:
    KELM_PUBLISHED
    explicit TImage(TComponent* AOwner = nullptr);
    bool InTabOrder() const override { return false; }
    const TBitmap& Picture() const { return FPicture; }
    void SetPicture(const TBitmap& APicture);

protected:
    void Paint(TCanvas& ACanvas) override;

private:
    TBitmap FPicture;
};

} // namespace Kelm
