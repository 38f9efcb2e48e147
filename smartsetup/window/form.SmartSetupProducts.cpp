/*
 * Shows the product catalog as a grouped, filterable list and collects the user's commands in a
 * mailbox instead of running them. Data enters through the Products* functions; ShowCatalog reads
 * a catalog, carries the old selection over and rebuilds navigation and list from it. The catalog,
 * not the check boxes, holds the selection, so a row hidden by a filter stays selected. Commands
 * for the plug-in wait in the mailbox until a Take* function fetches and clears them. From
 * creation to destruction of the window, a sink in the application's exception handler turns
 * failures of its controls into status text.
 */
#include "smartsetup/window/form.SmartSetupProducts.h"

#include "common/hints/Kelm.CompLib.MdHint.h"
#include "common/ide/Kelm.OTAHelper.BaseForm.h"
#include "common/ide/Kelm.OTAHelper.Loc.Controls.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/os/Environment.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Containers.h"
#include "platform/ui/CustomControl.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Images.h"
#include "platform/ui/Labels.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Timer.h"
#include "smartsetup/engine/Kelm.SmartSetup.Actions.h"
#include "smartsetup/engine/Kelm.SmartSetup.Model.h"
#include "smartsetup/window/Kelm.SmartSetup.Colors.h"
#include "smartsetup/window/Kelm.SmartSetup.Symbols.h"
#include "smartsetup/window/Kelm.SmartSetup.UIRequest.h"
#include "smartsetup/window/form.SmartSetupCredentials.h"
#include "smartsetup/window/form.SmartSetupRestore.h"
#include "smartsetup/window/form.SmartSetupServers.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace Kelm::SmartSetup {
namespace {

// A navigation row stores its view as this value plus one, because 0 marks a row that is only a
// heading. A new view needs a row in RebuildNav and a case in PassesFilter.
enum class TNavView { nvAll, nvInstalled, nvUpdates, nvPinned, nvServer };

// GetProductMeta fills this by position, so the order of the fields matters. When only the Refused
// text of a target is filled, the context menu shows its item disabled, with that text as the
// hint.
struct TProductMetaInfo
{
    std::string Docs;
    std::string DocsRefused;
    std::string HelpFile;
    std::string HelpFileRefused;
    bool Installed = false;
    bool Updatable = false;
    std::string Details;
};

struct TMark
{
    /// Finished, or a format that the row and the product's id fill in.
    std::string Text;
    // Set only for row marks. Without it Text is used as it stands, so a percent sign in a plain
    // mark is not read as a format.
    std::optional<int> Row;
    std::string Id;

    std::string Spelt() const { return Row ? Format(RuntimePattern(Text), *Row, Id) : Text; }
};

/// The mailbox and the state that outlive a window.
struct TMailbox
{
    // Starts false although there is no window yet, so it says something only together with
    // Window, as in ProductsWindowOpen.
    bool Closed = false;
    bool RefreshWanted = false;
    bool CancelFetchWanted = false;
    int ActionCode = 0;
    std::string ActionText;
    std::string LastUIError;
    /// Where the window is, for the report of a failure.
    TMark Mark;
    TProductMetaProvider Provider;
} Mailbox;

// Replaces the whole mark, so the row and id of an earlier SetRowMark do not cling to a plain one.
void SetMark(std::string AMark)
{
    Mailbox.Mark = {std::move(AMark)};
}

/// A search in a long list marks each row twice, so the row's mark is spelt out only when a failure reports it.
void SetRowMark(const char* AFormat, int ARow, const std::string& AId)
{
    Mailbox.Mark.Text = AFormat;
    Mailbox.Mark.Row = ARow;
    Mailbox.Mark.Id = AId;
}

// There is one slot: an action posted before the previous one was taken replaces it. A code of 0
// stands for an empty slot, and an empty AText with ucBuild or an SBOM code stands for all
// products.
void PostAction(int ACode, const std::string& AText)
{
    Mailbox.ActionCode = ACode;
    Mailbox.ActionText = AText;
}

std::string SnapshotFileName()
{
    // Here COMPUTERNAME falls back to the host name.
    return Format("tms-snapshot-%s-%s.yaml", GetEnvironmentVariable("COMPUTERNAME"),
                  FormatDateTime("yyyy-mm-dd", Now()));
}

class TfrmSmartSetupProducts;
// Set once the constructor has returned and cleared before the destructor runs, so code running
// during either finds no window.
TfrmSmartSetupProducts* Window = nullptr;

// The member initialisers create the controls before the constructor's body runs. The tool buttons
// and menu items are null until BuildToolbars and BuildMenus have filled them, so both must come
// before anything that uses those pointers.
class TfrmSmartSetupProducts : public TBaseForm
{
    static constexpr int WindowMargin = 12;
    static constexpr int NavWidth = 170;
    static constexpr int NavGap = 6;
    static constexpr int SearchMinWidth = 220;

public:
    TfrmSmartSetupProducts();
    ~TfrmSmartSetupProducts() override;

    void ShowCatalog(const std::string& AInstalledJson, const std::string& ARemoteJson, const std::string& AFetchedAt);
    void ShowNotice(const std::string& AText);
    void SetBusy(const std::string& AText);
    void SetRestartPending(bool APending);
    void SetFetching(bool AFetching);
    void ShowStatus(const std::string& AText) { lblStatus.SetCaption(AText); }

    // pnlTools
    TPanel& pnlTools = Make<TPanel>("pnlTools");
    TToolBar& tbTools = Make<TToolBar>("tbTools");
    TEdit& edtSearch = Make<TEdit>("edtSearch");
    // pnlSelection
    TPanel& pnlSelection = Make<TPanel>("pnlSelection");
    TLabel& lblSelected = Make<TLabel>("lblSelected", "0 selected");
    TToolBar& tbActions = Make<TToolBar>("tbActions");
    TListView& lvNav = Make<TListView>("lvNav");
    TListView& lvProducts = Make<TListView>("lvProducts");
    TPanel& pnlRestart = Make<TPanel>("pnlRestart");
    TImage& imgRestart = Make<TImage>("imgRestart");
    TLabel& lblRestart = Make<TLabel>("lblRestart");
    TPanel& pnlStatus = Make<TPanel>("pnlStatus");
    TLabel& lblStatus = Make<TLabel>("lblStatus", "No data fetched yet.");
    TPanel& pnlWait = Make<TPanel>("pnlWait");
    TLabel& lblWait = Make<TLabel>("lblWait", "Fetching the product list");
    TTimer& tmrWait = Make<TTimer>("tmrWait");
    TTimer& tmrRestart = Make<TTimer>("tmrRestart");
    TPopupMenu& pmProduct = Make<TPopupMenu>("pmProduct");
    TPopupMenu& pmBuild = Make<TPopupMenu>("pmBuild");
    TPopupMenu& pmSbom = Make<TPopupMenu>("pmSbom");
    TPopupMenu& pmManage = Make<TPopupMenu>("pmManage");
    TImageCollection& icSymbols = Make<TImageCollection>("icSymbols");
    TImageList& imlSymbols = Make<TImageList>("imlSymbols");

