// The clipboard, and handing things to other programs. Main thread only.
#pragma once

#include <functional>
#include <string>

namespace Kelm {

std::string ClipboardText();
void SetClipboardText(const std::string& AText);

/// Opens a URL, a file or a folder with the user's program for it. False when that fails, as it does headless.
bool OpenWithDesktop(const std::string& ATarget);
/// Replaces the desktop, for tests; an empty function puts it back.
void SetDesktopOpener(std::function<bool(const std::string& ATarget)> AOpener);

} // namespace Kelm
