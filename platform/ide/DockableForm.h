// A tool window of an add-on; register it with `INTAServices`. The IDE makes the window and the frame in it.
#pragma once

#include "platform/ide/Desktop.h"
#include "platform/ide/EditActions.h"
#include "platform/ide/FrameClass.h"
#include "platform/runtime/Interface.h"

namespace Kelm {

struct INTACustomDockableForm : virtual IInterface
{
    static constexpr TGuid Iid{"{F8EF756F-4E95-4F1F-B229-A3DEF7BCC350}"};

    virtual std::string GetCaption() = 0;
    /// Names the window and its desktop section.
    virtual std::string GetIdentifier() = 0;
    virtual TFrameClass GetFrameClass() = 0;
    virtual void FrameCreated(TFrame* AFrame) = 0;

    /// Before the frame is made.
    virtual void LoadWindowState(const TCustomIniFile& ADesktop, const std::string& ASection) = 0;
    /// While the frame exists: when the window is closed, and before the IDE unloads its packages.
    virtual void SaveWindowState(TCustomIniFile& ADesktop, const std::string& ASection, bool AIsProject) = 0;

    virtual TEditState GetEditState() { return {}; }
    virtual bool EditAction(TEditAction /*AAction*/) { return false; }
};

} // namespace Kelm