    TToolButton* tbRefresh = nullptr;
    TToolButton* tbCancelRefresh = nullptr;
    TToolButton* tbUpdateAll = nullptr;
    TToolButton* tbManage = nullptr;
    TToolButton* tbSelectAll = nullptr;
    TToolButton* tbSelectNone = nullptr;
    TToolButton* tbaInstall = nullptr;
    TToolButton* tbaUpdate = nullptr;
    TToolButton* tbaBuild = nullptr;
    TToolButton* tbaSbom = nullptr;
    TMenuItem* miDocs = nullptr;
    TMenuItem* miHelpFile = nullptr;
    TMenuItem* miSep1 = nullptr;
    TMenuItem* miInstallOne = nullptr;
    TMenuItem* miUpdateOne = nullptr;
    TMenuItem* miBuildOne = nullptr;
    TMenuItem* miUninstallOne = nullptr;
    TMenuItem* miSbomOne = nullptr;
    TMenuItem* miPinOne = nullptr;
    TMenuItem* miUnpinOne = nullptr;
    TMenuItem* miBuildSelection = nullptr;
    TMenuItem* miSbomSelection = nullptr;
    TMenuItem* miSbomForce = nullptr;
    TMenuItem* miMngServers = nullptr;
    TMenuItem* miMngCredentials = nullptr;

protected:
    void ThemeApplied() override;

private:
    void BuildToolbars();
    void BuildMenus();
    void AssignImages();
    void LocalizeColumns();
    std::string ProductIdOf(const TListItem& AItem) const;
    TProductMetaInfo GetProductMeta(const std::string& AId) const;
    void LoadSbomIds();
    int SbomImageIndex(const TProductInfo& AProduct) const;
    static int StateImageIndex(const TProductInfo& AProduct);
    static std::string StatusText(TProductStatus AStatus);
    bool PassesFilter(const TProductInfo& AProduct, std::string_view ASearch) const;
    int GroupIdFor(const std::string& APath, std::map<std::string, int>& AMap);
    void RebuildNav();
    void AddNavRow(const std::string& ACaption, std::optional<int> ACount, int AView, const std::string& AServer);
    void SelectNavRow(TNavView AView, const std::string& AServer);
    void UpdateSelectionPanel();
    void UpdateStatusLine(int AShown, int ATotal);
    void RebuildTree();
    int SbomActionCode() const { return miSbomForce->Checked() ? ucSbomForce : ucSbom; }
    std::string SelectedIdsText() const;
    void PostSelected(int ACode);
    void PostForMenuProduct(int ACode);
    void ProductChecked(TListItem& AItem);
    void NavSelected(TListItem& AItem, bool ASelected);
    void ProductsContextPopup(TPoint APos, bool& AHandled);
    void ProductsMouseMove(TMouseEvent& AEvent);
    void DrawGroupHeader(TListGroup& AGroup, TCanvas& ACanvas, const TRect& ARect);
    void ApplyRestartPhase();
    void SaveSnapshot();
    void RestoreSnapshot();
    void ShowServers();
    int ListedTotal() const { return FCatalog ? FCatalog->Counts().Total : 0; }

