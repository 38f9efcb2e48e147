// The Design tab beside the code of a unit with a form: the form as a real window in design state, docked into the
// tab, under a design surface. Main thread only.
#pragma once

#include "platform/ide/EditorSubView.h"

namespace Kelm::Workbench {

class TFormModule;

/// Add-ons and tests find the tab by this identifier.
inline constexpr char DesignViewIdentifier[] = "Kelm.FormDesigner";

class TDesignView : public TInterfacedObject<INTACustomEditorSubView>
{
public:
    std::string GetCaption() override;
    std::string GetViewIdentifier() override { return DesignViewIdentifier; }
    int GetPriority() override { return 0; }
    bool Handles(IInterface* AContext) override;
    TFrameClass GetFrameClass() override;
    void FrameCreated(TFrame* /*AFrame*/) override {}
    void Display(IInterface* AContext, TFrame* AViewObject) override;
    void Hide(IInterface* AContext, TFrame* AViewObject) override;
    void ViewClosed(IInterface* AContext, TFrame* AViewObject) override;
};

/// The module of a unit editor that has a form; null for any other context.
TFormModule* FormModuleOf(IInterface* AContext);

} // namespace Kelm::Workbench
