// The writing side of the window registry, for the controls alone. Main thread only.
#pragma once

#include "platform/ui/core/WindowRegistry.h"

namespace Kelm::WindowMirror {

enum TCommand { wcClick, wcClose };

TWindowHandle Add();
/// Here Rect and ClientRect are relative to the parent and Enabled is the control's own flag; Modal is ignored.
void Update(TWindowInfo AInfo);
void Remove(TWindowHandle AWindow);
void Raise(TWindowHandle AWindow);
void SetMainWindow(TWindowHandle AWindow);
void BeginModal(TWindowHandle AWindow);
void EndModal(TWindowHandle AWindow);
/// The window and what it holds are not blocked by a modal form while exempt; each call to set it is undone by one to
/// clear it.
void SetExempt(TWindowHandle AWindow, bool AExempt);
/// Carries out posted commands on the main thread.
void SetCommandHandler(void (*AHandler)(TWindowHandle, TCommand));

} // namespace Kelm::WindowMirror