    int FWaitPhase = 0;
    // Position in the pulse of the restart bar, 0 to 15; ApplyRestartPhase turns it into a colour.
    int FRestartStep = 0;
    TColor FRestartIdle = clBtnFace;
    TColor FRestartAccent = FallbackAccent;
    std::string FWaitText;
    TNavView FNavView = TNavView::nvAll;
    std::string FNavServer;
    // Null until a catalog has been read, and again after a notice, blank input or a catalog that
    // cannot be read, so each use needs a test.
    TRef<ISmartSetupCatalog> FCatalog;
    std::string FFetchedAt;
    // True while code fills the lists. The handlers for ticks, search text and navigation then
    // neither write to the catalog nor rebuild the list. Methods that set it restore the previous
    // value instead of false, so they can be nested.
    bool FUpdating = false;
    // Empty means that no run is in progress; the action buttons and the status line depend on it.
    std::string FBusyStep;
    // Counted anew by each RebuildTree. Ticking a row in between cannot change it, because only
    // listed rows can be ticked.
    int FHiddenSelected = 0;
    // The product that was right-clicked last; the menu's handlers need it after
    // ProductsContextPopup has let go of the row.
    std::string FMenuProductId;
    // The row the current hint belongs to. It is only compared, not dereferenced, and RebuildTree
    // resets it before the rows go.
    TListItem* FHintItem = nullptr;
    // Leads from a list group's id back to its path, from which ProductIdOf puts a product's id
    // together.
    std::map<int, std::string> FGroupPaths;
    std::set<std::string> FSbomIds;
    // Tells "no product has an SBOM" from "the list could not be had", which an empty FSbomIds
    // alone cannot.
    bool FSbomKnown = false;
};

TfrmSmartSetupProducts::TfrmSmartSetupProducts()
{
    SetMark("Create: DFM loaded");
    SetName("frmSmartSetupProducts");
    SetCaption("TMS SmartSetup products");
    Position = poScreenCenter;
    SetClientSize(1100, 620);
    lvNav.SetShowColumnHeaders(false);
    lvNav.AddColumn("", 110);
    lvNav.AddColumn("", 46, taRightJustify);
    lvNav.HideSelection = false;
    lvNav.SetFixedSize(NavWidth, 0);
    lvProducts.SetCheckboxes(true);
    // The order is relied on elsewhere: LocalizeColumns pairs its keys with it, RebuildTree fills
    // the cells in it, and OnDrawCell draws into index 2, the SBOM column.
    for (const auto& [caption, width] : {std::pair{"Product", 180},
                                         {"Name", 240},
                                         {"SBOM", 55},
                                         {"Installed", 90},
                                         {"Available", 90},
                                         {"Status", 140},
                                         {"License", 80},
                                         {"Server", 100}})
        lvProducts.AddColumn(caption, width);
    lvProducts.SetShowHint(true);
    lvProducts.OnDrawGroupHeader = [this](TListGroup& AGroup, TCanvas& ACanvas, const TRect& ARect) {
        DrawGroupHeader(AGroup, ACanvas, ARect);
    };
    lvProducts.OnItemChecked = [this](TListItem& AItem) { ProductChecked(AItem); };
    lvProducts.OnDrawCell = [this](TListItem& AItem, TCellPaint& ACell) {
        // The pointer form of any_cast gives null for a row whose Data is not set yet, so a paint
        // at that moment draws nothing instead of throwing. A negative index means no symbol.
        const auto* image = std::any_cast<int>(&AItem.Data);
        if (ACell.Column != 2 || !image || *image < 0)
            return;
        // Centred in the cell: in one 55 wide, a symbol 16 wide starts (55 - 16) / 2 = 19 from the
        // left edge.
        imlSymbols.Draw(ACell.Canvas, ACell.Rect.Left + (ACell.Rect.Width() - imlSymbols.Width) / 2,
                        ACell.Rect.Top + (ACell.Rect.Height() - imlSymbols.Height) / 2, *image);
    };
    lvProducts.OnContextPopup = [this](TPoint APos, bool& AHandled) { ProductsContextPopup(APos, AHandled); };
    lvProducts.OnMouseMove = [this](TMouseEvent& AEvent) { ProductsMouseMove(AEvent); };
    lvNav.OnSelectItem = [this](TListItem& AItem, bool ASelected) { NavSelected(AItem, ASelected); };
    edtSearch.SetTextHint("Filter by name or id");
    edtSearch.SetMinSize(SearchMinWidth, 0);
    edtSearch.OnChange = [this] {
        if (!FUpdating)
            RebuildTree();
    };
    lblStatus.SetEllipsisPosition(epEndEllipsis);
    lblRestart.SetWordWrap(true);
    tmrWait.SetInterval(400);
    tmrWait.OnTimer = [this] {
        // Runs through 0, 1, 2, 3 and back to 0, so the text gains up to three dots and then loses
        // them all.
        FWaitPhase = (FWaitPhase + 1) % 4;
        lblWait.SetCaption(FWaitText + std::string(FWaitPhase, '.'));
    };
    tmrRestart.SetInterval(90);
    tmrRestart.OnTimer = [this] {
        FRestartStep = (FRestartStep + 1) % 16;
        ApplyRestartPhase();
    };
    BuildToolbars();
    BuildMenus();

    SetMark("Create: column headers");
    LocalizeColumns();
    SetMark("Create: toolbar");
    // Tested once, so the request handler must be set before the window is made; otherwise both
    // entries stay disabled as long as this window exists.
    miMngServers->SetEnabled(HasUIRequestHandler());
    miMngCredentials->SetEnabled(HasUIRequestHandler());
    SetMark("Create: symbols");
    AssignImages();

    pnlTools.SetLayout(Row({Grow(tbTools), edtSearch}).Margin(4));
    pnlSelection.SetLayout(Row({lblSelected, Stretch(), tbActions}).Margin(4));
    pnlSelection.SetVisible(false);
    pnlRestart.SetLayout(Row({imgRestart, Grow(lblRestart)}).Margin(6));
    pnlRestart.SetVisible(false);
    pnlStatus.SetLayout(Row({Grow(lblStatus)}).Margin(4));
    pnlWait.SetLayout(Row({lblWait}).Margin(16));
    pnlWait.SetBorder(true);
    SetLayout(
        Column({pnlTools, pnlSelection, Grow(Row({lvNav, Grow(lvProducts)}).Spacing(NavGap)), pnlRestart, pnlStatus})
            .Spacing(2)
            .Margin(WindowMargin));
    // Wide enough for every column of the products, so that the last one needs no sideways scrolling.
    SetClientSize(std::max(ClientWidth(), 2 * WindowMargin + NavWidth + NavGap + lvProducts.WidthForColumns()),
                  ClientHeight());
    // Has the form as parent but is left out of its layout, so that SetFetching can place it over
    // the list.
    pnlWait.SetParent(this);
    pnlWait.SetVisible(false);

    SetMark("Create: translate");
    LocalizeComponents(*this);
    // Wider where the tool bar's captions in the window's language need it, which they do in German.
    constexpr int ToolsMargin = 4;
    constexpr int ToolsGap = 6;
    // Measured after the translation, since captions change the width. With buttons 600 wide this
    // is 2 * (12 + 4) + 600 + 6 + 220 = 858, which beats the floor of 780.
    SetMinSize(std::max(780, 2 * (WindowMargin + ToolsMargin) + tbTools.WidthForButtons() + ToolsGap + SearchMinWidth),
               420);
    // Taken after the translation and before the first dot, because tmrWait builds each caption
    // from this text.
    FWaitText = lblWait.Caption();
    SetMark("Create: Markdown hints");
    AttachMdHint(*this);
    SetMark("Create: server selection");
    RebuildNav();
    UpdateStatusLine(0, 0);
    OnShow = [this] { ThemeApplied(); };
    // Closing only hides the form. The object stays until DestroyProductsWindow, and the flag is
    // what makes ProductsWindowOpen answer false.
    OnClose = [](TCloseAction& AAction) {
        Mailbox.Closed = true;
        AAction = caHide;
    };
    SetMark("Create: done");
}

// The handler holds a pointer to this object, so it is detached before the members go; a repaint
// during teardown would otherwise call into a partly destroyed form.
TfrmSmartSetupProducts::~TfrmSmartSetupProducts()
{
    lvProducts.OnDrawGroupHeader = nullptr;
}

// Buttons meant for the plug-in only write to the mailbox and return at once, while the two
// selection buttons change the catalog and redraw the list. The buttons added without a handler
// get a drop-down menu in AssignImages.
void TfrmSmartSetupProducts::BuildToolbars()
{
    tbTools.SetShowCaptions(true);
    tbRefresh = &tbTools.AddButton("tbRefresh", "Reload list", [] { Mailbox.RefreshWanted = true; });
    tbRefresh->SetHint("Fetches the product list from the servers again. **Changes nothing on this machine.**");
    tbCancelRefresh = &tbTools.AddButton("tbCancelRefresh", "Cancel", [] { Mailbox.CancelFetchWanted = true; });
    tbCancelRefresh->SetHint("Stops fetching the product list. The list shown so far stays as it is.");
    tbCancelRefresh->SetVisible(false);
    tbUpdateAll = &tbTools.AddButton("tbUpdateAll", "Update all", [] { PostAction(ucUpdateAll, ""); });
    tbUpdateAll->SetHint("Installs the newest version of every installed product (tms self-update, tms update). "
                         "**This changes the installation.**");
    tbTools.AddSeparator();
    tbManage = &tbTools.AddButton("tbManage", "Manage");
    tbTools.AddSeparator();
    tbSelectAll = &tbTools.AddButton("tbSelectAll", "Select all", [this] {
        if (!FCatalog)
            return;
        // Selects the listed rows in addition to what is selected already: with 5 rows listed and
        // 2 selected products hidden by the filter, 7 are selected afterwards. The ids come from
        // the rows, so the list may be rebuilt only after the loop.
        for (int i = 0; i < lvProducts.Count(); ++i)
            FCatalog->SetSelected(ProductIdOf(lvProducts.Item(i)), true);
        RebuildTree();
    });
    tbSelectNone = &tbTools.AddButton("tbSelectNone", "Clear", [this] {
        if (!FCatalog)
            return;
        // Takes hidden products out of the selection too, unlike unticking the listed rows one by
        // one.
        FCatalog->ClearSelection();
        RebuildTree();
    });
    tbActions.SetShowCaptions(true);
    tbaInstall = &tbActions.AddButton("tbaInstall", "Install", [this] { PostSelected(ucInstall); });
    tbaUpdate = &tbActions.AddButton("tbaUpdate", "Update", [this] { PostSelected(ucUpdate); });
    tbaBuild = &tbActions.AddButton("tbaBuild", "Build");
    tbaSbom = &tbActions.AddButton("tbaSbom", "SBOM");
}

// Handlers read the selection, the right-clicked product and the overwrite option when an item is
// clicked, not when the menu is built, so the menus are made once and afterwards only shown,
// hidden or enabled.
void TfrmSmartSetupProducts::BuildMenus()
{
    auto& product = pmProduct.Items();
    // These two items and the separator must stay the first three entries, because
    // ProductsContextPopup skips three when it looks for visible actions.
    miDocs = &product.Add("miDocs", "Documentation...", [this] { PostForMenuProduct(ucOpenDocs); });
    miHelpFile = &product.Add("miHelpFile", "Help file...", [this] { PostForMenuProduct(ucOpenHelpFile); });
    miSep1 = &product.AddSeparator("miSep1");
    miInstallOne = &product.Add("miInstallOne", "Install...", [this] { PostForMenuProduct(ucInstall); });
    miUpdateOne = &product.Add("miUpdateOne", "Update...", [this] { PostForMenuProduct(ucUpdate); });
    miBuildOne = &product.Add("miBuildOne", "Build...", [this] { PostForMenuProduct(ucBuild); });
    miUninstallOne = &product.Add("miUninstallOne", "Uninstall...", [this] { PostForMenuProduct(ucUninstall); });
    miSbomOne = &product.Add("miSbomOne", "Generate SBOM...", [this] { PostForMenuProduct(SbomActionCode()); });
    miPinOne = &product.Add("miPinOne", "Pin version...", [this] { PostForMenuProduct(ucPin); });
    miUnpinOne = &product.Add("miUnpinOne", "Remove pin...", [this] { PostForMenuProduct(ucUnpin); });
    // ProductsContextPopup sets up the items for the clicked row and opens the menu itself.
    pmProduct.AutoPopup = false;

    auto& build = pmBuild.Items();
    miBuildSelection = &build.Add("miBuildSelection", "Build selected products", [this] { PostSelected(ucBuild); });
    // The empty text makes this the build of everything, with the same code as the build of a
    // selection.
    build.Add("miBuildAll", "Build everything (changed only)", [] { PostAction(ucBuild, ""); });
    build.Add("miBuildFull", "Rebuild everything (-full)", [] { PostAction(ucBuildFull, ""); });
    pmBuild.OnPopup = [this] { miBuildSelection->SetVisible(FCatalog && FCatalog->Counts().Selected > 0); };

    auto& sbom = pmSbom.Items();
    miSbomSelection =
        &sbom.Add("miSbomSelection", "Generate SBOM for selected products", [this] { PostSelected(SbomActionCode()); });
    sbom.Add("miSbomAll", "Generate SBOM for all products", [this] { PostAction(SbomActionCode(), ""); });
    sbom.AddSeparator();
    miSbomForce = &sbom.Add("miSbomForce", "Overwrite existing files (-force)");
    // The item only flips its check mark. The state lasts as long as the window, and
    // SbomActionCode reads it for the selection, for all products and for the context menu.
    miSbomForce->OnClick = [this] { miSbomForce->SetChecked(!miSbomForce->Checked()); };
    pmSbom.OnPopup = [this] { miSbomSelection->SetVisible(FCatalog && FCatalog->Counts().Selected > 0); };

    auto& manage = pmManage.Items();
    miMngServers = &manage.Add("miMngServers", "Servers...", [this] { ShowServers(); });
    miMngCredentials = &manage.Add("miMngCredentials", "Credentials...", [this] { ShowCredentialsDialog(this, ""); });
    manage.AddSeparator();
    manage.Add("miMngDoctor", "Check installation...", [] { PostAction(ucDoctor, ""); });
    manage.AddSeparator();
    manage.Add("miMngSnapshot", "Save state...", [this] { SaveSnapshot(); });
    manage.Add("miMngRestore", "Restore state...", [this] { RestoreSnapshot(); });
}

// The caption set in the constructor serves as the text when a key has no translation. The loop
// stops at the shorter of the two lists, so an added column without a key keeps its caption.
void TfrmSmartSetupProducts::LocalizeColumns()
{
    static constexpr const char* keys[] = {"Col.Product",   "Col.Name",   "Col.Sbom",    "Col.Installed",
                                           "Col.Available", "Col.Status", "Col.License", "Col.Server"};
    for (int i = 0; i < lvProducts.Columns().Count() && i < std::ssize(keys); ++i)
        lvProducts.Columns()[i].SetCaption(Loc::Text(keys[i], lvProducts.Columns()[i].Caption()));
}

// Must run after BuildToolbars and BuildMenus, since it goes through the pointers they fill. It
// also ties the drop-down menus to their buttons.
void TfrmSmartSetupProducts::AssignImages()
{
    LoadSymbols(&icSymbols);
    imlSymbols.AddCollection(icSymbols);
    tbTools.SetImages(&imlSymbols);
    tbActions.SetImages(&imlSymbols);
    pmProduct.SetImages(&imlSymbols);
    pmManage.SetImages(&imlSymbols);
    lvProducts.SetSmallImages(&imlSymbols);
    const std::pair<TToolButton*, const char*> buttons[] = {
        {tbRefresh, "refresh"},        {tbUpdateAll, "update"}, {tbSelectAll, "select-all"},
        {tbSelectNone, "select-none"}, {tbaInstall, "install"}, {tbaUpdate, "update"},
        {tbaBuild, "build"},           {tbaSbom, "sbom"},       {tbManage, "servers"}};
    for (const auto& [button, symbol] : buttons)
        button->SetImageIndex(SymbolIndex(symbol));
    const std::pair<TMenuItem*, const char*> items[] = {
        {miUpdateOne, "update"},  {miInstallOne, "install"},     {miBuildOne, "build"},
        {miSbomOne, "sbom"},      {miUninstallOne, "uninstall"}, {miDocs, "docs"},
        {miHelpFile, "helpfile"}, {miMngServers, "servers"},     {miMngCredentials, "credentials"}};
    for (const auto& [item, symbol] : items)
        item->SetImageIndex(SymbolIndex(symbol));
    imgRestart.SetPicture(icSymbols.Best(SymbolIndex("restart-needed"), 32));
    imgRestart.SetFixedSize(32, 32);
    tbManage->SetDropdownMenu(&pmManage);
    tbaBuild->SetDropdownMenu(&pmBuild);
    tbaSbom->SetDropdownMenu(&pmSbom);
}

// Rebuilds the id from the group's path and the row's caption: path "one.two" and caption "three"
// give "one.two.three". The path comes from FGroupPaths and not from the group's header, because
// the group for products without a prefix has a translated header but an empty path. ShortName and
// GroupPath must therefore split an id at exactly one dot.
std::string TfrmSmartSetupProducts::ProductIdOf(const TListItem& AItem) const
{
    const auto group = FGroupPaths.find(AItem.GroupID());
    return group != FGroupPaths.end() && !group->second.empty() ? group->second + "." + AItem.Caption()
                                                                : AItem.Caption();
}

// Asks the provider anew on each call. Without a provider, or when its answer is not a JSON
// object, all texts are empty and both flags false, which the callers treat like a product that
// nothing is known about.
TProductMetaInfo TfrmSmartSetupProducts::GetProductMeta(const std::string& AId) const
{
    TProductMetaInfo info;
    if (!Mailbox.Provider)
        return info;
    const auto json = TJson::TryParse(Mailbox.Provider(AId));
    if (!json || !json->IsObject())
        return info;
    return {(*json)["docs"].AsString(),     (*json)["docsRefused"].AsString(),
            (*json)["helpFile"].AsString(), (*json)["helpFileRefused"].AsString(),
            (*json)["installed"].AsBool(),  (*json)["updatable"].AsBool(),
            (*json)["details"].AsString()};
}

// Both members are reset first, so after a failed request the column stays blank instead of
// showing the state of an earlier catalog.
void TfrmSmartSetupProducts::LoadSbomIds()
{
    FSbomIds.clear();
    FSbomKnown = false;
    std::vector<std::string> ids;
    std::string message;
    if (HasUIRequestHandler() && RequestSbomList(ids, message)) {
        FSbomIds.insert(ids.begin(), ids.end());
        FSbomKnown = true;
    }
}

// Gives -1, which OnDrawCell leaves blank, when the ids are unknown or the product is not
// installed. An installed product gets one symbol or the other, depending on whether its id is in
// the set.
int TfrmSmartSetupProducts::SbomImageIndex(const TProductInfo& AProduct) const
{
    if (!FSbomKnown || !AProduct.Installed)
        return -1;
    return SymbolIndex(FSbomIds.contains(AProduct.Id) ? "sbom" : "state-notinstalled");
}

// The pin wins over the status: a pinned product with a newer version shows the pin symbol, while
// its status column still says that an update is available.
int TfrmSmartSetupProducts::StateImageIndex(const TProductInfo& AProduct)
{
    if (AProduct.Pinned)
        return SymbolIndex("state-pinned");
    switch (AProduct.Status()) {
    case TProductStatus::psNotInstalled:
        return SymbolIndex("state-notinstalled");
    case TProductStatus::psUpToDate:
        return SymbolIndex("state-current");
    case TProductStatus::psUpdateAvailable:
        return SymbolIndex("state-update");
    case TProductStatus::psUnknown:
        break;
    }
    return SymbolIndex("state-error");
}

// An unknown status, and any value added later without a case here, ends in the last text.
std::string TfrmSmartSetupProducts::StatusText(TProductStatus AStatus)
{
    switch (AStatus) {
    case TProductStatus::psNotInstalled:
        return Loc::Text("Status.NotInstalled", "not installed");
    case TProductStatus::psUpToDate:
        return Loc::Text("Status.UpToDate", "up to date");
    case TProductStatus::psUpdateAvailable:
        return Loc::Text("Status.Update", "update available");
    case TProductStatus::psUnknown:
        break;
    }
    return Loc::Text("Status.UnknownVersion", "not in repository");
}

// A product must pass both the navigation view and the search text. The text may be in the id or
// in the name, and an empty one lets everything through.
bool TfrmSmartSetupProducts::PassesFilter(const TProductInfo& AProduct, std::string_view ASearch) const
{
    switch (FNavView) {
    case TNavView::nvInstalled:
        if (!AProduct.Installed)
            return false;
        break;
    case TNavView::nvUpdates:
        if (AProduct.Status() != TProductStatus::psUpdateAvailable)
            return false;
        break;
    case TNavView::nvPinned:
        if (!AProduct.Pinned)
            return false;
        break;
    case TNavView::nvServer:
        if (!SameText(AProduct.Server, FNavServer))
            return false;
        break;
    case TNavView::nvAll:
        break;
    }
    return ASearch.empty() || ContainsText(AProduct.Id, ASearch) || ContainsText(AProduct.Name, ASearch);
}

// AMap lives for one rebuild and gives each path its group on first sight. The id is the map's
// size before the insertion, so the groups are numbered 0, 1, 2 and so on, and FGroupPaths gets
// the way back from the id.
int TfrmSmartSetupProducts::GroupIdFor(const std::string& APath, std::map<std::string, int>& AMap)
{
    if (const auto found = AMap.find(APath); found != AMap.end())
        return found->second;
    const int id = static_cast<int>(AMap.size());
    auto& group = lvProducts.AddGroup(APath.empty() ? Loc::Text("Group.Ungrouped", "(no prefix)") : APath, id);
    group.SetSubtitle(" ");
    AMap[APath] = id;
    FGroupPaths[id] = APath;
    return id;
}

// The server's name goes into cell 2, for which the list has no column, so it is stored with the
// row but not shown. A row without a count gets an empty cell.
void TfrmSmartSetupProducts::AddNavRow(const std::string& ACaption, std::optional<int> ACount, int AView,
                                       const std::string& AServer)
{
    auto& row = lvNav.Add(ACaption, {ACount ? std::to_string(*ACount) : "", AServer});
    row.Data = AView;
}

// Leaves the list of products alone, so a caller whose filter or catalog may have changed has to
// call RebuildTree afterwards.
void TfrmSmartSetupProducts::RebuildNav()
{
    // Keeps NavSelected from rebuilding the list for the row that is selected at the end.
    const auto updating = std::exchange(FUpdating, true);
    const auto counts = FCatalog ? FCatalog->Counts() : TCatalogCounts{};
    lvNav.Clear();
    // Shifts the views to 1 to 5, so that 0 is free for the heading above the servers.
    const auto view = [](TNavView AView) { return static_cast<int>(AView) + 1; };
    AddNavRow(Loc::Text("Nav.All", "All"), counts.Total, view(TNavView::nvAll), "");
    AddNavRow(Loc::Text("Nav.Installed", "Installed"), counts.Installed, view(TNavView::nvInstalled), "");
    AddNavRow(Loc::Text("Nav.Updates", "Updates"), counts.Updatable, view(TNavView::nvUpdates), "");
    if (counts.Pinned > 0)
        AddNavRow(Loc::Text("Nav.Pinned", "Pinned"), counts.Pinned, view(TNavView::nvPinned), "");
    if (const auto servers = FCatalog ? FCatalog->Servers() : std::vector<std::string>{}; !servers.empty()) {
        AddNavRow(Loc::Text("Nav.Servers", "Servers"), std::nullopt, 0, "");
        const auto all = FCatalog->All();
        for (const auto& server : servers) {
            // Compares as PassesFilter does, so the count matches the rows listed for this server
            // when the search is empty.
            const auto count = std::count_if(all.begin(), all.end(), [&](const TProductInfo& AProduct) {
                return SameText(AProduct.Server, server);
            });
            AddNavRow("    " + server, static_cast<int>(count), view(TNavView::nvServer), server);
        }
    }
    SelectNavRow(FNavView, FNavServer);
    FUpdating = updating;
}

// Looks for the row of a view and, for a server, of its name. When there is none, because the last
// pin was removed or the server is gone, it falls back to the first row, which shows all products.
void TfrmSmartSetupProducts::SelectNavRow(TNavView AView, const std::string& AServer)
{
    for (int i = 0; i < lvNav.Count(); ++i) {
        auto& row = lvNav.Item(i);
        if (std::any_cast<int>(row.Data) == static_cast<int>(AView) + 1 &&
            (AView != TNavView::nvServer || SameText(row.Cell(2), AServer))) {
            lvNav.SetSelected(&row);
            return;
        }
    }
    FNavView = TNavView::nvAll;
    // RebuildNav passes FNavServer itself as AServer, so AServer is empty from here on and must
    // not be read any more.
    FNavServer.clear();
    if (lvNav.Count() > 0)
        lvNav.SetSelected(&lvNav.Item(0));
}

// Deselection and a click on the heading change nothing, so the last view goes on filtering. While
// FUpdating is set the view is still stored, but the rebuild is left to the caller.
void TfrmSmartSetupProducts::NavSelected(TListItem& AItem, bool ASelected)
{
    const int view = std::any_cast<int>(AItem.Data);
    if (!ASelected || view == 0)
        return;
    FNavView = static_cast<TNavView>(view - 1);
    FNavServer = FNavView == TNavView::nvServer ? AItem.Cell(2) : "";
    if (!FUpdating)
        RebuildTree();
}

// A button is enabled when at least one selected product suits it: with one installed and one
// uninstalled product selected, both Build and Install are available. During a run all four are
// disabled. Selected ids that the catalog no longer finds are not counted, and with a count of 0
// the panel disappears.
void TfrmSmartSetupProducts::UpdateSelectionPanel()
{
    int count = 0;
    bool installed = false;
    bool notInstalled = false;
    bool updatable = false;
    TProductInfo product;
    for (const auto& id : FCatalog ? FCatalog->SelectedIds() : std::vector<std::string>{})
        if (FCatalog->TryGetProduct(id, product)) {
            ++count;
            installed |= product.Installed;
            notInstalled |= !product.Installed;
            updatable |= product.Status() == TProductStatus::psUpdateAvailable;
        }
    pnlSelection.SetVisible(count > 0);
    if (count == 0)
        return;
    lblSelected.SetCaption(Loc::Format("Selection.Count", "%d selected", count));
    const bool idle = FBusyStep.empty();
    tbaBuild->SetEnabled(idle && installed);
    tbaSbom->SetEnabled(idle && installed);
    tbaInstall->SetEnabled(idle && notInstalled);
    tbaUpdate->SetEnabled(idle && updatable);
}

// Does nothing during a run, so the running step stays readable; SetBusy calls this again when the
// run ends.
void TfrmSmartSetupProducts::UpdateStatusLine(int AShown, int ATotal)
{
    if (!FBusyStep.empty())
        return;
    if (!FCatalog)
        return ShowStatus(Loc::Text("Status.NoData", "No data fetched yet."));
    // The parts add up to, for example, "12 of 87 products shown - 3 selected (1 of them hidden by
    // the filter) - age of the data is unknown". ATotal decides between singular and plural.
    auto text =
        Loc::FormatCount("Status.Counts", ATotal, "%d of %d product shown", "%d of %d products shown", AShown, ATotal);
    if (const int selected = FCatalog->Counts().Selected; selected > 0) {
        text += " - " + Loc::Format("Status.Selected", "%d selected", selected);
        if (FHiddenSelected > 0)
            text += " " + Loc::Format("Status.SelectedHidden", "(%d of them hidden by the filter)", FHiddenSelected);
    }
    text += " - " + (FFetchedAt.empty() ? Loc::Text("Status.Unknown", "age of the data is unknown")
                                        : Loc::Format("Status.AsOf", "data as of %s", FFetchedAt));
    ShowStatus(text);
}

// Builds all rows anew from the catalog, the navigation view and the search text. It runs for each
// change of these and leaves the selection itself untouched. The marks along the way tell an error
// report how far it got.
void TfrmSmartSetupProducts::RebuildTree()
{
    SetMark("RebuildTree: BeginUpdate");
    // Setting a row's check mark can raise OnItemChecked; with the flag set, ProductChecked
    // ignores it and does not write to the catalog while ForEach is walking through it.
    const auto updating = std::exchange(FUpdating, true);
    SetMark("RebuildTree: Clear");
    // Must be forgotten before the rows are freed: a new row could get the same address, and
    // ProductsMouseMove would then take it for the row whose hint is already set.
    FHintItem = nullptr;
    HideMdHint();
    lvProducts.SetHint("");
    lvProducts.Clear();
    lvProducts.Groups().Clear();
    FGroupPaths.clear();
    FHiddenSelected = 0;
    if (FCatalog) {
        SetMark("RebuildTree: list catalog");
        std::map<std::string, int> groups;
        const auto search = Trim(edtSearch.Text());
        int added = 0, total = 0;
        FCatalog->ForEach([&](const TProductInfo& product) {
            ++total;
            if (!PassesFilter(product, search)) {
                // Adds 1 for a selected product and 0 for another, which gives the number that the
                // status line reports as hidden.
                FHiddenSelected += product.Selected;
                return;
            }
            SetRowMark("RebuildTree: add row %d (%s)", added, product.Id);
            auto& row = lvProducts.Add(product.ShortName(),
                                       {product.Name, "", product.InstalledVersion, product.RemoteVersion,
                                        StatusText(product.Status()), product.LicenseStatus, product.Server});
            SetRowMark("RebuildTree: label row %d (%s)", added, product.Id);
            // ProductIdOf needs the group, so a row without one would yield only the last part of
            // its id.
            row.SetGroupID(GroupIdFor(product.GroupPath(), groups));
            row.SetImageIndex(StateImageIndex(product));
            row.Data = SbomImageIndex(product);
            row.SetChecked(product.Selected);
            ++added;
        });
        SetMark("RebuildTree: footer");
        // Comes after the loop, because the text uses the finished FHiddenSelected.
        UpdateStatusLine(added, total);
    } else {
        SetMark("RebuildTree: no catalog, footer only");
        UpdateStatusLine(0, 0);
    }
    SetMark("RebuildTree: EndUpdate (triggers painting)");
    FUpdating = updating;
    UpdateSelectionPanel();
    SetMark("RebuildTree: done, the list paints from here");
}

// Writes the user's tick into the catalog. The list is not rebuilt, since neither the view nor the
// search depends on the selection; only the two displays that count it are renewed.
void TfrmSmartSetupProducts::ProductChecked(TListItem& AItem)
{
    if (FUpdating || !FCatalog)
        return;
    FCatalog->SetSelected(ProductIdOf(AItem), AItem.Checked());
    UpdateStatusLine(lvProducts.Count(), ListedTotal());
    UpdateSelectionPanel();
}

// Includes selected products that the filter hides, so an action on the selection covers them as
// well.
std::string TfrmSmartSetupProducts::SelectedIdsText() const
{
    return FCatalog ? Join(FCatalog->SelectedIds(), ";") : "";
}

// Posts nothing for an empty selection, because ucBuild or an SBOM code with an empty text would
// mean all products.
void TfrmSmartSetupProducts::PostSelected(int ACode)
{
    if (const auto ids = SelectedIdsText(); !ids.empty())
        PostAction(ACode, ids);
}

// The same guard as in PostSelected: an empty id must not turn a command for one product into one
// for all.
void TfrmSmartSetupProducts::PostForMenuProduct(int ACode)
{
    if (!FMenuProductId.empty())
        PostAction(ACode, FMenuProductId);
}

// Fits the menu to the clicked row and opens it. What is installed, updatable or has documents
// comes from the provider, the pin from the catalog. A click beside the rows opens nothing.
void TfrmSmartSetupProducts::ProductsContextPopup(TPoint APos, bool& AHandled)
{
    // Set before any return, so the list shows no menu of its own, not even beside the rows.
    AHandled = true;
    const auto* row = lvProducts.GetItemAt(APos);
    const auto id = row ? ProductIdOf(*row) : "";
    if (id.empty())
        return;
    FMenuProductId = id;
    const auto meta = GetProductMeta(id);
    // An address gives an enabled item; a refusal alone gives a disabled one with the refusal as
    // its hint; with neither, the item is hidden. The help file below follows the same rule.
    miDocs->SetVisible(!meta.Docs.empty() || !meta.DocsRefused.empty());
    miDocs->SetEnabled(!meta.Docs.empty());
    miDocs->SetHint(meta.DocsRefused);
    miHelpFile->SetVisible(!meta.HelpFile.empty() || !meta.HelpFileRefused.empty());
    miHelpFile->SetEnabled(!meta.HelpFile.empty());
    miHelpFile->SetHint(meta.HelpFileRefused);
    miInstallOne->SetVisible(!meta.Installed);
    miUpdateOne->SetVisible(meta.Updatable);
    for (auto* item : {miBuildOne, miUninstallOne, miSbomOne})
        item->SetVisible(meta.Installed);
    TProductInfo product;
    // A product that the catalog does not find counts as not pinned, so it is offered the pin if
    // it is installed.
    const bool pinned = FCatalog && FCatalog->TryGetProduct(id, product) && product.Pinned;
    miPinOne->SetVisible(meta.Installed && !pinned);
    miUnpinOne->SetVisible(meta.Installed && pinned);
    const bool targets = miDocs->Visible() || miHelpFile->Visible();
    // Skips the documentation item, the help item and the separator, and so looks only at the
    // actions after them. The separator is shown only when something visible stands on both sides
    // of it.
    const bool actions = std::any_of(pmProduct.Items().Items().begin() + 3, pmProduct.Items().Items().end(),
                                     [](const TMenuItem* AItem) { return AItem->Visible(); });
    miSep1->SetVisible(targets && actions);
    if (targets || actions)
        pmProduct.Popup(lvProducts.ClientToScreen(APos));
}

// Mouse moves arrive in quick succession, so the provider is asked only when the pointer reaches
// another row. Leaving the rows counts as a change to null and clears the hint.
void TfrmSmartSetupProducts::ProductsMouseMove(TMouseEvent& AEvent)
{
    auto* row = lvProducts.GetItemAt(AEvent.Pos);
    if (row == FHintItem)
        return;
    FHintItem = row;
    HideMdHint();
    lvProducts.SetHint("");
    if (row)
        if (auto details = GetProductMeta(ProductIdOf(*row)).Details; !details.empty())
            lvProducts.SetHint(details);
}

// Paints the whole header itself, background included, in the list's own colours, so it follows
// the list when those change.
void TfrmSmartSetupProducts::DrawGroupHeader(TListGroup& AGroup, TCanvas& ACanvas, const TRect& ARect)
{
    const auto text = ColorToRGB(lvProducts.Font().Color == clDefault ? clWindowText : lvProducts.Font().Color);
    const auto back = ColorToRGB(lvProducts.BackgroundColor());
    ACanvas.FillRect(ARect, back);
    ACanvas.Font = lvProducts.Font();
    ACanvas.Font.Color = text;
    const int listSize = lvProducts.Font().Size;
    // Starts at twice the list's size and shrinks until the text fits the height: a list size of 9
    // tries 18, then 17, and so on. It stops at 9 even if that is still too tall.
    int size = listSize * 2;
    ACanvas.Font.Size = size;
    while (size > listSize && ACanvas.TextHeight(AGroup.Header()) > ARect.Height())
        ACanvas.Font.Size = --size;
    auto textRect = ARect;
    textRect.Left += ACanvas.TextWidth("n");
    ACanvas.TextRect(textRect, AGroup.Header(), {.Layout = tlCenter, .Ellipsis = true});
    // The line's colour lies halfway between text and background, channel by channel: 0 and 255
    // give 127.
    const auto line =
        Rgb((RedOf(text) + RedOf(back)) / 2, (GreenOf(text) + GreenOf(back)) / 2, (BlueOf(text) + BlueOf(back)) / 2);
    ACanvas.FillRect({ARect.Left, ARect.Bottom - 1, ARect.Right, ARect.Bottom}, line);
}

// Replaces the catalog in a fixed order, since each step uses the one before: selection, catalog,
// navigation, SBOM ids, rows, and last the status text. Only EProductCatalogError is handled here;
// any other exception goes to the caller.
void TfrmSmartSetupProducts::ShowCatalog(const std::string& AInstalledJson, const std::string& ARemoteJson,
                                         const std::string& AFetchedAt)
{
    FFetchedAt = AFetchedAt;
    // Two blank texts mean that there is no data, which is not an error. One filled text is enough
    // to load a catalog.
    if (TrimView(AInstalledJson).empty() && TrimView(ARemoteJson).empty()) {
        FCatalog = {};
        RebuildNav();
        RebuildTree();
        return;
    }
    SetMark("ShowCatalog: read catalog");
    auto catalog = NewSmartSetupCatalog();
    try {
        catalog->LoadFromJson(AInstalledJson, ARemoteJson);
    } catch (const EProductCatalogError& error) {
        FCatalog = {};
        RebuildNav();
        RebuildTree();
        // Comes last, because RebuildTree writes its own status text and would cover the reason.
        ShowStatus(error.Reason().Shown);
        return;
    }
    SetMark("ShowCatalog: apply selection");
    // Must run while FCatalog still holds the old catalog, from which the selection is taken; on
    // the first load the pointer is null. The result counts selected products that the new catalog
    // lacks.
    const int lost = catalog->CarrySelection(FCatalog.Get());
    FCatalog = std::move(catalog);
    SetFetching(false);
    SetMark("ShowCatalog: fill server selection");
    // Before RebuildTree, because it resets the view to all products when the chosen server is
    // gone, and the rows are filtered by that view.
    RebuildNav();
    SetMark("ShowCatalog: look up SBOM files");
    // Before RebuildTree, which stores each row's SBOM symbol in the row.
    LoadSbomIds();
    RebuildTree();
    // Appended to the finished status line, so it lasts until the next text is written there.
    if (lost > 0)
        ShowStatus(lblStatus.Caption() + "  " +
                   Loc::FormatCount("Status.SelectionLost", lost, "(%d selected product is no longer in the catalog)",
                                    "(%d selected products are no longer in the catalog)", lost));
}

// Shows a text in place of a catalog: catalog and date go first, and the text comes last because
// RebuildTree writes the status line too.
void TfrmSmartSetupProducts::ShowNotice(const std::string& AText)
{
    FCatalog = {};
    FFetchedAt.clear();
    RebuildNav();
    RebuildTree();
    ShowStatus(AText);
}

// A non-empty text starts or continues a run, an empty one ends it. The same text again changes
// nothing, so repeated calls do not write the status line again.
void TfrmSmartSetupProducts::SetBusy(const std::string& AText)
{
    if (AText == FBusyStep)
        return;
    // Stored before the calls below, because UpdateSelectionPanel and UpdateStatusLine both read
    // it.
    FBusyStep = AText;
    tbUpdateAll->SetEnabled(AText.empty());
    tbRefresh->SetEnabled(AText.empty());
    UpdateSelectionPanel();
    if (!AText.empty())
        ShowStatus(Loc::Format("Status.Busy", "Running: %s", AText) + "  -  " +
                   Loc::Text("Status.BusyWhere", "the output appears in the Kelm tab of the message window"));
    else if (FCatalog)
        UpdateStatusLine(lvProducts.Count(), ListedTotal());
    else
        UpdateStatusLine(0, 0);
}

// The cancel button shows during every fetch, the waiting panel only while there is no catalog to
// look at. ShowCatalog therefore stores its catalog before it calls this.
void TfrmSmartSetupProducts::SetFetching(bool AFetching)
{
    tbCancelRefresh->SetVisible(AFetching);
    const bool visible = AFetching && !FCatalog;
    if (visible != pnlWait.Visible()) {
        if (visible) {
            const auto list = lvProducts.BoundsRect();
            const auto size = pnlWait.BoundsRect();
            // Centred over the list: with the list at 188 and 800 wide, a panel 200 wide goes to
            // 188 + (800 - 200) / 2 = 488.
            pnlWait.SetBounds(list.Left + (list.Width() - size.Width()) / 2,
                              list.Top + (list.Height() - size.Height()) / 2, size.Width(), size.Height());
            pnlWait.BringToFront();
        }
        pnlWait.SetVisible(visible);
    }
    tmrWait.SetEnabled(visible);
    // The next wait starts again without dots.
    if (!visible)
        FWaitPhase = 0;
}

// The panel's visibility is the state itself, so a repeated call returns early and does not
// restart the pulse.
void TfrmSmartSetupProducts::SetRestartPending(bool APending)
{
    if (APending == pnlRestart.Visible())
        return;
    if (APending)
        lblRestart.SetCaption(RestartIdeText().Shown);
    pnlRestart.SetVisible(APending);
    tmrRestart.SetEnabled(APending);
    // Step 8 is the full accent colour, so the bar appears at its strongest and fades from there.
    FRestartStep = APending ? 8 : 0;
    if (APending)
        ApplyRestartPhase();
}

void TfrmSmartSetupProducts::ApplyRestartPhase()
{
    // Rises from 0 at step 0 to 1 at step 8 and falls again: step 4 gives 0.5, step 12 gives (16 -
    // 12) / 8 = 0.5. At 90 ms a step, one pulse takes 1.44 seconds.
    const double t = FRestartStep <= 8 ? FRestartStep / 8.0 : (16 - FRestartStep) / 8.0;
    const auto color = SmartSetup::BlendColors(FRestartIdle, FRestartAccent, t);
    pnlRestart.SetColor(color);
    // Chosen anew for each step, since the background moves between two colours and the text has
    // to stay readable on both.
    lblRestart.SetFontColor(ContrastTextColor(color));
}

// Also called from OnShow, so the two ends of the pulse are set before the window is first seen. A
// visible bar is recoloured at once instead of at the next timer step.
void TfrmSmartSetupProducts::ThemeApplied()
{
    TBaseForm::ThemeApplied();
    FRestartIdle = StyleColor(clBtnFace);
    FRestartAccent = AccentColor(StyleColor(clWindowText));
    if (pnlRestart.Visible())
        ApplyRestartPhase();
}

void TfrmSmartSetupProducts::SaveSnapshot()
{
    const auto file = PromptSaveFile({.Title = Loc::Text("Snapshot.Title", "Save the product state"),
                                      .Filter = SnapshotFileFilter(),
                                      .FileName = SnapshotFileName(),
                                      .DefaultExt = "yaml",
                                      .OverwritePrompt = true});
    // A cancelled prompt gives no file name, and then nothing is posted.
    if (file)
        PostAction(ucSnapshot, *file);
}

// The two options are folded into the action code, because the text of an action carries only the
// file name: latest without registering the packages, for instance, gives
// ucRestoreLatestSkipRegister.
void TfrmSmartSetupProducts::RestoreSnapshot()
{
    std::string file;
    bool latest = false;
    bool registerPackages = true;
    if (!ShowRestoreDialog(this, file, latest, registerPackages))
        return;
    PostAction(latest ? (registerPackages ? ucRestoreLatest : ucRestoreLatestSkipRegister)
                      : (registerPackages ? ucRestore : ucRestoreSkipRegister),
               file);
}

void TfrmSmartSetupProducts::ShowServers()
{
    ShowServersDialog(this);
    // Asks for a refresh after the dialog has closed, whether or not a server was changed in it.
    Mailbox.RefreshWanted = true;
}

/// Reports the exceptions of the window's own controls in its status line and, through the loader, in the log.
class TUIExceptionSink
{
public:
    using THandler = std::function<void(const TComponent*, std::exception_ptr)>;

