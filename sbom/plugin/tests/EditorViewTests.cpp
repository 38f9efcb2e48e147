// The SBOM editor view of the built plug-in, beside the code of an open ".cdx.json" file in a running workbench.
#include "host/tests/support/HostInstallation.h"
#include "platform/ide/IdeServices.h"
#include "platform/ide/Module.h"
#include "platform/ide/Services.h"
#include "platform/os/Environment.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Process.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Labels.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Pages.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/SyntheticInput.h"
#include "platform/ui/testing/UiTest.h"
#include "sbom/engine/environment/Tools.global.DataFolder.h"
#include "sbom/plugin/editor/Editor.SBomFile.h"
#include "sbom/plugin/tests/Looks.h"
#include "sbom/plugin/tests/RecordingOpener.h"
#include "tests/support/ShownText.h"
#include "workbench/editor/Editors.h"
#include "workbench/modules/SourceEditor.h"
#include "workbench/testing/MainMenu.h"
#include "workbench/testing/TestWorkbench.h"

#include <gmock/gmock.h>

namespace Kelm::Testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// The status label's caption before a check has run or once its result no longer counts. ShownText
// resolves it by key, so the comparisons hold in whichever language the workbench shows; the
// English text goes along as second argument.
std::string NotEvaluated()
{
    return ShownText("TfrmFileEditorFrame.lblValidationStatus", "Not evaluated");
}

/// How the validation's status line ends: the profile it was checked against.
std::string CheckedAgainst(const std::string& AProfile)
{
    // The template has three places: the verdict, the counts and the profile. With the English
    // text the second "%s" is at offset 5, so cutting at 7 leaves " - checked against %s", and
    // "CycloneDX 1.7" gives " - checked against CycloneDX 1.7". A caller can match this end
    // without knowing the counts, as long as a translation keeps the profile last.
    const auto status = ShownText("Editor.Validation.Status", "%s - %s - checked against %s");
    const auto counts = status.find("%s", status.find("%s") + 2);
    return FormatIn(EnglishNumbers, RuntimePattern(status.substr(counts + 2)), AProfile);
}

// Compact text on one line, so that a rewrite by the view shows at once as line breaks and
// indentation. Tests rely on details of it: specVersion 1.6 is below the version the view writes,
// "urn:uuid:old" must be found literally, the first "App" in quotes is the component's name, and
// one reference and one property are there to prove that unrelated entries survive.
constexpr const char* Sbom =
    R"({"bomFormat":"CycloneDX","specVersion":"1.6","serialNumber":"urn:uuid:old","version":1,"metadata":{"component":)"
    R"({"type":"application","name":"App","version":"1.0","purl":"pkg:nuget/App@1.0","licenses":[{"expression":)"
    R"("MIT OR Apache-2.0"}],"externalReferences":[{"type":"security-contact","url":"mailto:sec@example.com"},)"
    R"({"type":"vcs","url":"https://git.example/app"}],"properties":[{"name":"bsi:component:filename","value":"App.exe"},)"
    R"({"name":"other","value":"kept"}]}}})";

/// Opens the file and turns to the SBOM Editor tab; the view.
TComponent& ShowSbomEditor(TTestWorkbench& AIde, Workbench::TSourceEditor& AEditor)
{
    // Tab 0 is the code and tab 1 the SBOM editor. The visibility check records a failure without
    // stopping, and messages are pumped after the switch so that the frame is looked up by name
    // only after the workbench has reacted to it.
    auto& page = *AIde.Feature<Workbench::TEditors>().PageOf(&AEditor);
    auto& tabs = Named<TTabSet>(page, "ViewTabs");
    EXPECT_TRUE(tabs.Visible());
    tabs.Choose(1);
    Pump();
    return NamedComponent(page, "frmFileEditorFrame");
}

// Runs the installed plug-in in a workbench of its own for each test. FEditor names the file the
// helpers work on: Show sets it, or a test that opens the file itself does so, and ShowCode and
// Buffer read it.
class SbomEditorView : public TUiTest
{
protected:
    SbomEditorView() { UsePrivateUserFolders(FFolder); }

    // Also serves to return to a file that is already open, for instance after ShowCode. Showing a
    // second file moves FEditor on to it, so Buffer and ShowCode speak of that file from then on.
    TComponent& Show(const std::string& APath)
    {
        FEditor = &FIde.OpenEditor(APath);
        return ShowSbomEditor(FIde, *FEditor);
    }

    // Dereferences FEditor, so a file must have been opened before. Unlike ShowSbomEditor it does
    // not pump messages after the switch.
    void ShowCode() { Named<TTabSet>(*FIde.Feature<Workbench::TEditors>().PageOf(FEditor), "ViewTabs").Choose(0); }

    // Parses the editor's text afresh on each call. The result is a snapshot: a test that changes
    // a field must call this again to see the effect. Text that is not JSON cannot be read this
    // way; such a test compares GetContent instead.
    TJson Buffer() const { return TJson::Parse(FEditor->GetContent()); }

    // Saves through the module services, as an add-on would, and not through a button of the view.
    // The module found is used without a null check, so the path must belong to an open file.
    bool Save(const std::string& APath) const
    {
        return IdeService<IOTAModuleServices>()->FindModule(APath)->Save(false, true);
    }

    // Members are built in this order and destroyed in reverse: the workbench needs the package
    // from FHost, and it is gone before the installation and the folder with the opened files are.
    TScratchFolder FFolder;
    THostInstallation FHost{{"Kelm_SBOMPlugin"}};
    TTestWorkbench FIde{{.Package = FHost.Package()}};
    // Null until a file is opened; it points to an editor of the workbench and is not owned here.
    Workbench::TSourceEditor* FEditor = nullptr;
};

