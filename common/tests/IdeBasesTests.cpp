// The bases of forms, dock windows and editor views, inside a running workbench.
#include "common/ide/Kelm.OTAHelper.BaseForm.h"
#include "common/ide/Kelm.OTAHelper.BaseFrame.h"
#include "common/ide/Kelm.OTAHelper.DockableForm.h"
#include "common/ide/Kelm.OTAHelper.EditorSubView.h"
#include "common/ide/Kelm.OTAHelper.ListView.h"
#include "common/ide/Kelm.OTAHelper.WelcomeTile.h"
#include "common/ide/Kelm.OTAHelper.h"
#include "common/plugin/Kelm.Plugin.WorkWindow.h"
#include "platform/ui/Pages.h"
#include "workbench/shell/WorkbenchForm.h"
#include "workbench/testing/TestWorkbench.h"

namespace Kelm::Testing {
namespace {

using IdeBases = TUiTest;

// Notes each call with the theme found at that moment, so the text shows how often the form was
// themed as well as how.
struct TThemedForm : TBaseForm
{
    void ThemeApplied() override { Themes += IsDark() ? "dark " : "light "; }
    std::string Themes;
};

struct TListFrame : TBaseFrame
{
    explicit TListFrame(TComponent* AOwner) : TBaseFrame(AOwner)
    {
        List.AddColumn("Name", 100);
        SetLayout(Column({List}));
    }

    // Both members are ready before the constructor's body runs, and List must stay ahead of
    // Helper, which is bound to it.
    TListView& List = Make<TListView>("lvSample");
    TListViewHelper Helper{List};
};

class TListWindow : public TDockableFormBase<TListWindow, TListFrame>
{
    std::string GetCaption() override { return "List"; }
    std::string GetIdentifier() override { return "Test.List"; }
    TListViewHelper* GetListViewHelper() override { return &Frame()->Helper; }
};

class TListEditor : public TEditorSubViewBase<TListEditor, TListFrame>
{
    std::string GetCaption() override { return "As list"; }
    std::string GetViewIdentifier() override { return "Test.ListView"; }
    bool Handles(IInterface*) override { return true; }
};

TEST_F(IdeBases, AFormFollowsTheThemeWhileItLives)
{
    // Shown before there is a workbench: it is themed once and, as its text at the end proves,
    // hears of none of the later switches.
    TThemedForm withoutIde;
    ShowAndWait(withoutIde);
    withoutIde.Hide();

    const TTestWorkbench ide({.Theme = thLight});
    auto form = std::make_unique<TThemedForm>();
    ShowAndWait(*form);
    SetTheme(thDark);
    EXPECT_EQ(form->Themes, "light dark ");
    // Gone before the next switch, which must not reach a destroyed form.
    form.reset();
    SetTheme(thLight);
    EXPECT_EQ(withoutIde.Themes, "light ");
    // The border lies at mid grey: taking one step from a single channel of 128, 128, 128 already
    // makes the colour dark.
    EXPECT_TRUE(IsDarkColor(Rgb(127, 128, 128)) && !IsDarkColor(Rgb(128, 128, 128)));
}

TEST_F(IdeBases, ADockWindowKeepsItsListLayoutOverARestart)
{
    // Registers twice on purpose, since a second call must change nothing. The services have to be
    // handed over before Show, or no frame comes into being.
    const auto show = [] {
        TListWindow::UseNTAServices(IdeService<INTAServices>());
        TListWindow::RegisterClass();
        TListWindow::RegisterClass();
        TListWindow::Show();
        return TListWindow::Frame();
    };
    {
        const TTestWorkbench ide;
        TListWindow::RegisterClass();
        TListWindow::Show();
        ASSERT_FALSE(TListWindow::Frame()) << "without the services";
        // The width and the sort column set here are what the second workbench must find again;
        // the first one ends with this block.
        show()->List.Columns()[0].SetWidth(123);
        show()->Helper.ColumnClick(0);
    }
    TListWindow::UnregisterClass();

    const TTestWorkbench ide;
    // Empties itself when the window is destroyed, which the last check uses to see that
    // unregistering closed it.
    const TComponentRef<TForm> window = show()->ParentForm();
    EXPECT_EQ(show()->List.Columns()[0].Width(), 123);
    EXPECT_EQ(show()->Helper.SortColumn(), 0);
    TListWindow::UnregisterClass();
    // Unregistering a class that is no longer registered must do no harm.
    TListWindow::UnregisterClass();
    EXPECT_FALSE(window || TListWindow::Frame());
}

TEST_F(IdeBases, AnEditorViewIsOfferedOnceUntilItIsUnregistered)
{
    const TExample example;
    TTestWorkbench ide;
    // Counts the view's tabs in the whole window, whether they are labels of a tab control or
    // sheets with that title. Pending messages are handled first, so that the count sees the
    // finished state.
    const auto offers = [&] {
        Pump();
        int count = 0;
        for (const auto& window : WindowRegistry::Descendants(ide.Window().Handle())) {
            if (auto* tabs = dynamic_cast<TTabControl*>(FindControl(window.Handle)))
                count += static_cast<int>(std::ranges::count(tabs->Tabs().ToVector(), "As list"));
            count += window.ClassName == "TTabSheet" && window.Title == "As list";
        }
        return count;
    };
    TListEditor::RegisterClass();
    // A second registration must not lead to a second tab.
    TListEditor::RegisterClass();
    const auto& editor = ide.OpenEditor(example.Unit());
    EXPECT_EQ(FindSourceEditor(editor.GetModule()).Get(), &editor);
    EXPECT_EQ(offers(), 1);
    TListEditor::UnregisterClass();
    // The editor is still open, so its tab has to vanish from a live window.
    EXPECT_EQ(offers(), 0);
}

TEST_F(IdeBases, AWelcomeTileStaysOnThePageWhileItsRegistrationLasts)
{
    const auto tile = MakeRef<TWelcomeTileCreator>(
        "Test.Tile", [] { return std::string("Sample"); },
        [](TFrame& ATile) -> TFrame& { return ATile.Make<TFrame>(); });
    // Declared outside the block so that it outlives the workbench and can be ended after it.
    TScopedRegistration registration;
    {
        TTestWorkbench ide;
        registration = AddWelcomeTile(tile);
        ASSERT_TRUE(tile->GetView());
        EXPECT_TRUE(tile->GetView()->Showing());
        // Assigning an empty registration ends the one held; the same creator can then be added
        // again.
        registration = {};
        EXPECT_FALSE(tile->GetView()) << "the page let go of the tile";
        registration = AddWelcomeTile(tile);
        EXPECT_TRUE(tile->GetView());
    }
    registration = {}; // after the workbench, which took the page with it
    EXPECT_FALSE(AddWelcomeTile(tile)) << "nothing to undo without a welcome page";
}

TEST_F(IdeBases, AWindowCarriesAtMostOneWorkMark)
{
    const TForm form;
    const auto marks = [&] { return std::pair(IsWorkWindow(form.Handle()), IsWithdrawnWorkWindow(form.Handle())); };
    // Goes from running to withdrawn and back, so each mark has to clear the other once.
    for (const bool active : {true, false, true}) {
        MarkWorkWindow(form.Handle(), active);
        EXPECT_EQ(marks(), std::pair(active, !active));
    }
    UnmarkWorkWindow(form.Handle());
    EXPECT_EQ(marks(), std::pair(false, false));
    // Marking the handle 0 leaves no mark behind.
    MarkWorkWindow(0, true);
    EXPECT_FALSE(IsWorkWindow(0));
}

} // namespace
} // namespace Kelm::Testing
