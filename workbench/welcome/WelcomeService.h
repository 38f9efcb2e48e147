// The welcome page, and the tiles that add-ons put on it. Main thread only.
#pragma once

#include "platform/ide/WelcomePage.h"
#include "platform/ui/Colors.h"
#include "platform/ui/core/Component.h"
#include "workbench/app/Feature.h"

namespace Kelm::Workbench {

class TWelcomePage;

class TWelcomeService : public TFeature,
                        public TInterfacedObject<INTAWelcomePagePluginService, INTAWelcomePageBackgroundService>
{
public:
    explicit TWelcomeService(TWorkbench& AWorkbench);
    ~TWelcomeService() override;

    void Started() override { Open(); }
    // Closing here has the creators destroy their views; the destructor does not do that.
    void Stopping() override { Close(); }

    void RegisterPluginCreator(TRef<INTAWelcomePageContentPluginCreator> ACreator) override;
    void UnRegisterPluginCreator(const std::string& APluginID) override;
    TFrame* CreateCaptionFrame(const std::string& APluginID, const std::string& APluginName) override;
    void PaintBackgroundTo(TCanvas& ACanvas, TFrame& AFrame, TColor AColor, int AOpacity) override;

private:
    void Open();
    void Close();
    void ArrangeTiles();
    void RenewTiles();

    TWorkbench& FWorkbench;
    // Holds one creator for each plugin ID, in the order in which the tiles appear.
    std::vector<TRef<INTAWelcomePageContentPluginCreator>> FCreators;
    // Null while the page is closed, which the methods using it check first. The page is created
    // with the editor window as its owner, so this pointer does not own it.
    TWelcomePage* FPage = nullptr;
    THook FThemeChanged;
};

} // namespace Kelm::Workbench
