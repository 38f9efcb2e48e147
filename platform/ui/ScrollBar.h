// A scroll bar of its own, apart from any view. Main thread only.
#pragma once

#include "platform/ui/Control.h"

namespace Kelm {

enum TScrollBarKind { sbHorizontal, sbVertical };
enum TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll };
TTypeInfo TypeInfoOf(TScrollBarKind);

/// OnChange fires whenever the position changes, from code too.
class TScrollBar : public TWinControl
{
public:
    KELM_PUBLISHED
    explicit TScrollBar(TComponent* AOwner = nullptr);

    TScrollBarKind Kind() const;
    void SetKind(TScrollBarKind AValue);
    int Min() const;
    void SetMin(int AValue);
    int Max() const;
    void SetMax(int AValue);
    int Position() const;
    void SetPosition(int AValue);
    int SmallChange() const;
    void SetSmallChange(int AValue);
    int LargeChange() const;
    void SetLargeChange(int AValue);
    /// The part of the range that a view shows; 0 for a thumb of the style's own size.
    int PageSize = 0;

    TNotifyEvent OnChange;
    std::function<void(TScrollCode AScrollCode, int& AScrollPos)> OnScroll;
};

} // namespace Kelm
