/*
 * Builds the options frame and moves values between its controls and the settings. Loading and
 * saving each make a new settings object, so until SaveSettings runs the controls alone hold what
 * was entered. Detect and Check report in lblProbe, which a change of the folder clears again. The
 * folder is trimmed wherever it is read from the edit, so checking, validating and saving see the
 * same text.
 */
#include "smartsetup/plugin/Kelm.SmartSetup.Options.Frame.h"

#include "common/ide/Kelm.OTAHelper.Loc.Controls.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/os/Files.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LabeledControl.h"
#include "platform/ui/core/WindowRegistry.h"
#include "smartsetup/engine/Kelm.SmartSetup.Cli.h"
#include "smartsetup/engine/Kelm.SmartSetup.FolderDetect.h"
#include "smartsetup/engine/Kelm.SmartSetup.Settings.h"

namespace Kelm::SmartSetup {

TfrmSmartSetupOptions::TfrmSmartSetupOptions(TComponent* AOwner) : TBaseFrame(AOwner)
{
    SetName("frmSmartSetupOptions");
    // The page writes smartsetup.json, whose folder names the program that the IDE starts.
    WindowRegistry::ReserveForPerson(Handle());
    lblProbe.SetWordWrap(true);
    lblProbe.SetMinSize(0, 2 * 16);
    btnBrowse.OnClick = [this] { Browse(); };
    btnDetect.OnClick = [this] { Detect(); };
    btnProbe.OnClick = [this] { Check(); };
    // What the line says was found for the folder as it was.
    edtFolder.OnChange = [this] { lblProbe.SetCaption(""); };
    gbFolder.SetLayout(Column(
        {Row({CaptionOf(edtFolder), Grow(edtFolder), btnBrowse}), Row({btnDetect, btnProbe, Stretch()}), lblProbe}));
    gbBehaviour.SetLayout(Column({chkRefreshOnStartup, chkSbomAfterBuild}));
    SetLayout(Column({gbFolder, gbBehaviour, Stretch()}));
    LocalizeComponents(*this);
}

void TfrmSmartSetupOptions::LoadSettings()
{
    const auto settings = NewSmartSetupSettings();
    edtFolder.SetText(settings->Folder());
    chkRefreshOnStartup.SetChecked(settings->RefreshOnStartup());
    chkSbomAfterBuild.SetChecked(settings->SbomAfterBuild());
    lblProbe.SetCaption("");
}

void TfrmSmartSetupOptions::SaveSettings()
{
    const auto settings = NewSmartSetupSettings();
    settings->BeginUpdate();
    // Three setters, one save. The guard calls EndUpdate even if a setter throws, and being
    // declared after settings it runs before that reference is released.
    const TScopeGuard save([&] { settings->EndUpdate(); });
    settings->SetFolder(Trim(edtFolder.Text()));
    settings->SetRefreshOnStartup(chkRefreshOnStartup.Checked());
    settings->SetSbomAfterBuild(chkSbomAfterBuild.Checked());
}

bool TfrmSmartSetupOptions::ValidateContents(std::string& AError)
{
    const auto folder = Trim(edtFolder.Text());
    // An empty folder is allowed, so the setting can be cleared. AError is written only when the
    // result is false.
    if (folder.empty() || DirectoryExists(folder))
        return true;
    AError = Loc::Format("Options.NoSuchFolder", "This folder does not exist: %s", folder);
    return false;
}

void TfrmSmartSetupOptions::Browse()
{
    // No value means that no folder was chosen, and the edit stays as it is.
    if (const auto folder = SelectDirectory(Loc::Text("Options.SelectFolder", "Select the TMS SmartSetup folder"),
                                            Trim(edtFolder.Text())))
        edtFolder.SetText(*folder);
}

void TfrmSmartSetupOptions::Detect()
{
    const auto folder = DetectTmsFolder("Win32");
    if (folder.empty()) {
        lblProbe.SetCaption(
            Loc::Text("Options.NotDetected", "No TMS SmartSetup folder found in the IDE library path."));
        return;
    }
    // Text first, caption second: the edit's OnChange empties lblProbe and could otherwise wipe
    // the message.
    edtFolder.SetText(folder);
    lblProbe.SetCaption(Loc::Format("Options.Detected", "Found in the IDE library path: %s", folder));
}

void TfrmSmartSetupOptions::Check()
{
    const auto folder = Trim(edtFolder.Text());
    if (folder.empty()) {
        lblProbe.SetCaption(Loc::Text("Options.NoFolder", "No folder entered."));
        return;
    }
    lblProbe.SetCaption(Loc::Text("Options.Checking", "Checking..."));
    // Probe runs on this thread and blocks it, so without the repaint the label would not show the
    // text in the meantime.
    lblProbe.Repaint();
    std::string message;
    const bool usable = NewTmsCli(folder)->Probe(message);
    // Puts the answer on one line: two lines A and B become "A / B".
    message = AdjustLineBreaks(Trim(message), " / ");
    lblProbe.SetCaption(usable ? Loc::Format("Options.CheckOk", "Usable. %s", message)
                               : Loc::Format("Options.CheckFailed", "Not usable: %s", message));
}

} // namespace Kelm::SmartSetup
