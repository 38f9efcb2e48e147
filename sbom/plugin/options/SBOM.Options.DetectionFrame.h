// The options page "SBOM.Package Detection": skipped folder names, ceilings and the user's component entries. Lines
// are checked while the user types and what has no effect shows in red below each list. Component entries go into
// package-map.json of the data folder, and only when one was changed. Main thread only.
#pragma once

#include "common/ide/Kelm.OTAHelper.BaseFrame.h"
#include "common/ide/Kelm.OTAHelper.Options.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Edits.h"
#include "platform/ui/LabeledControl.h"
#include "platform/ui/Labels.h"
#include "platform/ui/Pages.h"
#include "platform/ui/StringGrid.h"
#include "sbom/engine/detection/packages/SBOM.PackageMap.h"

#include <memory>

namespace Kelm::Sbom {

// Options page whose controls are public references and whose working state is private.
// LoadSettings must run before the component rows are used, because it brings grdComponents and
// FComponents to the same length and creates the index. From then on the row buttons keep the two
// in step, and SaveSettings reads the entries back through ReadComponentRow.
class TfrmSbomDetectionFrame : public TBaseFrame, public IKelmOptionsFrame
{
public:
    explicit TfrmSbomDetectionFrame(TComponent* AOwner);
    ~TfrmSbomDetectionFrame() override;

    void LoadSettings() override;
    void SaveSettings() override;
    bool ValidateContents(std::string& AError) override;

    // Declared before the tabs, which are created from it in their initializers; members are
    // initialized in the order of declaration.
    TPageControl& pgcDetection = Make<TPageControl>("pgcDetection");
    TTabSheet& tabSkipped = pgcDetection.AddPage("tabSkipped", "Skipped folders");
    TTabSheet& tabCeilings = pgcDetection.AddPage("tabCeilings", "Ceilings");
    TTabSheet& tabComponents = pgcDetection.AddPage("tabComponents", "Component entries");
    TStringGrid& grdSkip = Make<TStringGrid>("grdSkip");
    TButton& btnSkipAdd = Make<TButton>("btnSkipAdd", "Add");
    TButton& btnSkipRemove = Make<TButton>("btnSkipRemove", "Remove");
    TButton& btnSkipDefaults = Make<TButton>("btnSkipDefaults", "Add defaults");
    TLabel& lblSkipProblem = Make<TLabel>("lblSkipProblem");
    TEdit& edtSkipTest = Labeled<TEdit>(*this, {"lblSkipTest", "Test a folder name:"}, "edtSkipTest");
    TLabel& lblSkipTestResult = Make<TLabel>("lblSkipTestResult");
    TStringGrid& grdCeilings = Make<TStringGrid>("grdCeilings");
    TButton& btnCeilingAdd = Make<TButton>("btnCeilingAdd", "Add");
    TButton& btnCeilingRemove = Make<TButton>("btnCeilingRemove", "Remove");
    TButton& btnCeilingBrowse = Make<TButton>("btnCeilingBrowse", "Folder...");
    TLabel& lblCeilingProblem = Make<TLabel>("lblCeilingProblem");
    TStringGrid& grdComponents = Make<TStringGrid>("grdComponents");
    TButton& btnComponentAdd = Make<TButton>("btnComponentAdd", "Add");
    TButton& btnComponentRemove = Make<TButton>("btnComponentRemove", "Remove");
    TButton& btnComponentBrowse = Make<TButton>("btnComponentBrowse", "Folder...");
    TLabel& lblComponentProblem = Make<TLabel>("lblComponentProblem");
    TLabel& lblComponentVirtual = Make<TLabel>("lblComponentVirtual");
    // Uses the same columns as grdComponents but has no buttons, no edit handler and no
    // counterpart in FComponents.
    TStringGrid& grdShipped = Labeled<TStringGrid>(*this, {"lblShipped", "Shipped entries (read only):"}, "grdShipped");

private:
    // Result of one check over all grids. The first BlockingComponents elements of Components
    // refuse the page; the ones after them are missing folders that are only shown.
    struct TProblems
    {
        TStringArray Skip, Ceilings, Components;
        /// The components' problems that refuse the page: entries that have no effect anywhere.
        size_t BlockingComponents = 0;
    };

    void PrepareGrids();
    void LayOut();
    void Wire();
    void AddRowClick(TStringGrid& AGrid);
    void RemoveRowClick(TStringGrid& AGrid);
    void BrowseFolderClick(TStringGrid& AGrid);
    void btnSkipDefaultsClick();
    // Common step after a cell has changed, by typing or by the folder dialog.
    void GridSetEditText(TStringGrid& AGrid, int ARow);
    void ShowComponentRow(TStringGrid& AGrid, int ARow, const TComponentEntry& AEntry) const;
    TComponentEntry ReadComponentRow(int ARow) const;
    bool IsComponentRowEmpty(int ARow) const;
    TStringArray SkipLines() const;
    TProblems CollectProblems() const;
    void RefreshProblems();
    void ShowVirtualSbomFor(int ARow);
    void UpdateSkipTest();

    // Stored entries behind the rows of grdComponents, element i for row i + 1. The cells hold the
    // newer text; these elements supply the fields without a column. Holds at least one element
    // after LoadSettings.
    std::vector<TComponentEntry> FComponents;
    // Set by adding, removing or editing a component row, cleared by loading and by a successful
    // save.
    bool FComponentsChanged = false;
    // Changed by "Add defaults" in memory only and written together with the skip list.
    TStringArray FKnownDefaults;
    // Null until the first LoadSettings; ShowVirtualSbomFor checks for that.
    std::unique_ptr<TVirtualSBOMIndex> FVirtualIndex;
};

} // namespace Kelm::Sbom
