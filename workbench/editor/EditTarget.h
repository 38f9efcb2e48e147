// A control that derives from this takes the Edit menu's commands while the focus is in it. Main thread only.
#pragma once

#include "platform/ide/EditActions.h"

namespace Kelm::Workbench {

class TEditTarget
{
public:
    virtual TEditState EditState() = 0;
    virtual void Edit(TEditAction AAction) = 0;

protected:
    ~TEditTarget() = default;
};

} // namespace Kelm::Workbench