    explicit TUIExceptionSink(THandler APrevious) : FPrevious(std::move(APrevious)) {}

    const THandler& Previous() const { return FPrevious; }
    // For a sink that has to stay in a chain of handlers: from then on it passes everything to its
    // predecessor.
    void Deactivate() { FActive = false; }

    void HandleException(const TComponent* ASender, std::exception_ptr AException)
    {
        if (FActive && BelongsToWindow(ASender)) {
            try {
                std::rethrow_exception(AException);
            } catch (const std::exception& error) {
                Mailbox.LastUIError = DescribeException(error);
            } catch (...) {
                Mailbox.LastUIError = "Exception: unknown";
            }
            // Adds the last step, so the text ends like "[last: RebuildTree: add row 12
            // (one.two.three)]". The row's mark is put together only here.
            if (!Mailbox.Mark.Text.empty())
                Mailbox.LastUIError += "  [" + Loc::Text("UI.LastMark", "last") + ": " + Mailbox.Mark.Spelt() + "]";
            if (Window)
                Window->ShowStatus(Mailbox.LastUIError);
            return;
        }
        if (FPrevious)
            return FPrevious(ASender, AException);
        // Without a handler before us the application shows it as it would have.
        auto& application = Application();
        // Taken off for the call, because the application would otherwise hand the exception
        // straight back to this sink. Whatever handler was installed is put back, which may be a
        // later one that calls ours.
        const auto own = std::exchange(application.OnException, nullptr);
        application.HandleException(AException, ASender);
        application.OnException = own;
    }

private:
    // Without a window or a sender the exception counts as someone else's and is passed on.
    static bool BelongsToWindow(const TComponent* ASender)
    {
        if (!Window || !ASender)
            return false;
        // The owner chain also covers the dialogs that are opened with the window as their owner.
        for (const auto* owner = ASender; owner; owner = owner->Owner())
            if (owner == Window)
                return true;
        // Finds controls that sit inside the window but are owned by something else.
        for (const auto* control = dynamic_cast<const TControl*>(ASender); control; control = control->Parent())
            if (control == Window)
                return true;
        return false;
    }

