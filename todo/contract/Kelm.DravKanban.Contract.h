// The flat exports of Kelm_DravKanban and the callbacks through which it changes to-dos. All calls are made on the
// main thread, and none throws. Texts are zero-terminated; a null one reads as empty unless noted.
#pragma once

#include <cstdint>

namespace Kelm::Drav {

/// Any value but 0 is true; true is written as -1.
using TLongBool = std::int32_t;

constexpr TLongBool ToLongBool(bool AValue)
{
    return AValue ? -1 : 0;
}

/// Returns when the to-do's dialog has been closed.
using TKanbanEditCallback = void(const char16_t* ATodoId);

/// Sets the field, if one is named, and then places the to-do after ABeforeId and before AAfterId, if either is named.
/// On failure the buffer says why, and AOverridable whether only the status rules stood in the way.
using TKanbanUpdateCallback = TLongBool(const char16_t* ATodoId, const char16_t* AFieldName, const char16_t* ANewValue,
                                        const char16_t* ABeforeId, const char16_t* AAfterId, TLongBool AOverride,
                                        char16_t* AErrorBuf, std::int32_t AErrorBufLen, TLongBool* AOverridable);

/// "InitKanbanBoard": shows the window, once for each time the module is loaded.
using TInitKanbanBoardProc = void(std::uint64_t AParentHwnd, TKanbanEditCallback* AEditCallback,
                                  TKanbanUpdateCallback* AUpdateCallback, const char16_t* ALanguageTag);
/// "ShowData": reads the folder anew. A null argument keeps its earlier value.
using TShowDataProc = void(const char16_t* AProjectName, const char16_t* ATodoDir);
/// "CheckAktiv": true until the window has been closed.
using TCheckAktivProc = TLongBool();
/// "DoneDialog": frees the window; the module may be unloaded afterwards.
using TDoneDialogProc = void();

} // namespace Kelm::Drav
