// Tiles of add-ons on the IDE's welcome page.
#pragma once

#include "platform/ide/IdeServices.h"
#include "platform/ui/Colors.h"

#include <string>

namespace Kelm {

class TCanvas;
class TFrame;

struct INTAWelcomePagePlugin : virtual IInterface
{
    static constexpr TGuid Iid{"{1E2E6E47-B4C5-49A6-8018-938B5CC1EDFE}"};

    virtual std::string GetPluginID() = 0;
    virtual std::string GetPluginName() = 0;
    virtual bool GetPluginVisible() = 0;
};

/// The creator owns its view. The IDE asks for it when the page opens, and has it destroyed when the page closes or the
/// creator is unregistered.
struct INTAWelcomePageContentPluginCreator : virtual INTAWelcomePagePlugin
{
    static constexpr TGuid Iid{"{60AB2EA1-9521-4A7C-BE7F-125308AF20E5}"};

    virtual TFrame* CreateView() = 0;
    virtual TFrame* GetView() = 0;
    virtual void DestroyView() = 0;
    virtual int GetIconIndex() = 0;
    virtual void SetIconIndex(int AIndex) = 0;
};

/// What the frame from `CreateCaptionFrame` offers: `dynamic_cast<INTAWelcomePageCaptionFrame*>(view)`. It shows the
/// parts; their owner frees them.
struct INTAWelcomePageCaptionFrame : virtual IInterface
{
    static constexpr TGuid Iid{"{2E6BCE6D-60BB-42C5-B24A-30C40976F202}"};

    /// Takes the place of the plain caption.
    virtual void SetCaptionFrame(TFrame& AFrame) = 0;
    virtual void SetClientFrame(TFrame& AFrame) = 0;
};

struct INTAWelcomePagePluginService : virtual IInterface
{
    static constexpr TGuid Iid{"{8C2D54B9-6E01-47AF-B3D8-05A97E16C4F2}"};

    virtual void RegisterPluginCreator(TRef<INTAWelcomePageContentPluginCreator> ACreator) = 0;
    /// An unknown id is ignored.
    virtual void UnRegisterPluginCreator(const std::string& APluginID) = 0;
    /// An empty tile with the name as its caption. It has no owner: the caller frees it.
    virtual TFrame* CreateCaptionFrame(const std::string& APluginID, const std::string& APluginName) = 0;
};

/// Offered by the welcome-page service.
struct INTAWelcomePageBackgroundService : virtual IInterface
{
    static constexpr TGuid Iid{"{996AC521-40D2-4FA4-94A8-E9F2EB16199D}"};

    /// Fills the frame with the page's background, tinted with AColor (clNone: not at all) at an opacity of 0 to 255.
    virtual void PaintBackgroundTo(TCanvas& ACanvas, TFrame& AFrame, TColor AColor, int AOpacity) = 0;
};

inline TRef<INTAWelcomePagePluginService> WelcomePagePluginService()
{
    return IdeService<INTAWelcomePagePluginService>();
}

} // namespace Kelm
