// The built plug-in in a running workbench, with a test certificate file, its password and a loopback timestamp
// service set as the machine's signing settings.
#pragma once

#include "host/tests/support/HostInstallation.h"
#include "platform/ide/IdeServices.h"
#include "platform/ide/Services.h"
#include "platform/os/Environment.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Path.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Timer.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/testing/UiTest.h"
#include "signing/core/Kelm.Inkseal.Settings.h"
#include "signing/tests/support/InksealTestSettings.h"
#include "tests/support/ShownText.h"
#include "tests/support/SigningFixtures.h"
#include "workbench/testing/Example.h"
#include "workbench/testing/TestWorkbench.h"

namespace Kelm::Testing {

inline void TurnToInksealPage(TForm& AOptionsDialog)
{
    auto& tree = Named<TVirtualStringTree>(AOptionsDialog, "PageTree");
    for (auto* node = tree.GetFirst(); node; node = node->GetNext())
        if (node->Text() == "Inkseal")
            tree.SetSelected(node);
    Pump();
}

class InksealPlugin : public TUiTest
{
protected:
    /// Without a language, in the run's.
    explicit InksealPlugin(std::optional<Workbench::TLanguage> ALanguage = {})
        : FIde{{.Package = FHost.Package(), .Language = ALanguage}}
    {
        UsePrivateUserFolders(FFolder);
        FPki.TrustRoot();
        PfxSigningSettings(FPki, FTimestamps.Url()).Save();
    }

    /// The options dialog turned to the page, for AOnPage; it is cancelled when AOnPage leaves it open.
    void OnInksealPage(const std::function<void(TForm&)>& AOnPage)
    {
        const TModalAnswer dialog([&](TForm& ADialog) {
            TurnToInksealPage(ADialog);
            AOnPage(ADialog);
        });
        FIde.Execute("ToolsOptionsCommand");
    }

    /// Hands AOnShown the signing progress dialog at every tick while it shows, as long as the timer lives; the dialog
    /// opens inside the build's own modal window, which no TModalAnswer reaches.
    static std::unique_ptr<TTimer> WatchSigningDialog(std::function<void(TForm&)> AOnShown)
    {
        auto watch = std::make_unique<TTimer>();
        watch->SetInterval(20);
        watch->OnTimer = [AOnShown = std::move(AOnShown)] {
            for (auto* form : Screen::Forms())
                if (form->ClassName() == "TfrmInksealProgress" && form->Visible())
                    AOnShown(*form);
        };
        watch->SetEnabled(true);
        return watch;
    }

    TMenuItem* MenuItem(const std::string& ACaption) const
    {
        return FindMenuItem(IdeService<INTAServices>()->GetMainMenu()->Items(), ACaption);
    }
    /// The plug-in's entries in the main menu, as the run's language words them.
    TMenuItem* SignFileItem() const { return MenuItem(ShownText("Menu.SignFile", "Sign file...")); }
    TMenuItem* SignNowItem() const { return MenuItem(ShownText("Menu.SignNow", "Sign the active project now")); }
    TMenuItem* ProjectOptionsItem() const
    {
        return MenuItem(ShownText("Menu.ProjectOptions", "Code signing for this project..."));
    }

    TRef<IOTAProject> Project() const { return IdeService<IOTAModuleServices>()->GetActiveProject(); }

    const TScopedEnvironmentVariable FPath{"PATH", BinPath("") + ":" + GetEnvironmentVariable("PATH")};
    TScratchFolder FFolder;
    TTestPki FPki{FFolder};
    TTimestampServer FTimestamps{FPki};
    const TExample FExample;
    const THostInstallation FHost{{"Kelm_InksealPlugin"}};
    TTestWorkbench FIde;
};

class InksealPluginInGerman : public InksealPlugin
{
protected:
    InksealPluginInGerman() : InksealPlugin(Workbench::TLanguage::lgGerman) {}
};

} // namespace Kelm::Testing
