// The suite's tile on the IDE's welcome page, which lists the plug-ins. Main thread only.
#pragma once

#include "platform/ui/Bitmap.h"

#include <functional>
#include <vector>

namespace Kelm {

struct TKelmWelcomePagePlugin
{
    std::string Name;
    std::string Version;
    std::string UpdateVersion;
    TBitmap Graphic;
};

/// Asked each time the tile is made.
using TGetWelcomePagePlugins = std::function<std::vector<TKelmWelcomePagePlugin>()>;

/// Both do nothing in an IDE without a welcome page.
void RegisterKelmWelcomePage(TGetWelcomePagePlugins AProvider);
void UnregisterKelmWelcomePage();

} // namespace Kelm
