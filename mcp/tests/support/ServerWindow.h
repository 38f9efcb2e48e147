// Opening the plug-in's windows as a user does. Main thread only.
#pragma once

#include "platform/ide/IdeServices.h"
#include "platform/ide/Services.h"
#include "platform/ui/Menus.h"
#include "platform/ui/testing/UiTest.h"

namespace Kelm::Testing {

inline void ClickMenuEntry(std::string_view ACaptionPart)
{
    for (const TMenuItem* menu : IdeService<INTAServices>()->GetMainMenu()->Items().Items())
        for (TMenuItem* item : menu->Items())
            if (Contains(item->Caption(), ACaptionPart))
                return item->Click();
    FAIL() << "no menu entry " << ACaptionPart;
}

inline TForm& ServerWindow()
{
    ClickMenuEntry("MCP Server");
    Pump();
    for (TForm* form : Screen::Forms())
        if (form->Caption().starts_with("MCP"))
            return *form;
    throw std::runtime_error("no server window");
}

} // namespace Kelm::Testing
