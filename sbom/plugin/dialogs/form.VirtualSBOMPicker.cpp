/*
 * Lists the SBOM files of one folder in a modal dialog and returns the path behind the confirmed
 * row. The constructor reads the folder's index and fills the visible list and a parallel vector
 * of paths in one pass, so the row number alone links what the user sees to what is returned. The
 * free functions build the dialog, run it and treat Cancel and a missing selection alike: both
 * give no path.
 */
#include "sbom/plugin/dialogs/form.VirtualSBOMPicker.h"

#include "common/ide/Kelm.OTAHelper.BaseDialog.h"
#include "platform/ui/ListView.h"
#include "sbom/engine/environment/Tools.global.DataFolder.h"
#include "sbom/engine/environment/Tools.global.VirtualSboms.h"

namespace Kelm::Sbom {
namespace {

constexpr const char* PickHint =
    "### Available SBOMs\n\nEvery `*.cdx.json` of the directory this picker was opened on - the virtual SBOMs or the "
    "external module packages - listed by its `metadata.component`.\n\nA double-click confirms the selection. A file "
    "that cannot be parsed still appears, with its file name under **Name** and the other columns empty.";

class TfrmVirtualSBOMPicker : public TBaseDialog
{
public:
    explicit TfrmVirtualSBOMPicker(const std::string& AFolder) : TBaseDialog("frmVirtualSBOMPicker")
    {
        SetCaption("Select Virtual SBOM");
        lvPick.AddColumn("Name", 220);
        lvPick.AddColumn("Version", 100);
        lvPick.AddColumn("PURL", 290);
        lvPick.SetHint(PickHint);
        lvPick.SetMinSize(0, lvPick.HeightForRows(ListMinRows));
        SetLayout(Column({Grow(lvPick), Row({Stretch(), btnOK, btnCancel})}));
        SetClientSize(640, 360);
        Localize();
        lvPick.OnDblClick = [this] {
            if (lvPick.ItemIndex() >= 0)
                btnOK.Click();
        };
        const TVirtualSBOMIndex index(AFolder);
        // Row n of the list belongs to FFiles[n]. Sorting, filtering or skipping rows in one of
        // the two would return the wrong file.
        for (const auto& entry : index.Entries()) {
            FFiles.push_back(entry.FilePath);
            lvPick.Add(entry.Core.NameOrFileName(entry.FilePath), {entry.Core.Version, entry.Core.Purl});
        }
    }

    std::optional<std::string> Chosen() const
    {
        const int row = lvPick.ItemIndex();
        if (row < 0 || row >= static_cast<int>(FFiles.size()))
            return std::nullopt;
        return FFiles[static_cast<size_t>(row)];
    }

    TListView& lvPick = Make<TListView>("lvPick");

private:
    std::vector<std::string> FFiles;
};

} // namespace

std::optional<std::string> PickSbomFrom(const std::string& AFolder, const std::string& ACaption)
{
    TfrmVirtualSBOMPicker picker(AFolder);
    // Set after construction, since the constructor has already put in the default caption and
    // localized it.
    if (!ACaption.empty())
        picker.SetCaption(ACaption);
    if (picker.ShowModal() != mrOk)
        return std::nullopt;
    return picker.Chosen();
}

std::optional<std::string> PickVirtualSbom()
{
    return PickSbomFrom(GetVirtualSBOMDir());
}

} // namespace Kelm::Sbom
