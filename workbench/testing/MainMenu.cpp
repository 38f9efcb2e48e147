/*
 * Finds an entry in the main menu that the IDE services hand out, by caption or by name, and
 * clicks it.
 */
#include "workbench/testing/MainMenu.h"

#include "platform/ide/IdeServices.h"
#include "platform/ide/Services.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Menus.h"
#include "platform/ui/testing/UiTest.h"

#include <gtest/gtest.h>

namespace Kelm::Testing {

void ClickMenuEntry(std::string_view ACaptionPart)
{
    // Looks only at the direct entries of each top menu, not into their submenus.
    for (const TMenuItem* menu : IdeService<INTAServices>()->GetMainMenu()->Items().Items())
        for (TMenuItem* item : menu->Items())
            if (Contains(item->Caption(), ACaptionPart))
                return item->Click();
    FAIL() << "no menu entry " << ACaptionPart;
}

void ClickMenuEntryNamed(std::string_view AName)
{
    auto* entry = FindMenuItemNamed(IdeService<INTAServices>()->GetMainMenu()->Items(), AName);
    // A failed assertion returns from this function only; the calling test runs on.
    ASSERT_TRUE(entry) << "no menu entry named " << AName;
    entry->Click();
}

} // namespace Kelm::Testing