// Follows one file through its whole life: load, change, undo and redo, save from the SBOM view
// and save from the code view. The order matters, since later steps compare with text captured by
// earlier ones.
TEST_F(SbomEditorView, ShowsTheBufferAndWritesEachChangeBackFormatted)
{
    // The ending is in capitals, so the view must be offered whatever the letter case of
    // ".cdx.json".
    const auto path = FFolder.Write("Product.CDX.JSON", Sbom);
    auto& view = Show(path);
    EXPECT_EQ(Named<TEdit>(view, "edtName").Text(), "App");
    EXPECT_EQ(Named<TEdit>(view, "edtSecurityEmail").Text(), "sec@example.com");
    EXPECT_EQ(Named<TComboBox>(Named<TComponent>(view, "MetadataFrame"), "cmbEcosystem").Text(), "nuget");
    EXPECT_EQ(FEditor->GetContent(), Sbom) << "loading writes nothing";
    auto& pages = Named<TPageControl>(view, "pgcMain");
    // Turning to each page must work with a loaded document, and each leaves a screenshot named
    // after it. The first page is put back afterwards for the edits that follow.
    for (int page = 0; page < pages.PageCount(); ++page) {
        pages.SetActivePage(&pages.Page(page));
        FIde.Screenshot("sbom-editor-" + pages.Page(page).Name());
    }
    pages.SetActivePage(&pages.Page(0));

    // Setting the field writes to the buffer at once, without a save. The whole document is then
    // formatted anew, which is why the first member now stands on a line of its own, indented by
    // two spaces.
    Named<TEdit>(view, "edtName").SetText("My App");
    const auto written = FEditor->GetContent();
    EXPECT_THAT(written, HasSubstr("\n  \"bomFormat\": \"CycloneDX\""));
    const auto main = Buffer()["metadata"]["component"];
    EXPECT_EQ(main["purl"].AsString(), "pkg:nuget/My_App@1.0");
    EXPECT_EQ(main["licenses"][0]["expression"].AsString(), "MIT OR Apache-2.0") << "an unchanged licence stays";
    EXPECT_EQ(main["externalReferences"][0]["url"].AsString(), "mailto:sec@example.com");
    EXPECT_EQ(main["externalReferences"][1]["url"].AsString(), "https://git.example/app");
    EXPECT_EQ(main["properties"].Count(), 2U);
    // The file said 1.6: a change through the view also raises the document to the version the
    // view writes.
    EXPECT_EQ(Buffer()["specVersion"].AsString(), "1.7");
    EXPECT_TRUE(IdeService<IOTAModuleServices>()->FindModule(path)->IsModified());
    // A second change on top of the first. One undo must lead exactly to the text after the first
    // change, neither to a half-done state nor back to the original, and redo must restore the
    // second.
    Named<TEdit>(view, "edtCopyright").SetText("(c) 2026");
    const auto withCopyright = FEditor->GetContent();
    ShowCode();
    ASSERT_TRUE(FIde.Execute("EditUndoCommand"));
    EXPECT_EQ(FEditor->GetContent(), written) << "one undo step per change";
    ASSERT_TRUE(FIde.Execute("EditRedoCommand"));
    EXPECT_EQ(FEditor->GetContent(), withCopyright);
    // Back to the SBOM view, so that the first save starts from there; the second one further down
    // starts from the code.
    Show(path);

    // Saving from the SBOM view gives the document a new serial number. The file on disk is read
    // here, not the buffer, and the new number is expected as the last member rather than in its
    // old place after specVersion.
    ASSERT_TRUE(Save(path));
    const auto saved = TJson::Parse(ReadBytes(path));
    EXPECT_THAT(saved["serialNumber"].AsString(), ::testing::StartsWith("urn:uuid:"));
    EXPECT_NE(saved["serialNumber"].AsString(), "urn:uuid:old");
    EXPECT_EQ(saved.Members().back().Name, "serialNumber");

    ShowCode();
    // A space between tokens means nothing in JSON, so the text counts as changed while the
    // document is the same. The save from the code view must then keep the serial number of the
    // save before it; a new one here would mean that the view had rewritten a file the user edited
    // as text.
    FEditor->CreateUndoableWriter()->Insert(" ");
    ASSERT_TRUE(Save(path));
    EXPECT_EQ(TJson::Parse(ReadBytes(path))["serialNumber"], saved["serialNumber"]) << "saved from the code view";
}

// The bom-ref starts out equal to the purl, so it has to follow each rebuilt purl, together with
// the dependency entries that point to it. If one reference were left behind, the dependency graph
// would name a component that no longer exists.
TEST_F(SbomEditorView, RebuildsThePurlAsTheStandardEncodesItAndTheBomRefNamedByItFollows)
{
    const auto path = FFolder.Write(
        "x.cdx.json", R"({"bomFormat":"CycloneDX","specVersion":"1.7","serialNumber":"urn:uuid:1","version":1,)"
                      R"("metadata":{"component":{"type":"application","name":"x","bom-ref":"pkg:NuGet/x",)"
                      R"("purl":"pkg:NuGet/x"}},"components":[{"type":"library","name":"Lib","bom-ref":"lib"}],)"
                      R"("dependencies":[{"ref":"pkg:NuGet/x","dependsOn":["lib"]},{"ref":"lib",)"
                      R"("dependsOn":["pkg:NuGet/x"]}]})");
    auto& view = Show(path);
    // Three separate edits, each of which rebuilds the purl. The bom-ref must be recognised as the
    // purl's after each step, or it would stick at an intermediate value and miss the final one.
    Named<TEdit>(Named<TComponent>(view, "MetadataFrame"), "edtNamespace").SetText("Acme Tools");
    Named<TEdit>(view, "edtName").SetText("My App");
    Named<TEdit>(view, "edtVersion").SetText("1.0 beta");
    // Each part follows its own rule: the type turns to lower case (NuGet to nuget), the space in
    // the name becomes an underscore, and the spaces in namespace and version become %20.
    const auto purl = "pkg:nuget/Acme%20Tools/My_App@1.0%20beta";
    EXPECT_EQ(Named<TLabel>(view, "valPurl").Caption(), purl);
    auto document = Buffer();
    EXPECT_EQ(document["metadata"]["component"]["purl"].AsString(), purl);
    EXPECT_EQ(document["metadata"]["component"]["bom-ref"].AsString(), purl);
    EXPECT_EQ(document["dependencies"][0]["ref"].AsString(), purl);
    // The reference is followed in both places where a dependency can name it, as "ref" and inside
    // "dependsOn". The bom-ref "lib" belongs to another component and must not change.
    EXPECT_EQ(document["dependencies"][1]["dependsOn"][0].AsString(), purl);
    EXPECT_EQ(document["components"][0]["bom-ref"].AsString(), "lib");

    // A purl cannot do without a name, so the member is removed altogether instead of being left
    // empty. The bom-ref keeps its last value, since the dependencies still need something to
    // point to.
    Named<TEdit>(view, "edtName").SetText("");
    document = Buffer();
    EXPECT_FALSE(document["metadata"]["component"].Find("purl"));
    EXPECT_EQ(document["metadata"]["component"]["bom-ref"].AsString(), purl) << "without a purl the name stays";
}