    THandler FPrevious;
    bool FActive = true;
};

/// What the application holds, so that removing the sink can tell whether it is still the installed handler.
struct TSinkCall
{
    // Compared by RemoveUIExceptionSink, not owned here: the application's function object may be
    // copied, and all copies point to the one sink.
    TUIExceptionSink* Sink;
    void operator()(const TComponent* ASender, std::exception_ptr AException) const
    {
        Sink->HandleException(ASender, AException);
    }
};

// The sink in use, or null. One left behind in a chain of handlers is no longer reachable from
// here.
TUIExceptionSink* Sink = nullptr;

} // namespace

// Closing only hides a window, so the old one must be destroyed before a new one can be made;
// until then the call returns without any change. Requests waiting in the mailbox are not cleared
// here.
void CreateProductsWindow(const std::string& ALanguageTag)
{
    if (Window)
        return;
    Mailbox.Closed = false;
    Loc::SetGerman(SameText(ALanguageTag, "de"));
    // Until Window is set, the sink passes every exception on, so it reports nothing from the
    // constructor.
    InstallUIExceptionSink();
    Mailbox.LastUIError.clear();
    try {
        Window = new TfrmSmartSetupProducts();
    } catch (const std::exception&) {
        Window = nullptr;
        Mailbox.Closed = true;
    }
}

