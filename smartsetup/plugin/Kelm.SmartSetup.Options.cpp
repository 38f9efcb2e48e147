/*
 * Registers and unregisters the SmartSetup page with the IDE's options. The page object supplies
 * only a caption and the frame class; the work is done in the frame. Both functions report failure
 * to the log and not to the caller.
 */
#include "smartsetup/plugin/Kelm.SmartSetup.Options.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "platform/ide/FrameClass.h"
#include "smartsetup/plugin/Kelm.SmartSetup.Options.Frame.h"

namespace Kelm::SmartSetup {
namespace {

class TSmartSetupOptionsPage : public TKelmOptionsPageBase
{
    TFrameClass GetFrameClass() override { return FrameClassOf<TfrmSmartSetupOptions>; }
    std::string PageCaption() override { return Loc::Text("Options.PageCaption", "SmartSetup"); }
};

} // namespace

void RegisterSmartSetupOptionsPage()
{
    if (!RegisterOptionsPage(MakeRef<TSmartSetupOptionsPage>()))
        PluginLogError(
            Loc::FormatBoth("Options.RegisterFailed",
                            "Could not register the options page - the IDE options service was not reachable."));
}

void UnregisterSmartSetupOptionsPage()
{
    // Has to succeed before the plug-in is unloaded, or the IDE keeps a page whose code is gone.
    if (!UnregisterOptionsPages())
        PluginLogError(
            Loc::FormatBoth("Options.UnregisterFailed",
                            "Could not unregister the options page - the IDE options service was not reachable; "
                            "the page stays registered and unloading the plugin is not safe."));
}

} // namespace Kelm::SmartSetup
