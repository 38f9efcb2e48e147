// A plug-in's pages in the IDE's options dialog, all in the area "Kelm". Main thread only.
//
//     class TMyPage : public TKelmOptionsPageBase
//     {
//         TFrameClass GetFrameClass() override { return FrameClassOf<TfrmMyOptions>; }
//         std::string PageCaption() override { return "My plug-in"; }
//     };
#pragma once

#include "platform/ide/Options.h"
#include "platform/ui/core/Component.h"

namespace Kelm {

/// A second base class for the frame of a page. It is not counted, since the frame belongs to the dialog.
struct IKelmOptionsFrame
{
    virtual void LoadSettings() = 0;
    virtual void SaveSettings() = 0;
    /// False when the values must not be stored; AError then says why.
    virtual bool ValidateContents(std::string& AError) = 0;

protected:
    ~IKelmOptionsFrame() = default;
};

class TKelmOptionsPageBase : public TInterfacedObject<INTAAddInOptions>
{
public:
    std::string GetArea() override { return "Kelm"; }
    std::string GetCaption() override { return PageCaption(); }
    int GetHelpContext() override { return 0; }
    virtual std::string PageCaption() = 0;
    void FrameCreated(TFrame* AFrame) override;
    void DialogClosed(bool AAccepted) override;
    bool ValidateContents() override;
    bool IncludeInIDEInsight() override { return true; }

private:
    IKelmOptionsFrame* Settings() const;

    TComponentRef<TComponent> FFrame;
};

/// False without a page, or when the IDE takes none.
bool RegisterOptionsPage(const TRef<INTAAddInOptions>& APage);
/// Removes all pages of this module; a plug-in calls it in `Done`.
bool UnregisterOptionsPages();

} // namespace Kelm