// The sink goes first, so it is no longer asked about a window that is being destroyed. Without a
// window the delete does nothing.
void DestroyProductsWindow()
{
    RemoveUIExceptionSink();
    // Window is null before the destructor starts, so a Products* call arriving meanwhile finds no
    // window.
    delete std::exchange(Window, nullptr);
    FreeMdHint();
}

// Runs the form's OnClose, which hides it and sets the flag; a second call then does nothing.
void CloseProductsWindow()
{
    if (Window && !Mailbox.Closed)
        Window->Close();
}

bool ProductsWindowOpen()
{
    return Window && !Mailbox.Closed;
}

// Returns when the window closes, but the object still exists and must be freed with
// DestroyProductsWindow.
void ShowProductsWindowModal()
{
    if (Window)
        Window->ShowModal();
}

// May return a hidden window, so a result other than null does not mean that it is open.
TForm* ProductsWindow()
{
    return Window;
}

// Reading clears the flag, so several clicks between two calls lead to one refresh.
bool TakeRefreshRequest()
{
    return std::exchange(Mailbox.RefreshWanted, false);
}

bool TakeCancelRefreshRequest()
{
    return std::exchange(Mailbox.CancelFetchWanted, false);
}

// Empties both halves of the slot together, so no text is left over for a later action. AText is
// overwritten even when the result is 0, meaning that nothing was waiting.
int TakeActionRequest(std::string& AText)
{
    AText = std::exchange(Mailbox.ActionText, {});
    return std::exchange(Mailbox.ActionCode, 0);
}

