// The main menu, the tool bar and the actions behind them. Main thread only.
//
//     AWorkbench.Commands().Add(mnRun, {.Name = "RunRunCommand", .Caption = Tr("&Run", "&Start"), .ShortCut = "F9",
//                                       .Icon = siRun, .OnToolBar = true, .Execute = [this] { Run(); },
//                                       .Enabled = [this] { return CanRun(); }});
#pragma once

#include "platform/ui/Images.h"
#include "platform/ui/core/Events.h"

#include <array>
#include <optional>

namespace Kelm {
class TAction;
class TActionList;
class TForm;
class TMainMenu;
class TMenuItem;
class TToolBar;
} // namespace Kelm

namespace Kelm::Workbench {

/// A menu shows once it has a command.
enum TMenuId { mnFile, mnEdit, mnSearch, mnView, mnProject, mnRun, mnTools, mnHelp };

struct TCommand
{
    /// Add-ons find the action by this name; it ends in "Command". The menu item's name ends in "Item" instead.
    std::string Name;
    std::string Caption;
    std::string ShortCut;
    std::optional<TStockIcon> Icon;
    bool OnToolBar = false;
    /// Puts a separator above it.
    bool BeginsGroup = false;
    /// An exception ends in an error dialog.
    TNotifyEvent Execute;
    /// Asked often. Without it the command is always enabled.
    std::function<bool()> Enabled;
};

class TCommands
{
public:
    explicit TCommands(TForm& AForm);

    /// Appends the command to the menu.
    TAction& Add(TMenuId AMenu, TCommand ACommand);

    TActionList& Actions() const { return FActions; }
    TMainMenu& MainMenu() const { return FMainMenu; }
    TMenuItem& Menu(TMenuId AMenu) const { return *FMenus.at(AMenu); }
    TToolBar& ToolBar() const { return FToolBar; }

private:
    void AddButton(TMenuId AMenu, TAction& AAction);

    TImageList& FImages;
    TActionList& FActions;
    TMainMenu& FMainMenu;
    TToolBar& FToolBar;
    std::array<TMenuItem*, mnHelp + 1> FMenus{};
    std::optional<TMenuId> FLastButtonMenu;
};

} // namespace Kelm::Workbench
