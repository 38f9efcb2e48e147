/*
 * Keeps one static table of hook sets and answers each request by walking it, so a window added to
 * the table gets its menu item and its registration without further code. Registration runs
 * forward through the table, its undoing backward. The remaining menu items are plain commands
 * placed around the two window groups. After a settings import the cached configuration goes
 * first, and then the lists reload.
 */
#include "sbom/plugin/SBOM.Windows.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/ui/Menus.h"
#include "sbom/engine/environment/SbomConfig.h"
#include "sbom/plugin/Wizard.NewSBOMFile.h"
#include "sbom/plugin/dialogs/form.ProjectOptions.h"
#include "sbom/plugin/transfer/form.SettingsTransfer.h"
#include "sbom/plugin/windows/DockForm.ExternalModules.h"
#include "sbom/plugin/windows/DockForm.Project.h"
#include "sbom/plugin/windows/DockForm.VirtualSBOMs.h"

#include <algorithm>
#include <ranges>
#include <vector>

namespace Kelm::Sbom {

// Built on the first call and kept until the program exits, so the returned span stays valid for
// callers that hold it.
std::span<const TSbomWindow> SbomWindows()
{
    // In menu order.
    static const std::vector<TSbomWindow> windows{
        DockWindow<TfrmEditorDPK>(TSbomMenuGroup::Project, "ProjectInfo", "Project Info"),
        DockWindow<TfrmEditorStatic>(TSbomMenuGroup::Folders, "VirtualSBOMs", "Virtual SBOMs"),
        DockWindow<TfrmEditorExternalModules>(TSbomMenuGroup::Folders, "ExternalModules", "External Modules"),
    };
    return windows;
}

void RegisterSbomWindows(const TRef<INTAServices>& ANTA)
{
    for (const auto& window : SbomWindows()) {
        window.UseNTAServices(ANTA);
        window.RegisterClass();
    }
}

void UnregisterSbomWindows()
{
    // Two passes: every class is unregistered before the first one loses its services, so no
    // window that still exists finds them cleared.
    for (const auto& window : SbomWindows() | std::views::reverse)
        window.UnregisterClass();
    for (const auto& window : SbomWindows() | std::views::reverse)
        window.UseNTAServices(nullptr);
}

void RefreshSbomWindowLists()
{
    for (const auto& window : SbomWindows())
        if (window.RefreshList)
            window.RefreshList();
}

void RefreshVirtualSbomsWindow()
{
    const auto windows = SbomWindows();
    // The literal must match the name in the table. After a rename there nothing would be found,
    // and this refresh would silently do nothing.
    const auto found =
        std::ranges::find_if(windows, [](const TSbomWindow& AWindow) { return AWindow.Name == "VirtualSBOMs"; });
    if (found != windows.end() && found->RefreshList)
        found->RefreshList();
}

namespace {

/// A failed import may have written some parts already, so the cached settings go then too: no options page may
/// write the old values back over them, and the windows show what the folders hold now.
void ImportSettings()
{
    const auto outcome = TfrmSettingsTransfer::RunImport();
    // Any other outcome leaves the cache and the windows as they are.
    if (outcome != sioImported && outcome != sioFailed)
        return;
    ResetConfig();
    RefreshSbomWindowLists();
}

void AddWindowItems(TMenuItem& ARoot, TSbomMenuGroup AGroup)
{
    for (const auto& window : SbomWindows())
        if (window.Group == AGroup) {
            const std::string name(window.Name);
            // "ProjectInfo" gives the key "Menu.ProjectInfo", with the table's "Project Info" as
            // the text passed along.
            ARoot.Add(name, Loc::Text("Menu." + name, std::string(window.Caption)), window.Show);
        }
}

} // namespace

void AddSbomMenuItems(TMenuItem& ARoot)
{
    ARoot.Add("NewFile", Loc::Text("Menu.NewFile", "New SBOM File..."), &NewSBOMFileCommand);
    ARoot.AddSeparator();
    AddWindowItems(ARoot, TSbomMenuGroup::Project);
    ARoot.Add("ProjectSettings", Loc::Text("Menu.ProjectSettings", "Project Settings"), &ShowProjectSettings);
    ARoot.AddSeparator();
    AddWindowItems(ARoot, TSbomMenuGroup::Folders);
    ARoot.AddSeparator();
    ARoot.Add("ExportSettings", Loc::Text("Menu.ExportSettings", "Export Settings..."),
              &TfrmSettingsTransfer::ExecuteExport);
    ARoot.Add("ImportSettings", Loc::Text("Menu.ImportSettings", "Import Settings..."), &ImportSettings);
}

} // namespace Kelm::Sbom