TEST_F(SbomEditorView, ABomRefOfItsOwnStaysWhenThePurlIsRebuilt)
{
    std::string sbom = Sbom;
    // Puts a bom-ref that differs from the purl in front of the "purl" key. As the two are not
    // equal, a renamed component must leave "main" alone.
    sbom.insert(sbom.find("\"purl\""), R"("bom-ref":"main",)");
    auto& view = Show(FFolder.Write("Own.cdx.json", sbom));
    Named<TEdit>(view, "edtName").SetText("Renamed");
    EXPECT_EQ(Buffer()["metadata"]["component"]["bom-ref"].AsString(), "main");
}

TEST_F(SbomEditorView, CtrlTabTurnsTheSbomEditorsPagesAndNotTheEditorTabs)
{
    // A second editor tab gives Ctrl+Tab somewhere to go. Without it the front page could not
    // change, and the checks that it stays would prove nothing.
    FIde.OpenEditor(FFolder.Write("Other.pas", "unit Other;\n"));
    auto& view = Show(FFolder.Write("Product.cdx.json", Sbom));
    auto& editors = FIde.Feature<Workbench::TEditors>();
    auto* front = editors.CurrentPage();
    auto& pages = Named<TPageControl>(view, "pgcMain");
    auto& name = Named<TEdit>(view, "edtName");
    name.SetFocus();
    Pump();
    // The key goes to a field inside the first page, so index 1 means that the page control took
    // it, and an unchanged front page means that the workbench did not take it as well.
    SendKey(name, vkTab, {ssCtrl});
    EXPECT_EQ(pages.TabIndex(), 1);
    EXPECT_EQ(editors.CurrentPage(), front);
    // The next key is sent to the control that has the focus now, so the focus must have moved to
    // the new page; left in the hidden name field, it would have the user typing out of sight.
    auto* focused = Screen::ActiveControl();
    ASSERT_TRUE(focused && pages.ActivePage()->ContainsControl(focused)) << "the focus went along";
    SendKey(*focused, vkTab, {ssCtrl, ssShift});
    EXPECT_EQ(pages.TabIndex(), 0);
    EXPECT_EQ(editors.CurrentPage(), front);
    // The button is not on a page of the page control, so this covers the keys that reach the view
    // from outside its pages.
    SendKey(Named<TButton>(view, "btnExportSpdx"), vkTab, {ssCtrl});
    EXPECT_EQ(pages.TabIndex(), 1) << "from the buttons above the pages too";
    EXPECT_EQ(editors.CurrentPage(), front);
    // The counterpart: with the code in front, the same key must still turn the workbench's own
    // tabs, so the view may not claim it for the whole editor page.
    ShowCode();
    SendKey(editors.PageOf(FEditor)->Code(), vkTab, {ssCtrl});
    EXPECT_NE(editors.CurrentPage(), front) << "the code's Ctrl+Tab turns the editor tabs";
}

TEST_F(SbomEditorView, TheKeysGoToTheViewInSightAndNotToTheCodeBehindIt)
{
    auto& editor = FIde.OpenEditor(FFolder.Write("Product.cdx.json", Sbom));
    FEditor = &editor;
    auto& page = *FIde.Feature<Workbench::TEditors>().PageOf(&editor);
    // The code gets the focus first, because the case to cover is a focus left behind in a control
    // that the tab switch then hides.
    page.Code().SetFocus();
    Named<TTabSet>(page, "ViewTabs").Choose(1);
    Pump();
    auto* focused = Screen::ActiveControl();
    ASSERT_TRUE(focused);
    EXPECT_TRUE(focused->Showing()) << focused->Name();
    EXPECT_TRUE(Named<TWinControl>(page, "frmFileEditorFrame").ContainsControl(focused)) << focused->Name();
    // A plain Tab typed into the code would insert text. The unchanged buffer shows that the key
    // stayed in the view.
    SendKey(*focused, vkTab);
    EXPECT_EQ(editor.GetContent(), Sbom) << "a key changed the code out of sight";
}

TEST_F(SbomEditorView, F12SwitchesBetweenTheCodeAndTheSbomEditorWithTheFocus)
{
    auto& editor = FIde.OpenEditor(FFolder.Write("Product.cdx.json", Sbom));
    FEditor = &editor;
    auto& page = *FIde.Feature<Workbench::TEditors>().PageOf(&editor);
    auto& tabs = Named<TTabSet>(page, "ViewTabs");
    page.Code().SetFocus();
    Pump();
    // From the code, F12 leads to the SBOM editor. From there, being the last view, it wraps round
    // to the code. Both times the focus must go along, or the next F12 would reach a hidden
    // control.
    SendKey(page.Code(), vkF12);
    Pump();
    EXPECT_EQ(tabs.TabIndex(), 1);
    auto& frame = Named<TWinControl>(page, "frmFileEditorFrame");
    EXPECT_TRUE(frame.Showing());
    auto* focused = Screen::ActiveControl();
    ASSERT_TRUE(focused && frame.ContainsControl(focused)) << "the focus went along";
    SendKey(*focused, vkF12);
    Pump();
    EXPECT_EQ(tabs.TabIndex(), 0) << "back from the last view to the code";
    EXPECT_TRUE(page.Code().Showing());
    EXPECT_EQ(Screen::ActiveControl(), &page.Code());
    // Switching views is no edit: the text is still the compact original, not a formatted copy.
    EXPECT_EQ(editor.GetContent(), Sbom);
}

