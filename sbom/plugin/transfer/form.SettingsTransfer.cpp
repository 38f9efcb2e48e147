/*
 * Exports the SBOM settings to a package and imports them from one, with a single modal dialog for
 * both directions. ExecuteExport and RunImport each create the dialog, call SetMode before showing
 * it and read its controls once it closes with mrOk. Accept has CheckChoice look at the input
 * first, and TSettingsBundle, set up on the data folder, does the actual transfer. Exceptions end
 * here as message boxes; an import also tells a package that was refused with the settings
 * unchanged from a failure that may have left parts imported.
 */
#include "sbom/plugin/transfer/form.SettingsTransfer.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/os/Files.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LabeledControl.h"
#include "sbom/engine/environment/Tools.global.DataFolder.h"
#include "sbom/engine/settings/SettingsBundle.h"
#include "sbom/plugin/SBOM.EngineLog.h"
#include "sbom/plugin/ui/Tools.global.UI.h"

namespace Kelm::Sbom {
namespace {

constexpr const char* KindHint =
    "### Package\n\nA **ZIP file** is easy to pass on. A **folder** has the layout of the data folder: it can serve as "
    "data folder of a build agent (`kelmsbom -datadir`), and in a repository its changes show in the diff.";
constexpr const char* PartsHint =
    "### Parts\n\nWhich settings go into the package or are taken over from it. **Package detection** and **Scanner "
    "settings** depend on where the libraries lie and on the tools of a computer: check them after an import on "
    "another computer.\n\nAn import fails if the package does not contain a part checked here; nothing is changed "
    "then.";
constexpr const char* ImportModeHint =
    "### Import\n\n**Replace:** each checked part replaces the existing one; afterwards this computer has exactly the "
    "state of the package for these parts.\n\n**Merge:** existing entries stay. Lists are joined, single values and "
    "the defaults the package names come from the package, and entries, virtual SBOMs and external modules of the "
    "same name are replaced by those of the package.";
constexpr const char* BackupHint =
    "### Backup\n\nSaves all settings of this computer as a package in the folder `Backups` of the data folder before "
    "the import. To undo the import, import that package again.";

// The position of a text is the value of its TSettingsPart, because CheckedParts casts the index.
// A new part needs its text at the matching place.
constexpr const char* PartTexts[] = {"Package detection (skipped folders, ceilings)",
                                     "Lists (licences, ecosystems, reference types, Linux libraries)",
                                     "Defaults for new projects",
                                     "Scanner settings",
                                     "Own package data and component entries",
                                     "Virtual SBOMs",
                                     "External modules"};

// Index of "Folder" in rgKind, which the constructor adds second.
constexpr int KindFolder = 1;
/// The height follows the content, which for an export lacks the import mode and the backup.
constexpr int DialogWidth = 560;

std::string ZipFilter()
{
    return Loc::Text("Settings.ZipFilter", "Settings package (*.zip)") + "|*.zip";
}

// Starts with an empty line so that it can be appended to a result message, and is empty if the
// bundle has written no backup.
std::string BackupText(const TSettingsBundle& ABundle)
{
    if (ABundle.BackupFile().empty())
        return {};
    return "\r\n\r\n" +
           Loc::Format("Settings.BackupWritten", "Backup of the previous settings:%s%s", "\r\n", ABundle.BackupFile());
}

// The message promises unchanged settings, so this is only for errors that ImportFrom raises
// before it writes anything.
TSettingsImportOutcome Refused(const std::exception& AError)
{
    ShowMessageBox(Loc::Format("Settings.ImportInvalid",
                               "The package was NOT imported, the settings are unchanged:%s%s", "\r\n",
                               EngineErrorText(AError).Shown),
                   mtError);
    return sioRefused;
}

} // namespace

TfrmSettingsTransfer::TfrmSettingsTransfer() : TBaseDialog("frmSettingsTransfer")
{
    SetCaption("SBOM settings");
    SetBorderStyle(bsDialog);
    rgKind.Items().Add("ZIP file");
    rgKind.Items().Add("Folder");
    rgKind.SetColumns(2);
    rgKind.SetItemIndex(0);
    for (const auto* text : PartTexts)
        clbParts.Items().Add(text);
    // Room for the seven entries of PartTexts at 20 each, plus 8: 148. The 7 has to follow the
    // number of parts.
    clbParts.SetMinSize(0, 7 * 20 + 8);
    rgImportMode.Items().Add("Replace");
    rgImportMode.Items().Add("Merge");
    rgImportMode.SetColumns(2);
    rgImportMode.SetItemIndex(0);
    chkBackup.SetChecked(true);
    rgKind.SetHint(KindHint);
    clbParts.SetHint(PartsHint);
    rgImportMode.SetHint(ImportModeHint);
    chkBackup.SetHint(BackupHint);
    pnlBottom.SetLayout(Row({Stretch(), btnOK, btnCancel}).Margin(0));
    SetLayout(Column({rgKind, CaptionOf(edtPath), Row({Grow(edtPath), btnBrowse}), CaptionOf(clbParts), clbParts,
                      rgImportMode, chkBackup, Stretch(), pnlBottom}));
    SetClientSize(DialogWidth, 0);
    Localize();
    btnBrowse.OnClick = [this] { btnBrowseClick(); };
}

bool TfrmSettingsTransfer::Accept()
{
    // An empty Text means that the choice is accepted. Field may be used only after Text was found
    // filled, since an accepted choice names no field.
    const auto refusal = CheckChoice();
    if (refusal.Text.empty())
        return true;
    ShowMessageBox(refusal.Text, mtWarning);
    if (refusal.Field->CanFocus())
        refusal.Field->SetFocus();
    return false;
}

// Has to be called before the dialog is shown: the constructor checks no part, so without this
// call the choice would start out empty. The size is set again because hiding the import controls
// changes the height the content needs.
void TfrmSettingsTransfer::SetMode(bool AImport)
{
    FImport = AImport;
    SetCaption(AImport ? Loc::Text("Settings.ImportCaption", "Import SBOM settings")
                       : Loc::Text("Settings.ExportCaption", "Export SBOM settings"));
    rgImportMode.SetVisible(AImport);
    chkBackup.SetVisible(AImport);
    SetClientSize(DialogWidth, 0);
    for (int i = 0; i < clbParts.Items().Count(); ++i)
        clbParts.SetChecked(i, true);
}

TSettingsParts TfrmSettingsTransfer::CheckedParts() const
{
    TSettingsParts parts;
    for (int i = 0; i < clbParts.Items().Count(); ++i)
        if (clbParts.Checked(i))
            parts.insert(static_cast<TSettingsPart>(i));
    return parts;
}

void TfrmSettingsTransfer::ShowResult(const std::string& AText, bool AIsError)
{
    ShowMessageBox(AText, AIsError ? mtError : mtInformation);
}

void TfrmSettingsTransfer::btnBrowseClick()
{
    // The path typed so far is where the prompt starts; a folder that does not exist is not passed
    // on. If the prompt is cancelled, chosen stays empty and the field keeps its text.
    const auto path = Trim(edtPath.Text());
    std::optional<std::string> chosen;
    if (rgKind.ItemIndex() == KindFolder)
        chosen = SelectDirectory(CaptionOf(edtPath).Caption(), DirectoryExists(path) ? path : std::string());
    else if (FImport)
        chosen = PromptOpenFile({.Filter = ZipFilter(), .FileName = path});
    else
        chosen = PromptSaveFile({.Filter = ZipFilter(), .FileName = path, .DefaultExt = "zip"});
    if (chosen)
        edtPath.SetText(*chosen);
}

// Checks the path, then the parts, then whether the source exists, and returns the first
// objection. An import takes a file or a folder, whatever rgKind says.
TfrmSettingsTransfer::TRefusal TfrmSettingsTransfer::CheckChoice()
{
    const auto path = Trim(edtPath.Text());
    if (path.empty())
        return {Loc::Text("Settings.NoPath", "Choose a file or folder."), &edtPath};
    if (CheckedParts().empty())
        return {Loc::Text("Settings.NoParts", "Check at least one part."), &clbParts};
    if (FImport && !FileExists(path) && !DirectoryExists(path))
        return {Loc::Format("Settings.SourceMissing", "The package %s does not exist.", path), &edtPath};
    // Besides checking, this completes the field: "settings" becomes "settings.zip". It comes
    // last, so a refused choice leaves the text as typed.
    if (!FImport && rgKind.ItemIndex() != KindFolder && !EndsWithText(path, ".zip"))
        edtPath.SetText(edtPath.Text() + ".zip");
    return {};
}

void TfrmSettingsTransfer::ExecuteExport()
{
    TfrmSettingsTransfer dialog;
    dialog.SetMode(false);
    if (dialog.ShowModal() != mrOk)
        return;
    // Read only after the dialog has closed, because CheckChoice may have added the extension.
    const auto path = Trim(dialog.edtPath.Text());
    try {
        TSettingsBundle(GetDataDir()).ExportTo(path, dialog.CheckedParts());
        ShowResult(Loc::Format("Settings.Exported",
                               "The settings were exported to:%s%s%sThe messages window (Kelm) names what was left "
                               "out and any URL with user info.",
                               "\r\n", path, "\r\n\r\n"),
                   false);
    } catch (const std::exception& error) {
        ShowResult(Loc::Format("Settings.ExportFailed", "The settings were NOT exported:%s%s", "\r\n",
                               EngineErrorText(error).Shown),
                   true);
    }
}

bool TfrmSettingsTransfer::ExecuteImport()
{
    // False covers cancelled, refused and failed alike, so it does not mean that the settings are
    // unchanged; RunImport tells these apart.
    return RunImport() == sioImported;
}

TSettingsImportOutcome TfrmSettingsTransfer::RunImport()
{
    TfrmSettingsTransfer dialog;
    dialog.SetMode(true);
    if (dialog.ShowModal() != mrOk)
        return sioCancelled;
    const auto path = Trim(dialog.edtPath.Text());
    // 1 is the index of "Merge", added second in the constructor.
    const auto mode = dialog.rgImportMode.ItemIndex() == 1 ? simMerge : simReplace;
    // Stands outside the try block so that the last handler can still ask it for the backup file.
    TSettingsBundle bundle(GetDataDir());
    try {
        bundle.ImportFrom(path, dialog.CheckedParts(), mode, dialog.chkBackup.Checked());
    } catch (const ESettingsBundleInvalid& error) {
        return Refused(error);
    } catch (const EArgumentException& error) {
        return Refused(error);
    } catch (const std::exception& error) {
        // Some parts may have been replaced by now, so the message also names the backup, if one
        // was written, as the way back.
        ShowResult(Loc::Format("Settings.ImportFailed", "The import failed, parts may already be imported:%s%s", "\r\n",
                               EngineErrorText(error).Shown) +
                       BackupText(bundle),
                   true);
        return sioFailed;
    }
    ShowResult(Loc::Format("Settings.Imported",
                           "The settings were imported from:%s%s%sThe messages window (Kelm) names per part what was "
                           "added, replaced or removed, and ceilings whose folder is missing.",
                           "\r\n", path, "\r\n\r\n") +
                   BackupText(bundle),
               false);
    return sioImported;
}

} // namespace Kelm::Sbom
