// The units that plug-ins share with the host: language, control texts and option pages.
#include "common/ide/Kelm.Main.Theming.h"
#include "common/ide/Kelm.OTAHelper.GroupProject.h"
#include "common/ide/Kelm.OTAHelper.Loc.Controls.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/ide/Kelm.OTAHelper.Options.h"
#include "common/ide/Kelm.OTAHelper.UILanguage.h"
#include "platform/ide/IdeServices.h"
#include "platform/ide/Module.h"
#include "platform/os/FileWrite.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Labels.h"
#include "platform/ui/ListView.h"
#include "workbench/testing/Example.h"
#include "workbench/testing/TestWorkbench.h"

#include <gmock/gmock.h>

namespace Kelm::Testing {
namespace {

using testing::ElementsAre;

// The text is cut at the first comma, then at the region's hyphen, trimmed and put in lower case:
// "de-DE,en" gives "de". An empty first tag stays empty, so ",de" does not fall through to the
// second one.
TEST(UILanguage, IsTheFirstTagWithoutItsRegion)
{
    for (const auto& [text, language] : {std::pair{"de-DE,en", "de"}, {" DE ", "de"}, {"en-US", "en"}, {",de", ""}})
        EXPECT_EQ(NormalizeLanguage(text), language) << text;
}

// The names passed to Make are the component names by which the texts are looked up, so renaming
// one here detaches it from its German text. The label without a caption shows that an empty text
// stays empty.
struct TfrmSample : TForm
{
    TLabel& lblName = Make<TLabel>("lblName", "Name");
    TLabel& lblEmpty = Make<TLabel>("lblEmpty", "");
    TEdit& edtName = Make<TEdit>("edtName", "typed");
    TComboBox& cmbKind = Make<TComboBox>("cmbKind");
    TListView& lvItems = Make<TListView>("lvItems");
};

using ControlTexts = TUiTest;

TEST_F(ControlTexts, AreTranslatedByClassAndComponentName)
{
    TfrmSample form;
    form.SetName("frmSample");
    form.SetCaption("Sample");
    form.edtName.SetHint("Hint");
    form.edtName.SetTextHint("Prompt");
    // The empty item and "four" must come through unchanged, and the selection on index 2 must
    // survive the rewriting of the list.
    form.cmbKind.Items().Assign({"one", "", "three", "four"});
    form.cmbKind.SetItemIndex(2);
    form.lvItems.AddColumn("Size", 50);
    Loc::SetGerman(true);
    const TScopeGuard english([] { Loc::SetGerman(false); });

    // This call translates the items of the combo box and leaves captions alone, which is why the
    // label still reads "Name" until LocalizeComponents runs.
    LocalizeFrameItems(form);
    EXPECT_THAT(form.cmbKind.Items().ToVector(), ElementsAre("eins", "", "drei", "four"));
    EXPECT_EQ(form.cmbKind.ItemIndex(), 2);
    EXPECT_EQ(form.lblName.Caption(), "Name");

    LocalizeComponents(form);
    // The edit's text "typed" stays, being content and not a label, while its hint, its prompt and
    // the list column's caption are translated.
    EXPECT_THAT((std::vector{form.Caption(), form.lblName.Caption(), form.lblEmpty.Caption(), form.edtName.Text(),
                             form.edtName.Hint(), form.edtName.TextHint(), form.lvItems.Columns()[0].Caption()}),
                ElementsAre("Beispiel", "Bezeichnung", "", "typed", "### Hinweis\r\n\r\nText", "Eingabe", "Größe"));
}

// A frame that logs its calls in order, so that the test can compare the whole sequence, and that
// refuses validation as long as Problem holds a text.
struct TfrmSettings : TFrame, IKelmOptionsFrame
{
    using TFrame::TFrame;

    void LoadSettings() override { Calls += "load "; }
    void SaveSettings() override { Calls += "save "; }
    // The comma operator first copies Problem into AError and then returns whether it was empty,
    // so an empty Problem means valid.
    bool ValidateContents(std::string& AError) override { return AError = Problem, Problem.empty(); }

