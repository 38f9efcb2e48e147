/*
 * Lets a settings frame in the IDE's options dialog load, check and save itself, and remembers the
 * pages to take off again. FrameCreated themes, translates and loads the frame; ValidateContents
 * shows the frame's complaint, and DialogClosed saves. RegisterOptionsPage and
 * UnregisterOptionsPages share RegisteredPages, which is null while no page is registered.
 */
#include "common/ide/Kelm.OTAHelper.Options.h"

#include "common/ide/Kelm.Main.Theming.h"
#include "common/ide/Kelm.OTAHelper.Loc.Controls.h"
#include "platform/ide/IdeServices.h"
#include "platform/ide/Messages.h"
#include "platform/runtime/Failure.h"
#include "platform/ui/Form.h"

#include <fmt/format.h>

namespace Kelm {
namespace {

// A plain pointer, because `Done` may run while the module's statics are being destroyed.
constinit std::vector<TRef<INTAAddInOptions>>* RegisteredPages = nullptr;

void ShowError(const std::string& AText)
{
    if (const auto ui = IdeService<INTAIDEUIServices>())
        ui->MessageDlg(AText, mtError, {mbOK});
    else
        MessageDlg(AText, mtError, {mbOK}, {.Title = "Kelm"});
}

void ReportNotSaved(const std::string& APage, const std::string& AError)
{
    if (const auto messages = IdeService<IOTAMessageServices>())
        messages->AddTitleMessage(fmt::format("[Kelm] Options page \"{}\" not saved: {}", APage, AError));
}

} // namespace

// Null without a frame, and for a frame that does not derive from IKelmOptionsFrame; the callers
// treat both alike.
IKelmOptionsFrame* TKelmOptionsPageBase::Settings() const
{
    return dynamic_cast<IKelmOptionsFrame*>(FFrame.Get());
}

void TKelmOptionsPageBase::FrameCreated(TFrame* AFrame)
{
    FFrame = AFrame;
    if (!AFrame)
        return;
    if (const auto theming = ActiveIdeTheming())
        theming->ApplyTheme(*AFrame);
    LocalizeFrameItems(*AFrame);
    if (auto* settings = Settings())
        settings->LoadSettings();
}

bool TKelmOptionsPageBase::ValidateContents()
{
    std::string error;
    // A page without settings has nothing to refuse, so it counts as valid.
    if (auto* settings = Settings(); !settings || settings->ValidateContents(error))
        return true;
    ShowError(error);
    return false;
}

void TKelmOptionsPageBase::DialogClosed(bool AAccepted)
{
    auto* settings = Settings();
    // The settings are fetched before this, because Settings() reads FFrame and would give null
    // afterwards.
    FFrame = nullptr;
    if (!AAccepted || !settings)
        return;
    // Checked once more, so that values which fail are not stored even after the dialog was
    // accepted.
    if (std::string error; settings->ValidateContents(error))
        settings->SaveSettings();
    else
        CatchFailure([&] { ReportNotSaved(PageCaption(), error); });
}

bool RegisterOptionsPage(const TRef<INTAAddInOptions>& APage)
{
    const auto options = IdeService<INTAEnvironmentOptionsServices>();
    if (!APage || !options)
        return false;
    options->RegisterAddInOptions(APage);
    if (!RegisteredPages)
        RegisteredPages = new std::vector<TRef<INTAAddInOptions>>;
    RegisteredPages->push_back(APage);
    return true;
}

bool UnregisterOptionsPages()
{
    if (!RegisteredPages)
        return true;
    const auto options = IdeService<INTAEnvironmentOptionsServices>();
    // The list is kept here, so a later call can still remove the pages.
    if (!options)
        return false;
    // The exchange empties RegisteredPages before the first removal, so a repeated call finds
    // nothing to do.
    const std::unique_ptr<std::vector<TRef<INTAAddInOptions>>> pages(std::exchange(RegisteredPages, nullptr));
    // Each page has its own CatchFailure: one that fails does not keep the rest registered.
    for (const auto& page : *pages)
        CatchFailure([&] { options->UnregisterAddInOptions(page); });
    return true;
}

} // namespace Kelm
