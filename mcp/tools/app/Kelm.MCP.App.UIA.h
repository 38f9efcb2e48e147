// The control tree of a window of the program under the debugger or of the IDE itself, and actions on its controls,
// read from the accessibility bus. Worker threads only: every request is answered by the program's main thread, which
// may hang, so each waits at most the bus library's default time-out, or the time given for the IDE's windows. Each
// call opens a connection of its own.
//
// The bus knows no automation ids, so "automationId" stays empty and selects nothing; names select.
#pragma once

#include "platform/runtime/Json.h"

#include <cstdint>
#include <string>

namespace Kelm::Mcp {

struct TAppUIA
{
    /// The tree below the window, AMaxDepth levels (6 when 0 or less) and at most 1500 elements; an object with
    /// "error" when the window's element cannot be found.
    static TJson GetUiTree(uint64_t AHandle, int AMaxDepth);
    /// The same for a window of the IDE itself, with each element's state ("toggleState", "selected"); each request
    /// waits at most ATimeoutMs, so that a busy main thread, which answers them, cuts the tree ("incomplete") rather
    /// than hold the call.
    static TJson GetIdeUiTree(uint64_t AHandle, int AMaxDepth, int AMaxNodes, int ATimeoutMs);
    /// Does what a person does to the element of an IDE window ("click", "check", "set_text", "select_tab",
    /// "select_item"), found by its name in any letter case, the window's own element included. The error text, or
    /// empty with AState the element's description with its state afterwards. A control that only a person may
    /// change is refused, as on every other path.
    static std::string ActOnIdeElement(uint64_t AHandle, const std::string& AAutomationId, const std::string& AName,
                                       const std::string& AAction, const std::string& AValue, int ATimeoutMs,
                                       TJson& AState);
    /// Applies the action ("invoke", "setvalue", "toggle", "select") to the first element below the window whose
    /// name is ANAme (exactly); the error text, or empty with AFoundName set.
    static std::string InvokeElement(uint64_t AHandle, const std::string& AAutomationId, const std::string& AName,
                                     const std::string& AAction, const std::string& AValue, std::string& AFoundName);
};

} // namespace Kelm::Mcp
