// The "Kelm" menu of the IDE: the plug-ins' entries, a separator, and "About Kelm...". Main thread only.
#pragma once

#include "platform/ui/Menus.h"

namespace Kelm {

class TKelmMenu : public TMenuItem
{
public:
    /// Inserts itself in front of the Help menu, or else of the last one.
    TKelmMenu(TMenuItem& AMainMenu, TNotifyEvent AOnAbout);

    TMenuItem& AddPluginItem(std::string_view ACaption);
    /// Frees the entries that have, anywhere in them, a handler at an address for which AIsDoomed holds.
    void RemoveItems(const std::function<bool(const void*)>& AIsDoomed);

private:
    TComponentRef<TMenuItem> FSeparatorItem;
};

} // namespace Kelm
