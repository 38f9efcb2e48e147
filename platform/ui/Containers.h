// Controls that hold others. Main thread only.
#pragma once

#include "platform/ui/Control.h"

namespace Kelm {

/// A plain surface. Its caption, if any, is drawn in the middle.
class TPanel : public TWinControl
{
public:
    KELM_PUBLISHED
    bool AcceptsControls() const override { return true; }
    explicit TPanel(TComponent* AOwner = nullptr);
    bool Border() const;
    void SetBorder(bool AValue);
};

class TGroupBox : public TWinControl
{
public:
    KELM_PUBLISHED
    bool AcceptsControls() const override { return true; }
    explicit TGroupBox(TComponent* AOwner = nullptr);
    void SetText(const std::string& AText) override;
    /// Inside the frame and below the caption, where stored forms put what is aligned in the box.
    TRect AlignRect() const override;
};

/// Scrolls when its layout needs more room than it has.
class TScrollBox : public TWinControl
{
public:
    KELM_PUBLISHED
    bool AcceptsControls() const override { return true; }
    explicit TScrollBox(TComponent* AOwner = nullptr);
    TPoint ScrollPos() const;
    /// Kept within the content.
    void ScrollTo(TPoint APos);
};

/// Shows its children side by side, or one above the other, with a bar between them that the user can drag.
class TSplitter : public TWinControl
{
public:
    KELM_PUBLISHED
    explicit TSplitter(TComponent* AOwner = nullptr);

    bool Vertical() const;
    void SetVertical(bool AValue);
    /// AWeight is the pane's share of spare room.
    void AddPane(TControl& APane, int AWeight = 1);
    std::vector<int> Sizes() const;
    void SetSizes(const std::vector<int>& ASizes);

    TNotifyEvent OnMoved;

protected:
    void InsertControl(TControl& AChild) override;
};

} // namespace Kelm
