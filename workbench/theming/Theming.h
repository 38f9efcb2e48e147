// The light and dark theme as add-ons see it, and the user's choice of it. Main thread only.
#pragma once

#include "platform/ide/Theming.h"
#include "workbench/app/Feature.h"
#include "workbench/core/NotifierList.h"
#include "workbench/theming/Accents.h"

namespace Kelm::Workbench {

// Add-ons read theme names and colours here and register notifiers, which hear from Choose before
// a switch and from the FThemeChanged hook after it. The current theme is not held here but asked
// from CurrentTheme().
class TTheming : public TFeature, public TInterfacedObject<IOTAIDEThemingServices, INTAIDEUIServices>
{
public:
    explicit TTheming(TWorkbench& AWorkbench);

    /// Switches all windows and remembers the choice.
    void Choose(TTheme ATheme);

    bool GetIDEThemingEnabled() const override { return true; }
    std::string GetActiveTheme() const override { return GetThemeNames()[CurrentTheme()]; }
    // Indexed by TTheme, so the order must follow it. The settings store these names too: if
    // "Dark" were renamed, a stored dark choice would read as light.
    std::vector<std::string> GetThemeNames() const override { return {"Light", "Dark"}; }
    TColor GetSystemColor(TColor AColor) const override { return ColorToRGB(AColor); }
    void ApplyTheme(TComponent& AComponent) override;
    int AddNotifier(TRef<INTAIDEThemingServicesNotifier> ANotifier) override
    {
        return FNotifiers.Add(std::move(ANotifier));
    }
    void RemoveNotifier(int AIndex) override { FNotifiers.Remove(AIndex); }

    TColor GetThemeAwareColor(TIDEThemeColor AColor) const override { return AccentColor(AColor); }
    TModalResult MessageDlg(const std::string& AText, TMsgDlgType AType,
                            const std::vector<TMessageButton>& AButtons) override;

private:
    TWorkbench& FWorkbench;
    TNotifierList<INTAIDEThemingServicesNotifier> FNotifiers;
    // Declared after FNotifiers, so it is destroyed before the list that its callback uses.
    THook FThemeChanged;
};

} // namespace Kelm::Workbench
