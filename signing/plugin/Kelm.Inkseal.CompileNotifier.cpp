/*
 * Forwards two IDE events: a successful compile goes to SignProjectTarget as a non-interactive
 * request, and a change of the active project goes to the callback given at construction, whose
 * standard exceptions end in the log instead of in the IDE.
 */
#include "signing/plugin/Kelm.Inkseal.CompileNotifier.h"

#include "common/ide/Kelm.OTAHelper.ErrorText.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "platform/runtime/Exceptions.h"
#include "signing/run/Kelm.Inkseal.Signer.h"

namespace Kelm::Inkseal {

TInksealCompileNotifier::TInksealCompileNotifier(std::function<void()> AOnActiveProjectChanged)
    : FOnActiveProjectChanged(std::move(AOnActiveProjectChanged))
{}

void TInksealCompileNotifier::ProjectCompileFinished(IOTAProject& AProject, TOTACompileResult AResult)
{
    // Only the compile result is tested here; SignProjectTarget decides whether the project wants
    // signing and answers isoSkipped if not.
    if (AResult == crOTASucceeded)
        SignProjectTarget(&AProject, false);
}

void TInksealCompileNotifier::FileNotification(TOTAFileNotification ACode, const std::string& /*AFileName*/,
                                               bool& /*ACancel*/)
{
    // Clear leaves the function empty, and calling an empty std::function would throw.
    if (ACode != ofnActiveProjectChanged || !FOnActiveProjectChanged)
        return;
    try {
        FOnActiveProjectChanged();
    } catch (const std::exception& error) {
        PluginLogError(Loc::FormatBoth("Plugin.SwitchFailed", "Could not process the project switch (%s): %s",
                                       ExceptionClassName(error), Loc::ErrorText(error)));
    }
}

} // namespace Kelm::Inkseal