// Only the latest error is kept: two failures between two calls yield the second.
std::string TakeUIException()
{
    return std::exchange(Mailbox.LastUIError, {});
}

// A second call must not install again, because the sink would then become its own predecessor's
// successor and two of them would sit in the chain.
void InstallUIExceptionSink()
{
    if (Sink)
        return;
    auto& application = Application();
    // Takes the current handler as predecessor before the next line replaces it.
    Sink = new TUIExceptionSink(application.OnException);
    application.OnException = TSinkCall{Sink};
}

void RemoveUIExceptionSink()
{
    if (!Sink)
        return;
    auto& application = Application();
    // The sink may be deleted only while it is itself the installed handler. The stored function
    // must hold exactly a TSinkCall for target to find it. The assignment below destroys that
    // object, so call must not be used after it.
    if (const auto* call = application.OnException.target<TSinkCall>(); call && call->Sink == Sink) {
        application.OnException = Sink->Previous();
        delete Sink;
    } else {
        // Another handler came after ours and calls it: it must stay, but it passes everything on.
        Sink->Deactivate();
    }
    // Null in both cases, so the next window gets a new sink.
    Sink = nullptr;
}

// Kept in the mailbox, so it can be set before a window exists and serves later windows too. An
// empty function takes it away again.
void SetProductMetaProvider(TProductMetaProvider AProvider)
{
    Mailbox.Provider = std::move(AProvider);
}

