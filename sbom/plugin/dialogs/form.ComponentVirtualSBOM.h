// "New Virtual SBOM from Component Entry": turns a component entry of the package map that no virtual SBOM describes
// yet into a new virtual SBOM, which then opens in the IDE's editor. Main thread only.
#pragma once

#include "common/ide/Kelm.OTAHelper.BaseDialog.h"
#include "platform/ui/Containers.h"
#include "platform/ui/ListView.h"
#include "sbom/engine/detection/packages/SBOM.PackageMap.h"

namespace Kelm::Sbom {

class TfrmComponentVirtualSBOM : public TBaseDialog
{
public:
    /// The full path of the file written; nothing when the user cancelled or there was no entry to offer.
    static std::optional<std::string> Execute();

    TfrmComponentVirtualSBOM();

    TListView& lvEntries = Make<TListView>("lvEntries");
    TPanel& pnlBottom = Make<TPanel>("pnlBottom");

private:
    void LoadEntries();
    /// Writes the chosen entry's virtual SBOM; a refused entry keeps the dialog open.
    bool Accept() override;
    /// The path written, or the warning that refuses the entry.
    struct TCreation
    {
        std::string Path;
        std::string Refusal;
    };
    static TCreation CreateVirtualSBOM(const TComponentEntry& AEntry, const std::string& AVersion);

    std::vector<TComponentEntry> FEntries;
    TStringArray FVersions;
    std::string FCreatedFile;
};

} // namespace Kelm::Sbom
