/*
 * Builds the tile's view on demand and ties its registration to a scoped object. CreateView has
 * the service make the caption frame and fills it with the frames of the factories; AddWelcomeTile
 * registers the creator and returns the object whose end takes it off.
 */
#include "common/ide/Kelm.OTAHelper.WelcomeTile.h"

#include "platform/runtime/Failure.h"
#include "platform/ui/Form.h"

namespace Kelm {

TWelcomeTileCreator::TWelcomeTileCreator(std::string AId, std::function<std::string()> AName, TFrameFactory AClient,
                                         TFrameFactory ACaption)
    : FId(std::move(AId)), FName(std::move(AName)), FClient(std::move(AClient)), FCaption(std::move(ACaption))
{}

// Defined where Form.h is included, as FView needs the complete TFrame to delete it.
TWelcomeTileCreator::~TWelcomeTileCreator() = default;

TFrame* TWelcomeTileCreator::GetView()
{
    return FView.get();
}

void TWelcomeTileCreator::DestroyView()
{
    FView.reset();
}

TFrame* TWelcomeTileCreator::CreateView()
{
    const auto page = WelcomePagePluginService();
    // Without the service the result is null, unless a view exists already.
    if (FView || !page)
        return GetView();
    FView.reset(page->CreateCaptionFrame(GetPluginID(), GetPluginName()));
    if (auto* tile = dynamic_cast<INTAWelcomePageCaptionFrame*>(GetView())) {
        if (FCaption)
            tile->SetCaptionFrame(FCaption(*FView));
        tile->SetClientFrame(FClient(*FView));
    }
    return GetView();
}

TScopedRegistration AddWelcomeTile(TRef<TWelcomeTileCreator> ATile)
{
    const auto page = WelcomePagePluginService();
    if (!page)
        return {};
    page->RegisterPluginCreator(ATile);
    // Captures the ID alone, so the registration itself holds no reference to the tile.
    return TScopedRegistration([id = ATile->GetPluginID()] {
        if (const auto service = WelcomePagePluginService())
            CatchFailure([&] { service->UnRegisterPluginCreator(id); });
    });
}

} // namespace Kelm