    std::string Calls;
    std::string Problem;
};

struct TSettingsPage : TKelmOptionsPageBase
{
    TFrameClass GetFrameClass() override { return FrameClassOf<TfrmSettings>; }
    std::string PageCaption() override { return "Sample"; }
};

using OptionsPage = TUiTest;

TEST_F(OptionsPage, SavesOnlyValidValuesAndOnlyOnOk)
{
    TTestWorkbench ide;
    TSettingsPage page;
    TfrmSettings frame;
    // The first round cancels and adds only "load "; the second accepts and adds "load save ". The
    // extra DialogClosed(true) in each round must add nothing, because closing the dialog has
    // already ended the page's work with the frame.
    for (const bool accepted : {false, true}) {
        page.FrameCreated(&frame);
        EXPECT_TRUE(page.ValidateContents());
        page.DialogClosed(accepted);
        page.DialogClosed(true);
    }
    EXPECT_EQ(frame.Calls, "load load save ");

    frame.Problem = "The port is taken.";
    page.FrameCreated(&frame);
    // Has to exist before ValidateContents, which reports the problem in a modal message; it
    // answers with OK and keeps the text that was shown.
    const TModalAnswer error("OK");
    EXPECT_FALSE(page.ValidateContents());
    EXPECT_THAT(error.Texts, ElementsAre(frame.Problem));
    // Even an accepted dialog writes nothing after a failed validation: the log gains the third
    // "load " but no "save ".
    page.DialogClosed(true);
    EXPECT_EQ(frame.Calls, "load load save load ");
    EXPECT_THAT(ide.MessageLines(ide.Messages().GetMessageGroup(0)->GetGroupName()),
                ElementsAre("[Kelm] Options page \"Sample\" not saved: The port is taken."));
}

TEST_F(OptionsPage, IsLetGoByTheIdeWhenUnregistered)
{
    // No workbench exists yet at this point, so registration has to report failure instead of
    // relying on an IDE service.
    EXPECT_FALSE(RegisterOptionsPage(MakeRef<TSettingsPage>())) << "without an IDE";
    TTestWorkbench ide;
    struct TWatchedPage : TSettingsPage
    {
        // Lives exactly as long as the page, so a weak_ptr to it tells when the page has been
        // destroyed.
        std::shared_ptr<int> Life = std::make_shared<int>();
    };
    auto page = MakeRef<TWatchedPage>();
    const std::weak_ptr life = page->Life;
    EXPECT_FALSE(RegisterOptionsPage(nullptr));
    // The exchange empties the test's own reference, leaving the registration as what keeps the
    // page alive. With a reference still held here, the last check could not succeed.
    EXPECT_TRUE(RegisterOptionsPage(std::exchange(page, nullptr)));
    EXPECT_FALSE(life.expired());
    // The second call finds nothing left to unregister and must still report success.
    EXPECT_TRUE(UnregisterOptionsPages() && UnregisterOptionsPages());
    EXPECT_TRUE(life.expired());
}

using ThemeColor = TUiTest;

TEST_F(ThemeColor, FallsBackWithoutAThemingIde)
{
    // Without an IDE the second argument is the answer, or the colour itself where none is given.
    // Once a themed IDE runs, the fallback is ignored and the colour comes back resolved to RGB.
    EXPECT_EQ(KelmThemeColor(clWindow, clNone), clNone);
    EXPECT_EQ(KelmThemeColor(clWindow), clWindow);
    const TTestWorkbench ide({.Theme = thDark});
    EXPECT_EQ(KelmThemeColor(clWindow, clNone), ColorToRGB(clWindow));
}

using GroupProject = TUiTest;

TEST_F(GroupProject, IsFoundByNameFileNameOrPathAndAnAmbiguousNameListsTheCandidates)
{
    const TExample example;
    // Gives the group two projects with the same file name in different folders, so that only a
    // path can tell them apart.
    CopyTree(example.Path("Invoice"), example.Path("Copy"));
    const auto twins =
        example.Write("Twins.groupproj", R"(<Project xmlns="http://schemas.microsoft.com/developer/msbuild/2003">
    <ItemGroup>
        <Projects Include="Invoice\Invoice.dproj"/>
        <Projects Include="Copy\Invoice.dproj"/>
    </ItemGroup>
</Project>)");
    TTestWorkbench ide;
    ide.Open(twins);
    const auto group = IdeService<IOTAModuleServices>()->GetMainProjectGroup();
    ASSERT_TRUE(group);

    const auto copy = example.Path("Copy/Invoice.dproj");
    // These forms all lead to one project: either slash, blanks around the text, a ".." step that
    // is resolved, and the full path.
    for (const auto& [given, found] : {std::pair<std::string, std::string>{"Copy\\Invoice.dproj", copy},
                                       {" Copy/Invoice.dproj ", copy},
                                       {"Invoice/../Copy/Invoice.dproj", copy},
                                       {example.Project(), example.Project()}}) {
        std::string error;
        const auto project = FindGroupProject(group.Get(), given, error);
        ASSERT_TRUE(project) << given << ": " << error;
        EXPECT_EQ(project->GetFileName(), found) << given;
    }
    // The name is matched without regard to case, and the refusal quotes it as it was given. An
    // ambiguous name lists paths relative to the group, which can be passed back as they stand; an
    // unknown name lists plain names, hence "Invoice" twice.
    for (const auto& [given, refusal] : std::initializer_list<std::pair<std::string, std::string>>{
             {"invoice.DPROJ", "Project \"invoice.DPROJ\" is ambiguous - pass the path: Invoice/Invoice.dproj, "
                               "Copy/Invoice.dproj"},
             {"Nope", "Project \"Nope\" is not in the open project group. Projects: Invoice, Invoice"},
             {" ", "project is required - a project of the open project group (name, file name, path relative to "
                   "the group or full path)."}}) {
        std::string error;
        EXPECT_FALSE(FindGroupProject(group.Get(), given, error)) << given;
        EXPECT_EQ(error, refusal);
    }
}

TEST_F(GroupProject, AProjectOpenedWithoutAGroupStandsForAGroupOfItsOwn)
{
    const TExample example;
    TTestWorkbench ide;
    // Passing the module services instead of a group selects the overload that also copes with a
    // project opened alone.
    const auto& modules = *IdeService<IOTAModuleServices>();
    std::string error;
    EXPECT_FALSE(FindGroupProject(modules, "Invoice", error));
    EXPECT_EQ(error, "No project group is open.");

    ide.Open(example.Project());
    // Guards the premise: the lone project brings no main group with it, so the matches below
    // cannot come from one.
    ASSERT_FALSE(modules.GetMainProjectGroup());
    for (const std::string& given : {std::string("Invoice"), std::string("invoice.dproj"), example.Project()}) {
        const auto project = FindGroupProject(modules, given, error);
        ASSERT_TRUE(project) << given << ": " << error;
        EXPECT_EQ(project->GetFileName(), example.Project());
    }
    EXPECT_FALSE(FindGroupProject(modules, "InvoiceTests", error));
    EXPECT_EQ(error, "Project \"InvoiceTests\" is not in the open project group. Projects: Invoice");
}

} // namespace
} // namespace Kelm::Testing
