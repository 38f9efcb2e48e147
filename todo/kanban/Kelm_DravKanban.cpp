// The exports of Kelm_DravKanban; todo/contract/Kelm.DravKanban.Contract.h describes them.
#include "common/hints/Kelm.CompLib.MdHint.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/os/DebugOutput.h"
#include "platform/runtime/Export.h"
#include "platform/runtime/Failure.h"
#include "platform/runtime/Unicode.h"
#include "todo/kanban/Kelm.DravKanban.Form.h"

#include <fmt/format.h>

using namespace Kelm;
using namespace Kelm::Drav;

namespace {

std::unique_ptr<TfrmMain> Window;
bool Closed = false;

// Runs the work and turns an exception into a log line and false, so that it does not leave an
// exported function.
bool Attempt(std::string_view AWhat, const TNotifyEvent& AWork)
{
    const auto failure = CatchFailure(AWork);
    if (failure)
        OutputDebugString(fmt::format("[Kanban] {} failed - {}: {}", AWhat, failure->ClassName, failure->Message));
    return !failure;
}

} // namespace

KELM_EXPORT void InitKanbanBoard(std::uint64_t, TKanbanEditCallback* AEditCallback,
                                 TKanbanUpdateCallback* AUpdateCallback, const char16_t* ALanguageTag)
{
    if (Window)
        return;
    // A failed start counts as closed, so CheckAktiv then answers false.
    Closed = !Attempt("InitKanbanBoard", [&] {
        Loc::SetGerman(SameText(ToUtf8(ALanguageTag), "de"));
        auto window = std::make_unique<TfrmMain>(AEditCallback, AUpdateCallback);
        window->OnClose = [](TCloseAction& AAction) {
            // Closing only hides the form. The object stays in Window until DoneDialog, and until
            // then a further InitKanbanBoard returns at once.
            AAction = caHide;
            Closed = true;
        };
        // Window takes over only after Show has succeeded. If Show throws, the local pointer
        // destroys the form, Window stays null and the next call can try again.
        window->Show();
        Window = std::move(window);
    });
}

KELM_EXPORT void ShowData(const char16_t* AProjectName, const char16_t* ATodoDir)
{
    if (Window)
        Attempt("ShowData", [&] { Window->ShowData(AProjectName, ATodoDir); });
}

KELM_EXPORT TLongBool CheckAktiv()
{
    return ToLongBool(!Closed);
}

KELM_EXPORT void DoneDialog()
{
    Window.reset();
    Attempt("DoneDialog: ShutdownMdHints", FreeMdHint);
}
