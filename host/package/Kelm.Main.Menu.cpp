/*
 * Builds the suite's menu in the IDE's main menu and lets plug-ins add entries above the
 * separator. Entries can also be removed by the address of their click handlers, which finds those
 * whose code is about to go.
 */
#include "host/package/Kelm.Main.Menu.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/runtime/Text.h"

#include <algorithm>

namespace Kelm {
namespace {

int InsertPosition(const TMenuItem& AMainMenu)
{
    for (int i = 0; i < AMainMenu.Count(); ++i) {
        if (SameText(AMainMenu.Item(i).Name(), "HelpMenu"))
            return i;
    }
    // Without a help menu the place before the last entry is taken: index 9 of 10, or 0 in an
    // empty menu.
    return std::max(AMainMenu.Count() - 1, 0);
}

bool HasHandler(const TMenuItem& AItem, const std::function<bool(const void*)>& AMatches)
{
    return (AItem.OnClick && AMatches(HandlerAddress(AItem.OnClick))) ||
           std::ranges::any_of(AItem.Items(), [&](const TMenuItem* child) { return HasHandler(*child, AMatches); });
}

} // namespace

TKelmMenu::TKelmMenu(TMenuItem& AMainMenu, TNotifyEvent AOnAbout) : FSeparatorItem(&Make<TMenuItem>({}, "-"))
{
    SetCaption("Kelm");
    auto& about = Make<TMenuItem>({}, Loc::Text("Menu.About", "About Kelm..."));
    about.OnClick = std::move(AOnAbout);
    Add(*FSeparatorItem.Get());
    Add(about);
    AMainMenu.Insert(InsertPosition(AMainMenu), *this);
}

TMenuItem& TKelmMenu::AddPluginItem(std::string_view ACaption)
{
    auto& item = Make<TMenuItem>({}, std::string(ACaption));
    const int separator = IndexOf(FSeparatorItem);
    // With the separator gone, the entry goes to the end.
    Insert(separator < 0 ? Count() : separator, item);
    return item;
}

void TKelmMenu::RemoveItems(const std::function<bool(const void*)>& AIsDoomed)
{
    // Walks a copy, because deleting an item changes the menu's own list. One matching descendant
    // dooms the whole top entry.
    for (const auto* item : std::vector(Items())) {
        if (HasHandler(*item, AIsDoomed))
            delete item;
    }
}

} // namespace Kelm
