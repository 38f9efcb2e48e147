/*
 * Registers one editor sub-view with the IDE and withdraws it again, and localises and themes each
 * frame that the IDE makes for it.
 */
#include "common/ide/Kelm.OTAHelper.EditorSubView.h"

#include "common/ide/Kelm.OTAHelper.Loc.Controls.h"
#include "common/ide/Kelm.OTAHelper.h"
#include "platform/ide/IdeServices.h"
#include "platform/runtime/Failure.h"
#include "platform/ui/Form.h"

namespace Kelm {

void TCustomEditorSubView::FrameCreated(TFrame* AFrame)
{
    if (!AFrame)
        return;
    LocalizeFrameItems(*AFrame);
    ApplyIdeThemeTo(*AFrame);
}

void TCustomEditorSubView::TRegistration::Register(TRef<INTACustomEditorSubView> (*ACreateInstance)())
{
    // An existing handle makes a second call do nothing: no further view is created.
    if (const auto views = IdeService<IOTAEditorViewServices>(); views && !Handle)
        Handle = views->RegisterEditorSubView(ACreateInstance());
}

void TCustomEditorSubView::TRegistration::Unregister()
{
    // The handle is dropped below even if the service is gone or the call fails, so Register can
    // run again.
    if (const auto views = IdeService<IOTAEditorViewServices>(); views && Handle)
        CatchFailure([&] { views->UnregisterEditorSubView(*Handle); });
    Handle.reset();
}

} // namespace Kelm
