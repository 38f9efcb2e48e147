#include "common/hints/Kelm.CompLib.MdHint.h"

#include "common/hints/Kelm.CompLib.MdHint.Component.h"
#include "platform/ui/Application.h"

#include <algorithm>

namespace Kelm {
namespace {

// Plain pointers, because the plug-in base may still need them while the module's statics are being destroyed.
constinit TKelmMdHintClass HintClass = [] { return new TKelmMdHint; };
constinit TKelmMdHint* SharedHint = nullptr;

/// Owned by the shared hint, so that the pointer is cleared whoever frees it.
struct TSharedHintMark : TComponent
{
    using TComponent::TComponent;
    ~TSharedHintMark() override { SharedHint = nullptr; }
};

/// Wakes the shared hint when the mouse enters or leaves a control inside the owner.
class TKelmMdHintTracker : public TComponent
{
public:
    explicit TKelmMdHintTracker(TWinControl& AFrame)
        : TComponent(&AFrame), FHook(AFrame.MouseCrossed.Connect([&AFrame](TControl&, bool) {
              if (SharedHint && !AFrame.Destroying())
                  SharedHint->Check();
          }))
    {}

private:
    THook FHook;
};

bool IsTracker(const TComponent* AComponent)
{
    return dynamic_cast<const TKelmMdHintTracker*>(AComponent) != nullptr;
}

void SilenceStandardHints(const TWinControl& AParent)
{
    for (auto* child : AParent.Controls()) {
        if (!child->Hint().empty() && UsesMdHint(*child))
            child->SetShowHint(false);
        if (const auto* container = dynamic_cast<const TWinControl*>(child))
            SilenceStandardHints(*container);
    }
}

} // namespace

TKelmMdHint& GetMdHint()
{
    if (!SharedHint) {
        SharedHint = HintClass();
        SharedHint->SetOwner(&Application()); // Its window must not outlive the application.
        SharedHint->Make<TSharedHintMark>();
    }
    return *SharedHint;
}

void SetMdHintClass(TKelmMdHintClass AHintClass)
{
    HintClass = AHintClass;
}

void FreeMdHint()
{
    delete std::exchange(SharedHint, nullptr);
}

void AttachMdHint(TWinControl& AControl)
{
    if (AControl.Designing())
        return;
    AControl.SetCustomHint(&GetMdHint());
    SilenceStandardHints(AControl);
    if (std::ranges::none_of(AControl.Components(), IsTracker))
        new TKelmMdHintTracker(AControl);
}

bool UsesMdHint(const TControl& AControl)
{
    return SharedHint && AControl.CustomHint() == SharedHint;
}

int MdHintDelay()
{
    return GetMdHint().Delay;
}

void ShowMdHintAt(TControl& AControl, const std::string& AText, const TRect& ARect)
{
    if (AText.empty())
        HideMdHint();
    else
        GetMdHint().ShowAt(AControl, AText, ARect);
}

void HideMdHint()
{
    if (SharedHint)
        SharedHint->HideHint();
}

} // namespace Kelm
