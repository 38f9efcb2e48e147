// The base of a plug-in's views of an open file. A descendant names its caption and identifier and says which files it
// handles; `Init` calls its `RegisterClass`, `Done` its `UnregisterClass`. Main thread only.
#pragma once

#include "platform/ide/EditorSubView.h"

namespace Kelm {

/// What does not depend on the classes of view and frame.
class TCustomEditorSubView : public TInterfacedObject<INTACustomEditorSubView>
{
public:
    int GetPriority() override { return 1000; }
    bool Handles(IInterface* /*AContext*/) override { return false; }
    void FrameCreated(TFrame* AFrame) override;

protected:
    struct TRegistration
    {
        void Register(TRef<INTACustomEditorSubView> (*ACreateInstance)());
        void Unregister();

        std::optional<int> Handle;
    };
};

template <typename TView, typename THostedFrame>
class TEditorSubViewBase : public TCustomEditorSubView
{
public:
    static void RegisterClass() { FRegistration.Register(CreateInstance); }
    static void UnregisterClass() { FRegistration.Unregister(); }

    TFrameClass GetFrameClass() override { return FrameClassOf<THostedFrame>; }

private:
    static TRef<INTACustomEditorSubView> CreateInstance() { return MakeRef<TView>(); }

    static constinit inline TRegistration FRegistration;
};

} // namespace Kelm