TEST_F(SbomEditorView, TheGeneralTabsFieldsStartAtOneLeftEdge)
{
    auto& view = Show(FFolder.Write("Product.CDX.JSON", Sbom));
    auto& metadata = Named<TComponent>(view, "MetadataFrame");
    // The fields sit in different parents, some directly in the view and some in the nested
    // MetadataFrame, so their own Left values cannot be compared. Screen coordinates put them on
    // one scale, with the name field as the measure.
    const int left = Named<TEdit>(view, "edtName").ScreenRect().Left;
    const std::pair<TComponent*, const char*> fields[] = {{&view, "edtBsiFilename"},
                                                          {&view, "cmbBsiExecutable"},
                                                          {&metadata, "memDescription"},
                                                          {&metadata, "cmbEcosystem"}};
    for (const auto& [owner, name] : fields)
        EXPECT_EQ(Named<TControl>(*owner, name).ScreenRect().Left, left) << name;
}

TEST_F(SbomEditorView, FollowsEditsInTheCodeViewAndLeavesABufferThatIsNoDocumentAlone)
{
    const auto path = FFolder.Write("Product.cdx.json", Sbom);
    Show(path);
    ShowCode();
    auto text = FEditor->GetContent();
    // Five characters are replaced: App and its two quotation marks. "App.exe" further on does not
    // match, since no closing quotation mark follows its "App".
    text.replace(text.find("\"App\""), 5, "\"Renamed\"");
    // Showing the file has not changed the buffer, so the length of Sbom is still the length of
    // the text and deleting up to it empties the buffer. The second writer then puts in the new
    // text.
    FEditor->CreateUndoableWriter()->DeleteTo(std::string(Sbom).size());
    FEditor->CreateUndoableWriter()->Insert(text);
    auto& view = Show(path);
    EXPECT_EQ(Named<TEdit>(view, "edtName").Text(), "Renamed");

    const auto other = FFolder.Write("Broken.cdx.json", "[1, 2]");
    auto& broken = Show(other);
    Named<TEdit>(broken, "edtCopyright").SetText("(c) nobody");
    EXPECT_EQ(FEditor->GetContent(), "[1, 2]");

    // Neither name ends in ".cdx.json": one lacks the middle part, the other has a further ending
    // after it. The tabs stay hidden, so an ordinary JSON file looks like any other source file.
    for (const auto* name : {"example.json", "example.cdx.json.bak"}) {
        auto& editor = FIde.OpenEditor(FFolder.Write(name, "{}"));
        EXPECT_FALSE(Named<TTabSet>(*FIde.Feature<Workbench::TEditors>().PageOf(&editor), "ViewTabs").Visible())
            << name;
    }
}

// The view holds fields read earlier, and a write from elsewhere makes them stale. It has to take
// up the new text first; otherwise the next edit would write the old name back over it.
TEST_F(SbomEditorView, AnotherAddOnsWriteWhileTheViewShowsIsShownAndKeptByTheNextEdit)
{
    const auto path = FFolder.Write("Product.cdx.json", Sbom);
    auto& view = Show(path);
    const std::string old = "\"App\"";
    // An offset found in Sbom also fits the buffer, because showing the file left the text
    // unchanged.
    const auto at = std::string(Sbom).find(old);
    {
        // CopyTo and DeleteTo take positions in the existing text, not lengths, hence the sum for
        // the end. The block releases the writer before messages are pumped and the field is read.
        const auto writer = FEditor->CreateUndoableWriter();
        writer->CopyTo(at);
        writer->DeleteTo(at + old.size());
        writer->Insert("\"Written\"");
    }
    Pump();
    EXPECT_EQ(Named<TEdit>(view, "edtName").Text(), "Written");
    Named<TEdit>(view, "edtCopyright").SetText("(c) 2026");
    EXPECT_EQ(Buffer()["metadata"]["component"]["name"].AsString(), "Written");
    EXPECT_EQ(Buffer()["metadata"]["component"]["copyright"].AsString(), "(c) 2026");
}

TEST_F(SbomEditorView, ValidatesWhenItsTabShowsAndJumpsToAFinding)
{
    // Three components: a sound one, one without a name and one that is no object at all. The last
    // one still gets a row showing its raw JSON, so row numbers in the list stay equal to the
    // indexes in the file, which the jump from a finding depends on.
    const auto path = FFolder.Write(
        "Lib.cdx.json", R"({"bomFormat":"CycloneDX","specVersion":"1.7","serialNumber":"urn:uuid:1","version":1,)"
                        R"("metadata":{"component":{"type":"library","name":"Lib","bom-ref":"lib"}},)"
                        R"("components":[{"type":"library","name":"Ok","version":"1","bom-ref":"ok"},)"
                        R"({"type":"library","bom-ref":"nameless"},"text"]})");
    auto& view = Show(path);
    auto& status = Named<TLabel>(view, "lblValidationStatus");
    auto& components = Named<TListView>(view, "lvComponents");
    ASSERT_EQ(components.Count(), 3);
    EXPECT_EQ(components.Item(2).Caption(), "\"text\"");
    EXPECT_EQ(status.Caption(), NotEvaluated());

    auto& pages = Named<TPageControl>(view, "pgcMain");
    // Page 5 holds the validation, and turning to it starts the check. Until then the status must
    // say that nothing has been evaluated.
    pages.Choose(5);
    EXPECT_THAT(status.Caption(),
                ::testing::StartsWith(ShownText("Editor.Validation.NotCompliant", "Not compliant") + " - "));
    EXPECT_THAT(status.Caption(), ::testing::EndsWith(CheckedAgainst("CycloneDX 1.7")));
    FIde.Screenshot("sbom-editor-findings");
    auto& findings = Named<TListView>(view, "lvFindings");
    // Cell 3 is the place of the finding as a JSON path. The closing bracket in the prefix keeps
    // an index such as 10 from matching, and -1 remains if no row fits.
    int nameless = -1;
    for (int row = 0; row < findings.Count(); ++row)
        if (findings.Item(row).Cell(3).starts_with("$.components[1]"))
            nameless = row;
    ASSERT_GE(nameless, 0) << "a component without a name is a finding";
    findings.SetItemIndex(nameless);
    // The jump leads from "$.components[1]" to the page with the components and selects row 1
    // there.
    findings.OnDblClick();
    EXPECT_EQ(pages.ActivePage()->Name(), "tabComponents");
    EXPECT_EQ(components.ItemIndex(), 1);

    pages.Choose(0);
    // An edit makes the last result worthless. The test then turns to page 4 and not to 5, because
    // showing the validation page would run the check again.
    Named<TEdit>(view, "edtName").SetText("Lib 2");
    pages.Choose(4);
    EXPECT_EQ(status.Caption(), NotEvaluated()) << "not checked while the tab is hidden";
}

