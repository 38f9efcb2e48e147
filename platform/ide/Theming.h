// The IDE's light or dark theme.
#pragma once

#include "platform/ide/Notifier.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Dialogs.h"

namespace Kelm {

class TComponent;

struct INTAIDEThemingServicesNotifier : virtual IOTANotifier
{
    virtual void ChangingTheme() {}
    virtual void ChangedTheme() {}
};

struct IOTAIDEThemingServices : virtual IInterface
{
    static constexpr TGuid Iid{"{DEAD2647-9B2C-4084-A61E-1E69A9179637}"};

    virtual bool GetIDEThemingEnabled() const = 0;
    /// "Light" or "Dark".
    virtual std::string GetActiveTheme() const = 0;
    virtual std::vector<std::string> GetThemeNames() const = 0;
    /// What the theme makes of a system colour; any other colour is returned as it is.
    virtual TColor GetSystemColor(TColor AColor) const = 0;
    /// Repaints a control in the current theme. Controls follow a change of theme by themselves, so forms need no
    /// registering.
    virtual void ApplyTheme(TComponent& AComponent) = 0;

    virtual int AddNotifier(TRef<INTAIDEThemingServicesNotifier> ANotifier) = 0;
    virtual void RemoveNotifier(int AIndex) = 0;
};

/// The numbers are part of the contract.
enum TIDEThemeColor { itcBlue = 0, itcRed = 1, itcYellow = 2, itcGreen = 3, itcViolet = 4, itcGray = 5, itcOrange = 6 };

struct INTAIDEUIServices : virtual IInterface
{
    static constexpr TGuid Iid{"{14C3D21A-FB47-43A9-9BC1-35BE3EF030ED}"};

    /// A shade that reads well as text on the theme's window colour.
    virtual TColor GetThemeAwareColor(TIDEThemeColor AColor) const = 0;
    virtual TModalResult MessageDlg(const std::string& AText, TMsgDlgType AType,
                                    const std::vector<TMessageButton>& AButtons) = 0;
};

} // namespace Kelm
