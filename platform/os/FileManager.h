// Showing a file in the desktop's file manager, with the file selected in its folder. Any thread.
#pragma once

#include <string_view>

namespace Kelm {

/// Asks the file manager on the session bus (org.freedesktop.FileManager1.ShowItems). False when there is no bus, no
/// file manager answers in time, or it refuses; the caller then opens the folder itself.
bool ShowItemInFileManager(std::string_view APath);

} // namespace Kelm
