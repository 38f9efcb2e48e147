// A tile on the IDE's welcome page: the creator that the welcome-page service asks for its view, which is a caption
// frame of the service with the module's own frames in it. Main thread only.
#pragma once

#include "platform/ide/WelcomePage.h"
#include "platform/runtime/ScopeGuard.h"

#include <functional>
#include <memory>

namespace Kelm {

class TWelcomeTileCreator : public TInterfacedObject<INTAWelcomePagePlugin, INTAWelcomePageContentPluginCreator>
{
public:
    /// Makes a frame for the tile, owned by it.
    using TFrameFactory = std::function<TFrame&(TFrame& ATile)>;

    /// Without ACaption the tile keeps the service's plain caption.
    TWelcomeTileCreator(std::string AId, std::function<std::string()> AName, TFrameFactory AClient,
                        TFrameFactory ACaption = {});
    ~TWelcomeTileCreator() override;

    std::string GetPluginID() override { return FId; }
    std::string GetPluginName() override { return FName(); }
    bool GetPluginVisible() override { return true; }
    int GetIconIndex() override { return FIconIndex; }
    void SetIconIndex(int AIndex) override { FIconIndex = AIndex; }
    TFrame* GetView() override;
    void DestroyView() override;
    /// An existing view is returned as it is. A caption frame that is no tile stays empty.
    TFrame* CreateView() override;

private:
    const std::string FId;
    const std::function<std::string()> FName;
    const TFrameFactory FClient;
    const TFrameFactory FCaption;
    std::unique_ptr<TFrame> FView;
    int FIconIndex = -1;
};

/// Keeps the tile on the welcome page until the registration ends; nothing in an IDE without a welcome page. Taking it
/// off asks for the service again, which may have gone first, and lets no failure pass, as it happens while a module
/// closes.
TScopedRegistration AddWelcomeTile(TRef<TWelcomeTileCreator> ATile);

} // namespace Kelm
