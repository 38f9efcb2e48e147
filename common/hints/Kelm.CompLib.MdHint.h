// The one markdown hint of a module. A form or frame attaches it with `AttachMdHint(*this)` once its controls have
// their parents. Main thread only.
#pragma once

#include <string>

namespace Kelm {

class TControl;
class TKelmMdHint;
class TWinControl;
struct TRect;

/// Makes a hint with `new` and without an owner.
using TKelmMdHintClass = TKelmMdHint* (*)();

/// Created on first use.
TKelmMdHint& GetMdHint();
void SetMdHintClass(TKelmMdHintClass AHintClass);
/// A module that has used the hint must call this before it is unloaded; the plug-in base does.
void FreeMdHint();

void AttachMdHint(TWinControl& AControl);
bool UsesMdHint(const TControl& AControl);
/// Milliseconds.
int MdHintDelay();

/// Shows the text at once at a screen rectangle, until the mouse leaves the control. An empty text hides the hint.
void ShowMdHintAt(TControl& AControl, const std::string& AText, const TRect& ARect);
void HideMdHint();

} // namespace Kelm
