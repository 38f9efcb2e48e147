// The three lists of the Project Info window, their tooltips and menus, and what the menus do with a package.
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/markdown/Kelm.CompLib.Markdown.Parser.h"
#include "platform/os/Directory.h"
#include "platform/os/Files.h"
#include "platform/ui/Input.h"
#include "sbom/engine/detection/packages/Packages.h"
#include "sbom/engine/document/KelmLib.Tools.Json.h"
#include "sbom/engine/environment/Tools.global.DataFolder.h"
#include "sbom/engine/environment/Tools.global.VirtualSboms.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/plugin/SBOM.IdeFiles.h"
#include "sbom/plugin/SBOM.Windows.h"
#include "sbom/plugin/ui/Tools.DM.h"
#include "sbom/plugin/ui/Tools.global.Explorer.h"
#include "sbom/plugin/ui/Tools.global.StoredWords.h"
#include "sbom/plugin/windows/DockForm.Project.h"

#include <algorithm>
#include <array>

namespace Kelm::Sbom {
namespace {

constexpr const char* ModulesHint =
    "### Units\n\nEvery unit from the linker map of the last build, with the package it was assigned to and the source "
    "file the scanner resolved through the search paths.\n\nAn empty **File** column means that neither the source "
    "(`.pas`) nor a compiled unit (`.dcu`) was found in any search path; the row icon marks those units. The SBOM "
    "lists them by name only and marks them as unresolved; the build log lists them.\n\nLike the other two lists this "
    "one is filled from the `.sbomdata` written at the end of the build - nothing is re-scanned while you look at it.";

constexpr const char* DLLsHint =
    "### DLL imports\n\nThe DLLs the compiled binary imports, read out of its PE import table by the scanner "
    "configured under *Options > Kelm > SBOM > Scanner*.\n\n**Delayed** marks a delay-loaded import - it is bound on "
    "first use and may never be loaded at all. **Category** shows how the DLL was classified; `ExternalModule` means "
    "its file name is listed in an External Modules package, and that package's SBOM is merged into the project "
    "SBOM.\n\nFilled from the `.sbomdata` of the last build.";

// A project shows the project picture whatever its SBOM status is. A status other than the two
// handled here shows as missed.
int PackageIcon(const TJson& APackage)
{
    if (JsonGetInt(APackage, "packageType") == ptProject)
        return siProject;
    switch (JsonGetInt(APackage, "sbomStatus")) {
    case ssHasSBOM:
        return siOK;
    case ssVirtualSBOM:
        return siLink;
    default:
        return siMissed;
    }
}

int ModuleIcon(const TJson& AModule)
{
    if (JsonGetInt(AModule, "packageType") == ptProject)
        return siProject;
    return JsonGetBool(AModule, "found") ? siOK : siMissed;
}

// The numbers are positions in the name table of DLLCategoryName: 1, 2 and 6 are Windows, Delphi
// and LinuxSystem, 3 is Project, 4 and 5 are ThirdParty and ExternalModule. For 0 and unlisted
// numbers the picture depends on whether a file path is known.
int DLLIcon(const TJson& ADll)
{
    switch (JsonGetInt(ADll, "category")) {
    case 1:
    case 2:
    case 6:
        return siOK;
    case 3:
        return siProject;
    case 4:
    case 5:
        return siLink;
    default:
        return JsonGetStr(ADll, "filePath").empty() ? siMissed : siLogo;
    }
}

/// The object's texts of those names, shown where they lie in the loaded data: a long list reads each row again and
/// again.
template <std::size_t N>
void ShowMembers(TListItem& AItem, const TJson& AObject, const std::array<const char*, N>& ANames)
{
    std::array<std::string_view, N> texts;
    // The return type is spelt out because a plain lambda would return a copy of the string, and
    // the view would point at a destroyed temporary. The row holds views only, so the loaded data
    // has to stay in place while the list shows it.
    std::ranges::transform(ANames, texts.begin(),
                           [&](const char* AName) -> std::string_view { return JsonGetStr(AObject, AName); });
    AItem.SetSubItemViews(texts);
}

// An empty value adds no line, so the tooltip has no labels without text.
void AddLine(TStringArray& ALines, const std::string& ALabel, const std::string& AValue)
{
    if (!AValue.empty())
        ALines.push_back(ALabel + " " + AValue);
}

// A type that the table does not know shows as the data spells it.
std::string RefCaption(const TJson& ARef)
{
    return CaptionOfWord(ExternalReferenceTypeWords(), JsonGetStr(ARef, "type")) + ": " + JsonGetStr(ARef, "url");
}

/// The first in listing order; nothing when the folder holds none.
std::optional<std::string> FirstSbomIn(const std::string& AFolder)
{
    const auto files = ListFiles(AFolder, "*.cdx.json");
    return files.empty() ? std::nullopt : std::optional(files.front());
}

/// The file that the index gives the package, by its purl, else by its name.
std::optional<std::string> FindVirtualSbom(const TJson& APackage)
{
    // The index is built anew for each call, so a virtual SBOM created a moment ago is found.
    const TVirtualSBOMIndex index(GetVirtualSBOMDir());
    const auto& purl = JsonGetStr(APackage, "purl");
    auto file = purl.empty() ? std::nullopt : index.FindByPurl(purl);
    // The name is tried both when the package has no purl and when its purl is not in the index.
    if (!file)
        file = index.FindByName(JsonGetStr(APackage, "packageName"));
    return file && FileExists(*file) ? file : std::nullopt;
}

/// Opens the file the package's SBOM would be written to; only when there is none yet is a skeleton written.
void CreateAndOpen(const TPackage& APackage, bool AVirtual)
{
    // Without a resulting file nothing is opened.
    if (const auto file = APackage.CreatePackageSBOM(AVirtual))
        OpenFileInIde(*file);
}

} // namespace

std::string DLLCategoryName(int ACategory)
{
    // The position is the stored category number, which DLLIcon uses too, so a new name belongs at
    // the end. The English name also completes the key: 5 gives
    // "ProjectInfo.Category.ExternalModule". A number outside the table gives an empty text.
    static constexpr const char* Names[] = {"Unknown",    "Windows",        "Delphi",     "Project",
                                            "ThirdParty", "ExternalModule", "LinuxSystem"};
    if (ACategory < 0 || ACategory >= static_cast<int>(std::size(Names)))
        return "";
    return Loc::Text(std::string("ProjectInfo.Category.") + Names[ACategory], Names[ACategory]);
}

std::string PackageKindCaption(const std::string& AKind)
{
    // The kind is stored as the engine names it, or as the type of the package's purl; a name of our own shows its
    // caption, a purl type shows as it is.
    return CaptionOfWord(PackageKinds, AKind);
}

// The picture column is number 0, so the named columns count from 1. Code that addresses cells by
// number relies on this: in the package list, 3 is "Type".
void TfrmEditorDPKFrame::AddColumns(TListView& AList, std::initializer_list<std::pair<const char*, int>> AColumns)
{
    AList.AddColumn("", 30);
    for (const auto& [caption, width] : AColumns)
        AList.AddColumn(caption, width);
}

// The lists hold no texts of their own. Each asks for a row through OnData when it needs one, and
// pgcMainChange tells it how many rows there are.
void TfrmEditorDPKFrame::BuildLists()
{
    AddColumns(lvPackages,
               {{"Name", 180}, {"Version", 80}, {"Type", 90}, {"License", 100}, {"Publisher", 130}, {"PURL", 300}});
    AddColumns(lvModules, {{"Unit", 200}, {"Package", 150}, {"File", 400}});
    AddColumns(lvDLLs, {{"DLL Name", 200},
                        {"Category", 80},
                        {"Delayed", 60},
                        {"File Path", 300},
                        {"Company", 120},
                        {"Product", 120},
                        {"Version", 80},
                        {"Copyright", 200}});
    lvModules.SetHint(ModulesHint);
    lvDLLs.SetHint(DLLsHint);
    lvPackages.OnData = [this](TListItem& AItem) { lvPackagesData(AItem); };
    lvModules.OnData = [this](TListItem& AItem) { lvModulesData(AItem); };
    lvDLLs.OnData = [this](TListItem& AItem) { lvDLLsData(AItem); };
    lvPackages.OnInfoTip = [this](TListItem& AItem, std::string& ATip) { lvPackagesInfoTip(AItem, ATip); };
    lvPackages.SetPopupMenu(&pmPackages);
    lvModules.SetPopupMenu(&pmModules);
    lvDLLs.SetPopupMenu(&pmDLLs);
    // Without the shared data module the lists work, but show no pictures.
    if (DM)
        for (auto* list : {&lvPackages, &lvModules, &lvDLLs})
            list->SetSmallImages(&DM->Images);
    pgcMain.OnChange = [this] { pgcMainChange(); };
}

// The menu items exist already as members of the frame; here they only get their pictures and
// handlers.
void TfrmEditorDPKFrame::BuildMenus()
{
    for (auto* item : {&miPkgShowInExplorer, &miModShowInExplorer, &miDLLShowInExplorer})
        item->SetImageIndex(siExplorer);
    if (DM)
        for (auto* menu : {&pmPackages, &pmModules, &pmDLLs})
            menu->SetImages(&DM->Images);
    pmPackages.OnPopup = [this] { pmPackagesPopup(); };
    pmModules.OnPopup = [this] { pmModulesPopup(); };
    pmDLLs.OnPopup = [this] { pmDLLsPopup(); };
    miViewSBOM.OnClick = [this] { miViewSBOMClick(); };
    miCreateSBOM.OnClick = [this] { miCreateSBOMClick(); };
    miCreateVirtualSBOM.OnClick = [this] { miCreateVirtualSBOMClick(); };
    miPkgShowInExplorer.OnClick = [this] { miPkgShowInExplorerClick(); };
    miModShowInExplorer.OnClick = [this] { miModShowInExplorerClick(); };
    miDLLShowInExplorer.OnClick = [this] { miDLLShowInExplorerClick(); };
}

void TfrmEditorDPKFrame::AddExternalReferencesItem()
{
    // Must have run before the package menu first opens, because pmPackagesPopup uses this pointer
    // without a test. The entries below it are made anew at each opening.
    FmiExtRefs =
        &pmPackages.Items().Add("miExtRefs", Loc::Text("ProjectInfo.ExternalReferences", "External References"));
}

// Turns a visual row into its JSON element, or null. With a map of 2, 0, 1, row 0 gives element 2.
// Callers can pass -1 for a missing selection.
const TJson* TfrmEditorDPKFrame::RowElement(const TJson* AArray, const TLVJsonSortHelper& AHelper, int ARow)
{
    if (!AArray || ARow < 0 || ARow >= static_cast<int>(AArray->Count()))
        return nullptr;
    const int index = AHelper.MapIndex(ARow);
    // Checked again after mapping, because the map may have been built for an array of another
    // length, and MapIndex returns a row outside its map unchanged.
    if (index < 0 || index >= static_cast<int>(AArray->Count()))
        return nullptr;
    const auto& element = (*AArray)[static_cast<size_t>(index)];
    return element.IsObject() ? &element : nullptr;
}

void TfrmEditorDPKFrame::lvPackagesData(TListItem& AItem) const
{
    if (const auto* package = RowElement(FPkgArr, FPkgSortHelper, AItem.Index())) {
        AItem.SetImageIndex(PackageIcon(*package));
        // The members stand in the order of the columns in BuildLists; a change to one needs the
        // same change in the other.
        ShowMembers(AItem, *package, std::to_array({"packageName", "version", "kind", "license", "publisher", "purl"}));
        // The kind shows as the window's language names it; the package list is short, so the row owns its texts.
        AItem.SetCell(3, PackageKindCaption(JsonGetStr(*package, "kind")));
    }
}

void TfrmEditorDPKFrame::lvModulesData(TListItem& AItem) const
{
    if (const auto* module = RowElement(FModArr, FModSortHelper, AItem.Index())) {
        AItem.SetImageIndex(ModuleIcon(*module));
        // The third member fills cell 3, from which the unit menu later reads the path.
        ShowMembers(AItem, *module, std::to_array({"moduleName", "packageName", "filePath"}));
    }
}

void TfrmEditorDPKFrame::lvDLLsData(TListItem& AItem) const
{
    const auto* dll = RowElement(FDllArr, FDLLSortHelper, AItem.Index());
    if (!dll)
        return;
    AItem.SetImageIndex(DLLIcon(*dll));
    // Uses owned texts and not views, because the category and the "Yes" are made here and exist
    // nowhere in the data. An import that is not delayed leaves its cell empty.
    AItem.SetSubItems({JsonGetStr(*dll, "dllName"), DLLCategoryName(JsonGetInt(*dll, "category")),
                       JsonGetBool(*dll, "delayed") ? Loc::Text("ProjectInfo.DelayedYes", "Yes") : "",
                       JsonGetStr(*dll, "filePath"), JsonGetStr(*dll, "companyName"), JsonGetStr(*dll, "productName"),
                       JsonGetStr(*dll, "fileVersion"), JsonGetStr(*dll, "copyright")});
}

void TfrmEditorDPKFrame::pgcMainChange()
{
    // Only the list on the visible tab has rows; the others get theirs when their tab is shown.
    if (!FSBOMEnabled)
        return;
    // The names show whole, as a package's name may hold the folder it was found in, and so do a package's kind and a
    // DLL's category, whose captions are longer in German; a path has the room at the end.
    const auto fill = [](TListView& AList, const TJson* AArray, std::initializer_list<int> ANameColumns) {
        // A list that has rows is left alone, so switching tabs back and forth costs nothing.
        // Whoever loads new data has to empty the lists before calling this, or the old row count
        // stays.
        if (AList.Count() != 0 || !AArray)
            return;
        // The count comes first, as widening measures the contents of rows that must exist by
        // then.
        AList.SetCount(static_cast<int>(AArray->Count()));
        AList.WidenColumnsToContents(ANameColumns);
    };
    // The numbers count the picture column as 0: name and type for packages, unit and package for
    // units, DLL name and category for DLLs.
    if (const auto* page = pgcMain.ActivePage(); page == &tabPackages)
        fill(lvPackages, FPkgArr, {1, 3});
    else if (page == &tabModules)
        fill(lvModules, FModArr, {1, 2});
    else if (page == &tabDLLs)
        fill(lvDLLs, FDllArr, {1, 2});
}

// Builds the tip line by line from the same element that fills the row. Fields without a value are
// left out, except for the type, whose line is added even when the kind is empty.
void TfrmEditorDPKFrame::lvPackagesInfoTip(TListItem& AItem, std::string& ATip) const
{
    const auto* package = RowElement(FPkgArr, FPkgSortHelper, AItem.Index());
    if (!package)
        return;
    // Returns a reference into the loaded data, so reading a field twice, as with the path below,
    // copies nothing.
    const auto& get = [&](const char* AName) -> const std::string& { return JsonGetStr(*package, AName); };
    TStringArray lines{get("packageName")};
    AddLine(lines, "Version:", get("version"));
    lines.push_back(Loc::Text("ProjectInfo.TipType", "Type:") + " " + PackageKindCaption(get("kind")));
    AddLine(lines, Loc::Text("ProjectInfo.TipLicense", "License:"), get("license"));
    AddLine(lines, Loc::Text("ProjectInfo.TipPublisher", "Publisher:"), get("publisher"));
    AddLine(lines, "Copyright:", get("copyright"));
    AddLine(lines, Loc::Text("ProjectInfo.TipDescription", "Description:"), get("description"));
    AddLine(lines, "PURL:", get("purl"));
    if (const auto* refs = JsonGetArray(*package, "externalRefs"); refs && refs->Count() > 0) {
        // An empty line sets the references apart from the fields above; the path below gets one
        // in the same way.
        lines.emplace_back();
        lines.push_back(Loc::Text("ProjectInfo.TipExternalReferences", "External References:"));
        for (const auto& ref : ObjectsOf(*refs))
            lines.push_back("  " + RefCaption(ref));
    }
    if (!get("basePath").empty()) {
        lines.emplace_back();
        lines.push_back(Loc::Text("ProjectInfo.TipPath", "Path:") + " " + get("basePath"));
    }
    // The frame's hints are markdown, and a package names itself.
    ATip = MarkdownOfPlainText(Trim(Join(lines, "\n")));
}

const TJson* TfrmEditorDPKFrame::SelectedPackage() const
{
    // Read through the sort map, so the result is the package the user sees in that row and not
    // the one at that place in the array. Null without a selection.
    return RowElement(FPkgArr, FPkgSortHelper, lvPackages.ItemIndex());
}

const TJson* TfrmEditorDPKFrame::SelectedDll() const
{
    return RowElement(FDllArr, FDLLSortHelper, lvDLLs.ItemIndex());
}

// Decides at each opening what the menu offers. The reference entries are cleared first, so that
// none of the previously selected package remains when this one has none or nothing is selected.
void TfrmEditorDPKFrame::pmPackagesPopup()
{
    FmiExtRefs->Clear();
    FmiExtRefs->SetVisible(false);
    const auto* package = SelectedPackage();
    // -1 stands for no selected package.
    const int status = package ? JsonGetInt(*package, "sbomStatus") : -1;
    miViewSBOM.SetVisible(status == ssHasSBOM || status == ssVirtualSBOM);
    // Both ways to create an SBOM are offered together, and only for a package without one.
    miCreateSBOM.SetVisible(status == ssNoSBOM);
    miCreateVirtualSBOM.SetVisible(status == ssNoSBOM);
    miPkgShowInExplorer.SetVisible(package && !JsonGetStr(*package, "basePath").empty());
    // The separator follows the Explorer item, so that no line is left at the edge of the menu.
    miPkgSep.SetVisible(miPkgShowInExplorer.Visible());
    if (!package)
        return;
    const auto* refs = JsonGetArray(*package, "externalRefs");
    if (!refs || refs->Count() == 0)
        return;
    FmiExtRefs->SetVisible(true);
    for (const auto& ref : ObjectsOf(*refs)) {
        // An address often holds an "&", which a menu would otherwise take as the mark of a
        // hotkey.
        auto& item = FmiExtRefs->Add("", QuoteHotkeys(RefCaption(ref)));
        // The click handler reads the address from the hint. The item thus keeps its own copy and
        // does not depend on the loaded data staying in place.
        item.SetHint(JsonGetStr(ref, "url"));
        // Capturing the item by reference works because the handler belongs to that item and goes
        // when it does.
        item.OnClick = [this, &item] { ExternalRefClick(item); };
    }
}

void TfrmEditorDPKFrame::ExternalRefClick(const TMenuItem& AItem)
{
    // A reference without an address does nothing. Which kinds of address open is decided in
    // OpenWebAddress, since they come from a package's own data.
    if (!AItem.Hint().empty())
        OpenWebAddress(AItem.Hint());
}

void TfrmEditorDPKFrame::miViewSBOMClick()
{
    const auto* package = SelectedPackage();
    if (!package)
        return;
    // A virtual SBOM is kept apart from the package, so it is looked up in the index. Any other
    // package is searched for an SBOM in its own folder.
    if (JsonGetInt(*package, "sbomStatus") == ssVirtualSBOM) {
        // The status dates from the last build, so the file may be gone by now; that is logged and
        // nothing opens.
        if (const auto file = FindVirtualSbom(*package))
            OpenFileInIde(*file);
        else
            LOG.Log(Loc::FormatBoth("Log.NoVirtualSbom", "No virtual SBOM file found"), llWarning);
        return;
    }
    const auto& basePath = JsonGetStr(*package, "basePath");
    if (basePath.empty())
        return;
    if (const auto file = FirstSbomIn(basePath))
        OpenFileInIde(*file);
    else
        LOG.Log(Loc::FormatBoth("Log.NoSbomIn", "No SBOM file found in: %s", basePath), llWarning);
}

void TfrmEditorDPKFrame::miCreateSBOMClick()
{
    const auto* package = SelectedPackage();
    // Without a base path there is no folder to create the package from.
    if (!package || JsonGetStr(*package, "basePath").empty())
        return;
    const TVirtualSBOMIndex none("");
    // False asks for the package's own SBOM, where miCreateVirtualSBOMClick passes true for a
    // virtual one.
    CreateAndOpen(TPackage::Create(JsonGetStr(*package, "basePath"), none), false);
}

void TfrmEditorDPKFrame::miCreateVirtualSBOMClick()
{
    const auto* package = SelectedPackage();
    if (!package)
        return;
    CreateAndOpen(TPackage::Create(JsonGetStr(*package, "basePath")), true);
    // Runs whether or not a file was created. The package's row keeps its old status, which comes
    // from the loaded data, so the menu goes on offering to create one; choosing it again opens
    // the existing file.
    RefreshVirtualSbomsWindow();
}

void TfrmEditorDPKFrame::miPkgShowInExplorerClick()
{
    // Tests the path itself and does not rely on the menu having hidden the command.
    if (const auto* package = SelectedPackage(); package && !JsonGetStr(*package, "basePath").empty())
        ShowInExplorer(JsonGetStr(*package, "basePath"));
}

void TfrmEditorDPKFrame::pmModulesPopup()
{
    const auto* row = lvModules.Selected();
    // Cell 3 is the "File" column, filled from filePath; it is empty for a unit that was not
    // found.
    miModShowInExplorer.SetVisible(row && !row->Cell(3).empty());
}

void TfrmEditorDPKFrame::miModShowInExplorerClick()
{
    if (const auto* row = lvModules.Selected(); row && !row->Cell(3).empty())
        ShowInExplorer(row->Cell(3));
}

void TfrmEditorDPKFrame::pmDLLsPopup()
{
    const auto* dll = SelectedDll();
    // Reads the path from the JSON element and not from a cell, so it does not depend on the order
    // of this list's columns.
    miDLLShowInExplorer.SetVisible(dll && !JsonGetStr(*dll, "filePath").empty());
}

void TfrmEditorDPKFrame::miDLLShowInExplorerClick()
{
    if (const auto* dll = SelectedDll(); dll && !JsonGetStr(*dll, "filePath").empty())
        ShowInExplorer(JsonGetStr(*dll, "filePath"));
}

} // namespace Kelm::Sbom
