/*
 * Applies the IDE's theme to a form or frame when its window is created and again at each change
 * of theme. The control owns a TThemeWatch, which keeps a TNotifier registered with the theming
 * service while the control lives. Both paths end in ApplyIdeTheme, which finishes with
 * ThemeApplied.
 */
#include "common/ide/Kelm.OTAHelper.Themed.h"

#include "common/hints/Kelm.CompLib.MdHint.h"
#include "common/ide/Kelm.Main.Theming.h"
#include "common/ide/Kelm.OTAHelper.h"
#include "platform/ide/IdeServices.h"

namespace Kelm {

/// Keeps a notifier registered. The notifier is an object of its own, because the IDE may still hold it, in the middle
/// of announcing a change, when the control is freed.
template <typename TBase>
class TIdeThemed<TBase>::TThemeWatch
{
public:
    explicit TThemeWatch(TIdeThemed& AControl)
    {
        if (FThemingServices)
            FNotifierID = FThemingServices->AddNotifier(MakeRef<TNotifier>(AControl));
    }

    ~TThemeWatch()
    {
        if (FThemingServices)
            FThemingServices->RemoveNotifier(FNotifierID);
    }

private:
    struct TNotifier : TNotifierObject<INTAIDEThemingServicesNotifier>
    {
        explicit TNotifier(TIdeThemed& AControl) : Control(&AControl) {}

        void ChangedTheme() override
        {
            // Empty once the control is gone, so a late announcement does nothing.
            if (Control)
                Control->ApplyIdeTheme();
        }

        const TComponentRef<TIdeThemed> Control;
    };

    // Held for the whole life of the watch, so the notifier is removed from the same service that
    // gave its ID.
    const TRef<IOTAIDEThemingServices> FThemingServices = IdeService<IOTAIDEThemingServices>();
    int FNotifierID = -1;
};

template <typename TBase>
TIdeThemed<TBase>::TIdeThemed(TComponent* AOwner) : TBase(AOwner), FThemeWatch(std::make_unique<TThemeWatch>(*this))
{}

template <typename TBase>
TIdeThemed<TBase>::~TIdeThemed()
{
    HideMdHint();
}

template <typename TBase>
bool TIdeThemed<TBase>::IsDark() const
{
    return IsDarkColor(KelmThemeColor(clWindow, clWhite));
}

template <typename TBase>
void TIdeThemed<TBase>::CreateWnd()
{
    // The window may be created more than once; each new one is themed again.
    TBase::CreateWnd();
    ApplyIdeTheme();
}

template <typename TBase>
void TIdeThemed<TBase>::ApplyIdeTheme()
{
    if (const auto theming = ActiveIdeTheming())
        theming->ApplyTheme(*this);
    // Called without an active theming too, so an override can rely on it for its own colours.
    ThemeApplied();
}

// The member bodies are visible only here, so a further base needs a line here and in the header.
template class TIdeThemed<TForm>;
template class TIdeThemed<TFrame>;

} // namespace Kelm