// Without a window the data is dropped, not kept for later. A window that is closed but not
// destroyed still takes it.
void ProductsShowCatalog(const std::string& AInstalledJson, const std::string& ARemoteJson,
                         const std::string& AFetchedAt)
{
    if (Window)
        Window->ShowCatalog(AInstalledJson, ARemoteJson, AFetchedAt);
}

// Dropped without a window as well, so it has to be sent again after a new one is made.
void ProductsShowNotice(const std::string& AText)
{
    if (Window)
        Window->ShowNotice(AText);
}

void ProductsShowStatus(const std::string& AText)
{
    if (Window)
        Window->ShowStatus(AText);
}

// The state lives in the window. A new one starts idle, so a run already in progress must be
// announced to it again.
void ProductsSetBusy(const std::string& AText)
{
    if (Window)
        Window->SetBusy(AText);
}

// A new window starts with the bar hidden, so a restart that is still pending must be reported to
// it once more.
void ProductsSetRestartPending(bool APending)
{
    if (Window)
        Window->SetRestartPending(APending);
}

// A fetch started before the window was made must likewise be announced, or neither the waiting
// panel nor the cancel button appears.
void ProductsSetFetching(bool AFetching)
{
    if (Window)
        Window->SetFetching(AFetching);
}

} // namespace Kelm::SmartSetup
