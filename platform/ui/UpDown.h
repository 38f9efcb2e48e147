// A pair of arrow buttons that step a number, often beside the field that shows it. Main thread only.
#pragma once

#include "platform/ui/Control.h"

namespace Kelm {

enum TUDAlignButton { udLeft, udRight };
enum TUDOrientation { udHorizontal, udVertical };
enum TUDBtnType { btNext, btPrev };
TTypeInfo TypeInfoOf(TUDAlignButton);
TTypeInfo TypeInfoOf(TUDOrientation);

class TUpDown : public TWinControl
{
public:
    KELM_PUBLISHED
    explicit TUpDown(TComponent* AOwner = nullptr);

    /// The control whose text shows the position; it is not moved or resized here.
    TWinControl* Associate() const { return FAssociate; }
    void SetAssociate(TWinControl* AControl);
    TUDOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TUDOrientation AValue);
    /// A step of a person's: from Min past Max wraps when Wrap is set, else it stops there.
    void Step(TUDBtnType AButton);

    TUDAlignButton AlignButton = udRight;
    bool ArrowKeys = true;
    int Increment = 1;
    int Min = 0;
    int Max = 100;
    int Position = 0;
    bool Thousands = true;
    bool Wrap = false;
    /// May refuse the step.
    std::function<void(bool& AAllowChange)> OnChanging;
    std::function<void(TUDBtnType AButton)> OnClickButton;

private:
    TComponentRef<TWinControl> FAssociate;
    TUDOrientation FOrientation = udVertical;
};

} // namespace Kelm
