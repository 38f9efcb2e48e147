// The class library's buttons that show a glyph beside their caption: a push button of a kind, and a flat button
// without focus for tool strips that forms lay out themselves. Main thread only.
#pragma once

#include "platform/ui/Buttons.h"

namespace Kelm {

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
TTypeInfo TypeInfoOf(TButtonLayout);

/// Buttons of one GroupIndex other than 0 are down one at a time; AllowAllUp lets the last one come up again.
class TSpeedButton : public TControl
{
public:
    KELM_PUBLISHED
    explicit TSpeedButton(TComponent* AOwner = nullptr);
    void SetText(const std::string& AText) override;
    void Click() override;

    bool Down() const { return FDown; }
    void SetDown(bool AValue);
    bool Flat() const { return FFlat; }
    void SetFlat(bool AValue);

    bool AllowAllUp = false;
    int GroupIndex = 0;
    TButtonLayout Layout = blGlyphLeft;
    /// -1 centres the glyph and the caption.
    int Margin = -1;
    int NumGlyphs = 1;
    int Spacing = 4;
    bool Transparent = true;

private:
    void ReleaseOthersOfGroup();

    bool FDown = false;
    bool FFlat = false;
};

enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };
TTypeInfo TypeInfoOf(TBitBtnKind);

class TBitBtn : public TButton
{
public:
    KELM_PUBLISHED
    using TButton::TButton;

    /// What a kind brings: its caption in the application's language, modal result and keys.
    struct TLook
    {
        std::string Caption;
        TModalResult Result;
        bool Default;
        bool Cancel;
    };
    static TLook LookOf(TBitBtnKind AKind);

    /// A kind other than bkCustom brings its look; while a stored form is read, its caption only where the form
    /// gives none. A stored form holds only what differs from the kind's look.
    TBitBtnKind Kind() const { return FKind; }
    void SetKind(TBitBtnKind AValue);

    TButtonLayout Layout = blGlyphLeft;
    int Margin = -1;
    int NumGlyphs = 1;
    int Spacing = 4;

private:
    TBitBtnKind FKind = bkCustom;
};

} // namespace Kelm