// Labels that grow with their text could push the view or the whole window wider. The width taken
// after loading is the measure; each long text is set afterwards and must leave it unchanged.
TEST_F(SbomEditorView, ALongHeaderPackageUrlOrValidationStatusLeavesTheViewAsWideAsItsWindow)
{
    auto& main = *Application().MainForm();
    main.SetBounds(main.Left(), main.Top(), 900, 700);
    Pump();
    std::string sbom = Sbom;
    // Twelve characters, the length of "urn:uuid:old", give way to a serial number of full length,
    // so that the header is as long as in a real file.
    sbom.replace(sbom.find("urn:uuid:old"), 12, "urn:uuid:87adc704-32a9-4d6b-8b8f-ce76ca4b0bfb");
    const auto path = FFolder.Write("An SBOM whose file name is rather long for the editor window.cdx.json", sbom);
    auto& view = dynamic_cast<TControl&>(Show(path));
    const int width = view.Width();
    ASSERT_LE(main.Width(), 900);
    FIde.Screenshot("sbom-editor-long-header");

    // The second profile has the longer name and so gives the longest status line. The ASSERT on
    // the caption comes before the widths are compared: without the long text in place, an
    // unchanged width would say nothing.
    Named<TComboBox>(view, "cmbValidationProfile").Choose(1);
    Named<TPageControl>(view, "pgcMain").Choose(5);
    Pump();
    auto& status = Named<TLabel>(view, "lblValidationStatus");
    ASSERT_THAT(status.Caption(), HasSubstr(CheckedAgainst("CycloneDX + BSI TR-03183-2")));
    FIde.Screenshot("sbom-editor-long-status");
    EXPECT_EQ(view.Width(), width);
    EXPECT_LE(main.Width(), 900);

    Named<TPageControl>(view, "pgcMain").Choose(0);
    // The 200 letters contain no space, so the purl has a stretch that cannot be wrapped between
    // words.
    Named<TEdit>(view, "edtName").SetText("A product whose name " + std::string(200, 'x'));
    Pump();
    ASSERT_THAT(Named<TLabel>(view, "valPurl").Caption(), HasSubstr(std::string(200, 'x')));
    FIde.Screenshot("sbom-editor-long-purl");
    EXPECT_EQ(view.Width(), width);
    EXPECT_LE(main.Width(), 900);
}

// Stored words and shown captions are two different things. The view translates one into the other
// for display and back on writing; a caption that got into the file would make it depend on the
// user's language.
TEST_F(SbomEditorView, StoredWordsShowByTheirCaptionsAndStayStoredInTheFile)
{
    const auto path = FFolder.Write(
        "Words.cdx.json",
        R"({"bomFormat":"CycloneDX","specVersion":"1.7","version":1,"metadata":{"component":{"type":"application",)"
        R"("name":"App","properties":[{"name":"bsi:component:executable","value":"non-executable"},)"
        R"({"name":"bsi:component:archive","value":"no archive"},)"
        R"({"name":"bsi:component:structured","value":"unstructured"}]}},"components":[)"
        R"({"type":"library","name":"L"},{"type":"framework","name":"F"},{"type":"firmware","name":"W"},)"
        R"({"type":"gadget","name":"G"}]})");
    auto& view = Show(path);
    const struct
    {
        const char* Combo;
        std::string Shown;
    } bsi[] = {
        {"cmbBsiExecutable", ShownText("Sbom.Bsi.NonExecutable", "non-executable")},
        {"cmbBsiArchive", ShownText("Sbom.Bsi.NoArchive", "no archive")},
        {"cmbBsiStructured", ShownText("Sbom.Bsi.Unstructured", "unstructured")},
    };
    for (const auto& [combo, shown] : bsi)
        EXPECT_EQ(Named<TComboBox>(view, combo).Text(), shown) << combo;
    EXPECT_EQ(Named<TComboBox>(view, "cmbBsiArchive").Items()[1], ShownText("Sbom.Bsi.Archive", "archive"));
    // "gadget" is not a known type and has no caption, so it is shown as it is stored.
    const std::string types[] = {ShownText("Sbom.ComponentType.library", "library"),
                                 ShownText("Sbom.ComponentType.framework", "framework"),
                                 ShownText("Sbom.ComponentType.firmware", "firmware"), "gadget"};
    auto& list = Named<TListView>(view, "lvComponents");
    ASSERT_EQ(list.Count(), 4);
    for (int row = 0; row < list.Count(); ++row)
        EXPECT_EQ(list.Item(row).Cell(2), types[row]) << row;
    auto& pages = Named<TPageControl>(view, "pgcMain");
    FIde.Screenshot("sbom-editor-bsi-values");
    pages.SetActivePage(&Named<TTabSheet>(view, "tabComponents"));
    FIde.Screenshot("sbom-editor-component-types");

    // Entry 1 is the caption for "archive", checked above. The property must change from "no
    // archive" to that stored word, while its two neighbours keep theirs.
    Named<TComboBox>(view, "cmbBsiArchive").Choose(1);
    {
        // The answer has to be in place before the double click opens the dialog, because the
        // click does not return until the dialog is closed. The dialog must show the type by its
        // caption too, and it is given a caption to choose another.
        const TModalAnswer dialog([&](TForm& AForm) {
            auto& type = Named<TComboBox>(AForm, "cmbType");
            EXPECT_EQ(type.Text(), types[1]);
            EXPECT_EQ(type.Items()[0], ShownText("Sbom.ComponentType.application", "application"));
            type.SetText(ShownText("Sbom.ComponentType.application", "application"));
            Named<TButton>(AForm, "btnOK").Click();
        });
        list.SetItemIndex(1);
        list.OnDblClick();
    }
    ASSERT_TRUE(Save(path));
    const auto saved = TJson::Parse(ReadAllText(path));
    std::vector<std::string> values;
    for (const auto& property : saved["metadata"]["component"]["properties"].Items())
        values.push_back(property["value"].AsString());
    // Read from the saved file: one property was chosen anew, and the other two have survived the
    // rewrite in their stored form.
    EXPECT_EQ(values, (std::vector<std::string>{"non-executable", "archive", "unstructured"}));
    std::vector<std::string> stored;
    for (const auto& component : saved["components"].Items())
        stored.push_back(component["type"].AsString());
    // Row 1 went from "framework" to "application"; the unknown "gadget" is still there, so a type
    // without a caption is not lost on saving.
    EXPECT_EQ(stored, (std::vector<std::string>{"library", "application", "firmware", "gadget"}));
}

