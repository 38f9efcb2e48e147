// "About Kelm...". The dialog lives in a module of its own, which is loaded only while it shows. Main thread only.
#pragma once

#include "host/package/Kelm.Main.LoadedPluginList.h"

namespace Kelm {

/// Tells the user when the module cannot be used.
void ShowAboutKelm(const std::vector<TLoadedPlugin>& APlugins);

} // namespace Kelm
