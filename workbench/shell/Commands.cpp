/*
 * Turns each TCommand into one action that its menu item and its tool bar button share. The
 * constructor creates all main menus hidden; Add then registers the action, appends the item,
 * shows the menu and calls AddButton if a button is wanted. The order of the Add calls is the
 * order on screen and also decides where separators fall.
 */
#include "workbench/shell/Commands.h"

#include "platform/runtime/Text.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menus.h"
#include "workbench/core/Texts.h"

namespace Kelm::Workbench {

namespace {

struct TMenuTitle
{
    const char* Name;
    const char* English;
    const char* German;
};

// Indexed by TMenuId, so the rows must stay in the order of that enum.
constexpr std::array<TMenuTitle, mnHelp + 1> MenuTitles{{
    {"FileMenu", "&File", "&Datei"},
    {"EditMenu", "&Edit", "&Bearbeiten"},
    {"SearchMenu", "&Search", "&Suchen"},
    {"ViewMenu", "&View", "&Ansicht"},
    {"ProjectMenu", "&Project", "&Projekt"},
    {"RunMenu", "&Run", "Sta&rt"},
    {"ToolsMenu", "&Tools", "&Tools"},
    {"HelpMenu", "&Help", "&Hilfe"},
}};

std::string HintOf(const TCommand& ACommand)
{
    // "&Open..." with "Ctrl+O" becomes "Open (Ctrl+O)".
    const auto title = ReplaceAll(StripHotkey(ACommand.Caption), "...", "");
    return ACommand.ShortCut.empty() ? title : title + " (" + ACommand.ShortCut + ")";
}

} // namespace

TCommands::TCommands(TForm& AForm)
    : FImages(AForm.Make<TImageList>("CommandImages")), FActions(AForm.Make<TActionList>("MainActions")),
      FMainMenu(AForm.Make<TMainMenu>("MainMenu")), FToolBar(AForm.Make<TToolBar>("MainToolBar"))
{
    FActions.SetImages(&FImages);
    FMainMenu.SetImages(&FImages);
    FToolBar.SetImages(&FImages);
    for (std::size_t i = 0; i < FMenus.size(); ++i) {
        FMenus[i] = &FMainMenu.Items().Add(MenuTitles[i].Name, Tr(MenuTitles[i].English, MenuTitles[i].German));
        FMenus[i]->SetVisible(false);
    }
    AForm.SetMenu(&FMainMenu);
}

TAction& TCommands::Add(TMenuId AMenu, TCommand ACommand)
{
    auto& action = FActions.Add(ACommand.Name, ACommand.Caption, ACommand.Execute, TextToShortCut(ACommand.ShortCut));
    // "FileMenu" gives the category "File".
    action.Category = ReplaceAll(MenuTitles[AMenu].Name, "Menu", "");
    action.SetHint(HintOf(ACommand));
    if (ACommand.Icon)
        action.SetImageIndex(FImages.Add(*ACommand.Icon));
    // Without a callback no OnUpdate is set. The handler belongs to the action it captures by
    // reference, so that reference does not outlive its target.
    if (ACommand.Enabled)
        action.OnUpdate = [&action, enabled = std::move(ACommand.Enabled)] { action.SetEnabled(enabled()); };

    auto& menu = Menu(AMenu);
    // The count keeps a separator from becoming the first entry of a menu.
    if (ACommand.BeginsGroup && menu.Count() > 0)
        menu.AddSeparator();
    // "FileOpenCommand" gives the item name "FileOpenItem".
    menu.Add(action, ReplaceAll(ACommand.Name, "Command", "") + "Item");
    menu.SetVisible(true);
    if (ACommand.OnToolBar)
        AddButton(AMenu, action);
    return action;
}

void TCommands::AddButton(TMenuId AMenu, TAction& AAction)
{
    // The exchange stores the new menu and yields the previous one. For the first button there is
    // none, so value_or makes both sides equal and no separator leads the bar. Buttons from File,
    // File and Run get one separator, before the third.
    if (std::exchange(FLastButtonMenu, AMenu).value_or(AMenu) != AMenu)
        FToolBar.AddSeparator();
    FToolBar.AddButton(AAction);
}

} // namespace Kelm::Workbench