// The document has five references, but the grid shows four: the security contact has a field of
// its own. It may be neither shown nor offered here, yet must still be in the saved file.
TEST_F(SbomEditorView, ReferenceTypesShowByTheirCaptionsAndStayStoredInTheFile)
{
    const auto path = FFolder.Write(
        "References.cdx.json",
        R"({"bomFormat":"CycloneDX","specVersion":"1.7","version":1,"metadata":{"component":{"type":"application",)"
        R"("name":"App","externalReferences":[{"type":"security-contact","url":"mailto:sec@example.com"},)"
        R"({"type":"vcs","url":"https://git.example/app"},{"type":"website","url":"https://app.example"},)"
        R"({"type":"Chat","url":"https://chat.example","comment":"kept"},)"
        R"({"type":"gadget","url":"https://gadget.example"}]}}})");
    const auto caption = [](const std::string& AType) { return ShownText("Sbom.RefType." + AType, AType); };
    auto& view = Show(path);
    auto& frame = NamedComponent(view, "ExtRefsFrame");
    auto& grid = Named<TStringGrid>(frame, "grdRefs");
    // "Chat" differs in letter case from the stored form of a known type and so shows as written,
    // as does the unknown "gadget".
    const std::string shown[] = {caption("vcs"), caption("website"), "Chat", "gadget"};
    // Four references and the heading in row 0.
    ASSERT_EQ(grid.RowCount(), 5);
    for (int row = 1; row < grid.RowCount(); ++row)
        EXPECT_EQ(grid.Cell(0, row), shown[row - 1]) << row;
    auto& types = Named<TComboBox>(frame, "cmbRefType");
    const auto offered = types.Items().ToVector();
    EXPECT_THAT(offered, Contains(caption("issue-tracker")));
    EXPECT_THAT(offered, Not(Contains(caption("security-contact"))));
    EXPECT_THAT(offered, Not(Contains(caption("rfc-9116"))));
    Named<TPageControl>(view, "pgcMain").SetActivePage(&Named<TTabSheet>(view, "tabExtRefs"));
    FIde.Screenshot("sbom-editor-reference-types");

    // One new row takes a type from the list, the next one a caption typed in another letter case.
    const std::pair<std::string, std::function<void()>> added[] = {
        {"https://notes.example",
         [&] {
             types.Choose(static_cast<int>(std::ranges::find(offered, caption("release-notes")) - offered.begin()));
         }},
        {"https://issues.example", [&] { SendText(types, LowerCase(caption("issue-tracker"))); }},
    };
    // The column is set to 1 and then to 0 so that the cell really changes; entering the type
    // column is what brings the combo box up. The URL is written first, into the row that the
    // button has just added and selected.
    for (const auto& [url, chooseType] : added) {
        Named<TButton>(frame, "btnAddRef").Click();
        grid.SetCell(1, grid.Row(), url);
        grid.SetCol(1);
        grid.SetCol(0);
        ASSERT_TRUE(types.Visible());
        chooseType();
    }
    // Rows 1 to 4 hold the references from the file, so the first added one is in row 5.
    EXPECT_EQ(grid.Cell(0, 5), caption("release-notes"));
    ASSERT_TRUE(Save(path));
    const auto saved = TJson::Parse(ReadAllText(path));
    std::vector<std::string> stored;
    for (const auto& ref : saved["metadata"]["component"]["externalReferences"].Items())
        stored.push_back(ref["type"].AsString() + " " + ref["url"].AsString() + ref["comment"].Text());
    // The order counts as well: the security contact stays first although the grid leaves it out,
    // and new references go to the end. The caption typed in lower case was recognised and stored
    // as "issue-tracker".
    EXPECT_THAT(stored, ElementsAre("security-contact mailto:sec@example.com", "vcs https://git.example/app",
                                    "website https://app.example", "Chat https://chat.examplekept",
                                    "gadget https://gadget.example", "release-notes https://notes.example",
                                    "issue-tracker https://issues.example"));
}

TEST_F(SbomEditorView, ComponentsAreAddedEditedImportedAndDeleted)
{
    const auto path = FFolder.Write(
        "App.cdx.json", R"({"bomFormat":"CycloneDX","specVersion":"1.7","serialNumber":"urn:uuid:1","version":1,)"
                        R"("metadata":{"component":{"type":"application","name":"App","bom-ref":"app"}}})");
    auto& view = Show(path);
    const auto item = [&](const char* AName) -> TMenuItem& { return Named<TMenuItem>(view, AName); };
    // Reads the buffer anew on each call, so that each check sees the result of the step before
    // it.
    const auto components = [&] { return Buffer()["components"]; };

    {
        // The name is entered with spaces around it and stored without them. The comparison is
        // with a whole object, so fields left empty in the dialog may not turn up as empty
        // members.
        const TModalAnswer dialog([](TForm& AForm) {
            Named<TEdit>(AForm, "edtName").SetText(" Added ");
            SaveScreenshot(AForm, "sbom-component-edit");
            Named<TButton>(AForm, "btnOK").Click();
        });
        item("miAddManual").Click();
    }
    ASSERT_EQ(components().Count(), 1U);
    EXPECT_EQ(components()[0], TJson::Parse(R"({"type":"library","name":"Added"})"));
    // Not in a block, so it lives until the test ends; the picker and the question before deleting
    // get answers of their own, set after it.
    const TModalAnswer cancelled([](TForm& AForm) {
        Named<TEdit>(AForm, "edtName").SetText("Changed");
        Named<TButton>(AForm, "btnCancel").Click();
    });
    auto& list = Named<TListView>(view, "lvComponents");
    list.SetItemIndex(0);
    list.OnDblClick();
    EXPECT_EQ(components()[0]["name"].AsString(), "Added");

    const auto folder = Sbom::GetVirtualSBOMDir();
    // Hashes stand at three depths: on the main component, on one below it and on a component
    // nested in that one. Finding "deep" but no "hashes" in the merged text shows that the removal
    // reaches the nested level without dropping the component itself.
    const auto virtualSbom = FFolder.Write(
        "virtual.cdx.json",
        R"({"bomFormat":"CycloneDX","specVersion":"1.7","metadata":{"component":{"type":"library","name":"Tee",)"
        R"("version":"9","purl":"pkg:generic/Tee@9","hashes":[{"alg":"SHA-256","content":"00"}]}},)"
        R"("components":[{"type":"library","name":"Inner","version":"1","hashes":[{"alg":"SHA-256","content":"11"}],)"
        R"("components":[{"type":"file","name":"deep","hashes":[{"alg":"MD5","content":"22"}]}]}]})");
    // The picker offers the files of this folder, so the copy has to be there before the menu item
    // is clicked.
    ForceDirectories(folder);
    CopyFile(virtualSbom, folder + "/Tee.cdx.json");
    {
        const TModalAnswer picker([](TForm& AForm) {
            EXPECT_EQ(AForm.Caption(), ShownText("TfrmVirtualSBOMPicker.frmVirtualSBOMPicker", "Select Virtual SBOM"));
            Named<TListView>(AForm, "lvPick").SetItemIndex(0);
            SaveScreenshot(AForm, "sbom-picker");
            Named<TButton>(AForm, "btnOK").Click();
        });
        item("miAddFromVirtual").Click();
    }
    const auto merged = FEditor->GetContent();
    EXPECT_THAT(merged, HasSubstr("\"Tee\""));
    EXPECT_THAT(merged, HasSubstr("\"deep\""));
    EXPECT_THAT(merged, Not(HasSubstr("\"hashes\""))) << "a virtual SBOM's components come without hashes";
    // The count after the import is the measure for both the failed imports, which must not change
    // it, and the deletion, which must lower it by one.
    const auto count = components().Count();

    {
        const TMessageBoxes boxes;
        // The import runs this program's copy of the frame's code, which speaks the language of its own Loc.
        Loc::SetGerman(RunInGerman());
        // The guard switches the language back even when the ASSERT below leaves the test early;
        // otherwise the tests after this one would run with German texts.
        const TScopeGuard english([] { Loc::SetGerman(false); });
        auto& frame = dynamic_cast<Sbom::TfrmFileEditorFrame&>(view);
        frame.ImportComponentsFrom(FFolder.Write("array.cdx.json", "[1]"), false);
        frame.ImportComponentsFrom(FFolder.Write("broken.cdx.json", "{\"a\":"), false);
        frame.ImportComponentsFrom(FFolder.Write("bare.cdx.json", "{}"), false);
        ASSERT_EQ(boxes.Shown.size(), 3U);
        EXPECT_THAT(Join(boxes.Shown[0], "\n"),
                    HasSubstr(ShownFormat("Sbom.NotSbomJson", "Not a valid SBOM JSON file: %s",
                                          FFolder.Path("array.cdx.json"))));
        EXPECT_THAT(Join(boxes.Shown[1], "\n"),
                    HasSubstr(ShownFormat("Sbom.ReadFailed", "Could not read SBOM file: %s", "")));
        EXPECT_THAT(Join(boxes.Shown[1], "\n"),
                    HasSubstr(ShownFormat("Json.AtPlace", "%s (line %s, column %s)",
                                          ShownText("Json.Value", "Expected a value"), 1, 6)));
        EXPECT_THAT(
            Join(boxes.Shown[2], "\n"),
            HasSubstr(ShownText("Editor.NoMetaComponent", "The selected file has no metadata.component to import.")));
    }
    EXPECT_EQ(components().Count(), count);

    // Row 0 is the component added by hand, and the imported one moves up to take its place.
    list.SetItemIndex(0);
    const TModalAnswer yes(mrYes);
    item("miDeleteComp").Click();
    EXPECT_EQ(components().Count(), count - 1);
    EXPECT_EQ(components()[0]["name"].AsString(), "Tee");
}

TEST_F(SbomEditorView, WritesTheReportAndTheSpdxExportBesideTheSavedFileAndOpensOnlyANewReport)
{
    const auto path = FFolder.Write("App.cdx.json", Sbom);
    auto& view = Show(path);
    // Stands in for opening a file and records the paths, one per line. It has to exist before the
    // button is clicked.
    const TRecordingOpener opener;
    Named<TButton>(view, "btnGenerateReport").Click();
    ASSERT_TRUE(FileExists(FFolder.Path("App.cdx.pdf")));
    // The report is opened some time after the click returns, so the test waits for the recorded
    // path instead of reading it at once.
    ASSERT_TRUE(SleepUntil([&] { return !opener.Text().empty(); }));
    EXPECT_EQ(opener.Text(), FFolder.Path("App.cdx.pdf") + "\n");
    Named<TButton>(view, "btnExportSpdx").Click();
    EXPECT_TRUE(FileExists(FFolder.Path("App.spdx.json")));
    const auto log = Join(FIde.MessageLines("Kelm"), "\n");
    const auto done = ShownText("Log.ReportDone", "Generate Report: Done");
    EXPECT_THAT(log, HasSubstr(done));
    EXPECT_THAT(log, HasSubstr(ShownFormat("Log.SpdxDone", "Export SPDX: %s", FFolder.Path("App.spdx.json"))));

    // Without the engine the second report fails, while the PDF of the first still lies beside the
    // file. The view must therefore not take the file's existence as a sign of success.
    std::remove(FHost.Path("Plugins/Kelm_SBOM_Engine.so").c_str());
    Named<TButton>(view, "btnGenerateReport").Click();
    // The search starts at the length of the earlier log, so the "Done" of the first run does not
    // count.
    EXPECT_EQ(Join(FIde.MessageLines("Kelm"), "\n").find(done, log.size()), std::string::npos);
    Pump();
    EXPECT_EQ(opener.Text(), FFolder.Path("App.cdx.pdf") + "\n") << "the older report is not opened";
}

// The same set-up with a German workbench. It has no Show or Buffer, so its test calls
// ShowSbomEditor directly.
class SbomEditorInGerman : public TUiTest
{
protected:
    SbomEditorInGerman() { UsePrivateUserFolders(FFolder); }

    TScratchFolder FFolder;
    THostInstallation FHost{{"Kelm_SBOMPlugin"}};
    TTestWorkbench FIde{{.Package = FHost.Package(), .Language = Workbench::TLanguage::lgGerman}};
};

/// The findings as kelmsbom prints them: the JSON of the validation, before the line that judges it.
TJson ConsoleFindings(const std::string& APath, const std::string& AProfile)
{
    // The text from the first to the last brace is the JSON; this works as long as the line after
    // it contains no brace.
    const auto console = RunAndCapture({BinPath("kelmsbom"), {"-validate=" + APath, "-profile=" + AProfile}});
    const auto& output = console.Output;
    const auto start = output.find('{');
    const auto end = output.rfind('}');
    EXPECT_NE(start, std::string::npos) << output;
    return TJson::Parse(output.substr(start, end - start + 1))["findings"];
}

// Checks one file with the same profile twice, in the view and with the console program. Both must
// find the same things in the same order, and differ in language alone.
TEST_F(SbomEditorInGerman, ShowsTheFindingsInGermanWhileKelmsbomPrintsThemInEnglish)
{
    const auto path = FFolder.Write(
        "Parts.cdx.json",
        R"({"bomFormat":"CycloneDX","specVersion":"1.7","version":1,"metadata":{"component":)"
        R"({"type":"application","name":"App","bom-ref":"app"}},"components":[{"type":"gadget","name":"A","bom-ref":"a"},)"
        R"({"type":"library","name":5,"bom-ref":"b"},{"type":"library","bom-ref":"c","hashes":[{"alg":"SHA-999"}]}]})");
    auto& view = ShowSbomEditor(FIde, FIde.OpenEditor(path));
    Named<TComboBox>(view, "cmbValidationProfile").Choose(1);
    Named<TPageControl>(view, "pgcMain").Choose(5);
    auto& list = Named<TListView>(view, "lvFindings");
    std::vector<std::string> shown;
    // Cell 4 is the message; the place of the finding is in cell 3.
    for (int row = 0; row < list.Count(); ++row)
        shown.push_back(list.Item(row).Cell(4));
    FIde.Screenshot("sbom-editor-findings-in-german");

    const auto printed = ConsoleFindings(path, "bsi");
    // Rows are compared in pairs below, so unequal numbers must end the test before an index runs
    // past the shorter list.
    ASSERT_EQ(printed.Count(), shown.size());
    for (std::size_t row = 0; row < shown.size(); ++row)
        EXPECT_NE(shown[row], printed[row]["message"].AsString()) << "no finding shows in English: " << shown[row];
    // Being different from the English text is not yet being right, so these messages are also
    // checked word for word. The values from the file, such as "gadget" and "SHA-999", appear
    // unchanged in both languages.
    const std::pair<std::string, std::string> worded[] = {
        {R"("gadget" is not a valid component.type.)", R"("gadget" ist kein gültiger component.type.)"},
        {R"("name" must be a string.)", R"("name" muss eine Zeichenkette sein.)"},
        {R"(Mandatory field "name" is missing.)", R"(Das Pflichtfeld "name" fehlt.)"},
        {R"("SHA-999" is not a valid hash algorithm.)", R"("SHA-999" ist kein gültiger Hash-Algorithmus.)"},
        {"Hash without a value.", "Hash ohne Wert."},
        {"Distribution licence is missing.", "Die Vertriebslizenz fehlt."},
        {"Creator without contact details: the TR requires an e-mail address, or a URL instead.",
         "Ersteller ohne Kontaktdaten: Die TR verlangt eine E-Mail-Adresse oder ersatzweise eine URL."}};
    for (const auto& [english, german] : worded) {
        EXPECT_THAT(shown, ::testing::Contains(german));
        const auto inEnglish = [&](const TJson& AFinding) { return AFinding["message"].AsString() == english; };
        EXPECT_TRUE(std::ranges::any_of(printed.Items(), inEnglish)) << english;
    }
}

// Runs once for each look that EveryLook yields; the parameter tells the language and the suffix
// that keeps the screenshots apart.
class SbomEditorLook : public SbomLook
{};

TEST_P(SbomEditorLook, ItsTabsStayReadableBesideADockedPane)
{
    auto& view = ShowSbomEditor(FIde, FIde.OpenEditor(FFolder.Write("Product.cdx.json", Sbom)));
    // The menu entry is found by its name, not its caption, so the step works in German as well.
    // The pane takes width from the editor, which is the tight case this test is about.
    ClickMenuEntryNamed("ProjectInfo");
    ASSERT_TRUE(PumpUntil([&] { return FindNamedComponent(*Application().MainForm(), "frmEditorDPKFrame"); }));
    auto& pages = Named<TPageControl>(view, "pgcMain");
    // Shows that the view really speaks the look's language; the longer German captions are of no
    // use to the test otherwise.
    EXPECT_EQ(Named<TMenuItem>(view, "miAddManual").Caption(),
              GetParam().German() ? "Von Hand hinzufügen..." : "Add manually...");
    TCanvas measure;
    measure.Font = pages.Font();
    // Text is measured in the font of the tabs, and a tab must be wider than its caption. Page 4
    // is chosen first and page 0 after it, so the last tab has to stay in sight whether a later or
    // the first page is selected.
    for (const int selected : {4, 0}) {
        pages.Choose(selected);
        Pump();
        const auto& page = pages.Page(selected);
        EXPECT_GT(pages.TabRect(selected).Width(), measure.TextWidth(page.Caption())) << page.Caption();
        EXPECT_LE(pages.TabRect(pages.PageCount() - 1).Right, pages.Width()) << "every tab in sight";
        FIde.Screenshot("sbom-editor-beside-a-pane-" + page.Name() + GetParam().Suffix);
    }
}

// The empty first argument leaves out the prefix that would otherwise stand before the suite's
// name.
INSTANTIATE_TEST_SUITE_P(, SbomEditorLook, EveryLook(), LookName);

} // namespace
} // namespace Kelm::Testing
