// The control that shows an editor's view and turns keys and mouse into edits of its buffer. Main thread only.
#pragma once

#include "platform/runtime/Interface.h"
#include "platform/ui/Control.h"
#include "workbench/editor/EditTarget.h"

namespace Kelm::Workbench {

class TEditView;
class TSourceEditor;

class TEditControl : public TWinControl, public TEditTarget
{
public:
    /// The editor must have a view.
    TEditControl(TComponent* AOwner, TSourceEditor& AEditor);
    ~TEditControl() override;

    TEditState EditState() override;
    void Edit(TEditAction AAction) override;

protected:
    void StyleChanged() override { Invalidate(); }

private:
    TRef<TEditView> FView;
};

} // namespace Kelm::Workbench
