// The base of a plug-in's dockable windows. The IDE makes the window and the frame in it. Main thread only.
//
//     class TfrmLog : public TDockableFormBase<TfrmLog, TfrmLogFrame>
//     {
//         std::string GetCaption() override { return "Log"; }
//         std::string GetIdentifier() override { return "QuarnelSystems.Log.Window"; }
//     };
//
// The plug-in keeps `TfrmLog::Register(GetNTAServices())` from `Init` until `Done`.
#pragma once

#include "common/ide/Kelm.OTAHelper.ListView.Layout.h"
#include "platform/ide/DockableForm.h"
#include "platform/ide/Services.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/ui/Form.h"

namespace Kelm {

class TListViewHelper;

/// What does not depend on the classes of window and frame.
class TCustomDockableForm : public TInterfacedObject<INTACustomDockableForm>
{
public:
    void FrameCreated(TFrame* AFrame) override;
    void LoadWindowState(const TCustomIniFile& ADesktop, const std::string& ASection) override;
    void SaveWindowState(TCustomIniFile& ADesktop, const std::string& ASection, bool AIsProject) override;

protected:
    /// The list whose layout is kept in the IDE's desktop. Asked only while the frame exists.
    virtual TListViewHelper* GetListViewHelper() { return nullptr; }

private:
    template <typename, typename>
    friend class TDockableFormBase;

    /// The state of one kind of window. It has no destructor, so `Done` may use it at any time.
    struct TRegistration
    {
        void Register(TRef<TCustomDockableForm> (*ACreateInstance)());
        void Show() const;
        void Unregister();

        TCustomDockableForm* Instance = nullptr; ///< Holds one count.
        bool UseNTA = false;
    };

    TListViewHelper* LiveListViewHelper() { return FFrame ? GetListViewHelper() : nullptr; }
    void ApplyPendingLayout();

    TListViewLayout FPendingLayout;
    TComponentRef<TFrame> FFrame;
    TComponentRef<TForm> FDockWindow;
};

template <typename TWindow, typename THostedFrame>
class TDockableFormBase : public TCustomDockableForm
{
public:
    /// Without these services the window is neither registered nor shown.
    static void UseNTAServices(const TRef<INTAServices>& ANTA) { FRegistration.UseNTA = static_cast<bool>(ANTA); }
    static void RegisterClass() { FRegistration.Register(CreateInstance); }
    static void Show() { FRegistration.Show(); }
    /// Also frees the window.
    static void UnregisterClass() { FRegistration.Unregister(); }
    /// Registers the class with these services until the registration ends.
    static TScopedRegistration Register(const TRef<INTAServices>& ANTA)
    {
        UseNTAServices(ANTA);
        RegisterClass();
        return TScopedRegistration(UnregisterClass);
    }

    /// Null until the IDE has made it.
    static THostedFrame* Frame()
    {
        return FRegistration.Instance ? static_cast<THostedFrame*>(FRegistration.Instance->FFrame.Get()) : nullptr;
    }

    TFrameClass GetFrameClass() override { return FrameClassOf<THostedFrame>; }

private:
    static TRef<TCustomDockableForm> CreateInstance() { return MakeRef<TWindow>(); }

    static constinit inline TRegistration FRegistration;
};

} // namespace Kelm
