// Pages of add-ons in the IDE's options dialog.
#pragma once

#include "platform/ide/FrameClass.h"
#include "platform/runtime/Interface.h"

#include <string>

namespace Kelm {

struct INTAAddInOptions : virtual IInterface
{
    /// The top-level node of the page tree.
    virtual std::string GetArea() = 0;
    /// A point nests the page: "SBOM.General".
    virtual std::string GetCaption() = 0;
    virtual int GetHelpContext() = 0;
    virtual TFrameClass GetFrameClass() = 0;
    /// When the user first turns to the page. A page that was not visited gets none of the following calls.
    virtual void FrameCreated(TFrame* AFrame) = 0;
    /// On OK; false keeps the dialog open, on this page.
    virtual bool ValidateContents() = 0;
    /// The frame is freed afterwards.
    virtual void DialogClosed(bool AAccepted) = 0;
    virtual bool IncludeInIDEInsight() = 0;
};

struct INTAEnvironmentOptionsServices : virtual IInterface
{
    static constexpr TGuid Iid{"{88EAA6AC-B8C0-42F7-9C00-E5D31B815998}"};

    virtual void RegisterAddInOptions(TRef<INTAAddInOptions> APage) = 0;
    virtual void UnregisterAddInOptions(const TRef<INTAAddInOptions>& APage) = 0;
};

} // namespace Kelm
