/*
 * The theme comes from the start-up option, else from the desktop settings, and changes of it are
 * passed on to the add-ons' notifiers.
 */
#include "workbench/theming/Theming.h"

#include "platform/ui/Control.h"
#include "workbench/app/Workbench.h"

namespace Kelm::Workbench {

TTheming::TTheming(TWorkbench& AWorkbench) : FWorkbench(AWorkbench)
{
    const bool storedDark = AWorkbench.Desktop().ReadString(SettingsSection, "Theme") == GetThemeNames()[thDark];
    SetTheme(AWorkbench.Startup().Theme.value_or(storedDark ? thDark : thLight));
    FThemeChanged =
        ThemeChanged().Connect([this] { FNotifiers.Notify(&INTAIDEThemingServicesNotifier::ChangedTheme); });
    AWorkbench.Services().Add(this);
}

void TTheming::Choose(TTheme ATheme)
{
    if (ATheme == CurrentTheme())
        return;
    FWorkbench.Desktop().WriteString(SettingsSection, "Theme", GetThemeNames()[ATheme]);
    // Sent while the old theme is still current; ChangedTheme is sent by the hook on
    // ThemeChanged() instead.
    FNotifiers.Notify(&INTAIDEThemingServicesNotifier::ChangingTheme);
    SetTheme(ATheme);
}

void TTheming::ApplyTheme(TComponent& AComponent)
{
    if (auto* control = dynamic_cast<TControl*>(&AComponent))
        control->Invalidate();
}

TModalResult TTheming::MessageDlg(const std::string& AText, TMsgDlgType AType,
                                  const std::vector<TMessageButton>& AButtons)
{
    // The qualifier is needed: an unqualified call would find this member again and recurse
    // without end.
    return Kelm::MessageDlg(AText, AType, AButtons);
}

} // namespace Kelm::Workbench
