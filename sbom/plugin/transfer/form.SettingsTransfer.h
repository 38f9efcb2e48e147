// "Export Settings..." and "Import Settings...": the machine's SBOM settings as a ZIP file or a folder, chosen parts of
// them, replaced or merged on import, with a backup first. The settings package of the engine units does the work; the
// dialog reports its outcome in a message box. Main thread only.
#pragma once

#include "common/ide/Kelm.OTAHelper.BaseDialog.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/LabeledControl.h"
#include "platform/ui/Labels.h"
#include "platform/ui/ListBox.h"
#include "sbom/engine/settings/SettingsParts.h"

namespace Kelm::Sbom {

/// What became of an import, so that the caller knows whether cached settings may still be trusted.
enum TSettingsImportOutcome {
    sioCancelled, ///< Nothing was asked of the engine.
    sioRefused,   ///< The package was not usable; nothing changed.
    sioFailed,    ///< Writing failed part-way; some parts may be imported.
    sioImported
};

class TfrmSettingsTransfer : public TBaseDialog
{
public:
    TfrmSettingsTransfer();

    static void ExecuteExport();
    /// True only when the import completed.
    static bool ExecuteImport();
    /// As ExecuteImport, with the outcome told apart.
    static TSettingsImportOutcome RunImport();

    void SetMode(bool AImport);
    TSettingsParts CheckedParts() const;

    TRadioGroup& rgKind = Make<TRadioGroup>("rgKind", "Package");
    TEdit& edtPath = Labeled<TEdit>(*this, {"lblPath", "File or folder:"}, "edtPath");
    TButton& btnBrowse = Make<TButton>("btnBrowse", "Browse...");
    TCheckListBox& clbParts = Labeled<TCheckListBox>(*this, {"lblParts", "Parts:"}, "clbParts");
    TRadioGroup& rgImportMode = Make<TRadioGroup>("rgImportMode", "Import");
    TCheckBox& chkBackup = Make<TCheckBox>("chkBackup", "Back up the current settings first");
    TPanel& pnlBottom = Make<TPanel>("pnlBottom");

private:
    static void ShowResult(const std::string& AText, bool AIsError);
    void btnBrowseClick();
    struct TRefusal
    {
        std::string Text;
        TWinControl* Field = nullptr;
    };
    /// Why the choice is refused and where to mend it; an empty text when it is accepted.
    TRefusal CheckChoice();
    bool Accept() override;

    bool FImport = false;
};

} // namespace Kelm::Sbom
