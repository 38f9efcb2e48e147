// Mouse and key input made by the program. It takes the same road as a person's, and so is dropped for a control that
// is disabled or blocked by a modal form. The pointer does not move. Main thread only; points are client coordinates.
#pragma once

#include "platform/ui/Input.h"

namespace Kelm {

class TControl;
class TWinControl;

enum TMouseStep { msMove, msDown, msUp, msDoubleDown };

/// These return when the input has been handled.
void SendMouse(TControl& AControl, TMouseStep AStep, TPoint APos, TMouseButton AButton = mbLeft,
               TShiftState AShift = {});
void SendMouseClick(TControl& AControl, TPoint APos, TMouseButton AButton = mbLeft, TShiftState AShift = {});
void SendMouseDoubleClick(TControl& AControl, TPoint APos);
void SendMouseWheel(TControl& AControl, TPoint APos, int ADelta);
/// Both give the control the focus first, unless it is inside it already. An open menu gets the keys instead.
void SendKey(TWinControl& AControl, int AKey, TShiftState AShift = {});
void SendText(TWinControl& AControl, const std::string& AText);

/// Really moves the pointer, to a point of the screen.
void MovePointer(TPoint AScreenPos);

} // namespace Kelm
