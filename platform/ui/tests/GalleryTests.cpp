// One form with every control, to be looked at: run it with KELM_SCREENSHOTS set.
#include "platform/ui/Bars.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Labels.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Pages.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/testing/ShownTexts.h"
#include "platform/ui/testing/UiTest.h"

namespace Kelm::Testing {
namespace {

// The constructor assembles the form from helper methods that each make a part and return it for
// the layout. Its texts and states are also test data: changing a caption, a chosen entry or a
// collapsed node can break the test of shown texts below.
class TfrmGallery : public TForm
{
public:
    TfrmGallery()
    {
        SetCaption("Gallery");
        // The height of 0 is less than the contents need, so the layout's minimum decides how high
        // the form becomes.
        SetClientSize(900, 0);
        // Images go in by enum order, and the methods below use the enum value directly as the
        // image index. That fits only as long as siAdd is 0 and the values have no gaps.
        for (int icon = siAdd; icon <= siHome; ++icon)
            FImages.Add(static_cast<TStockIcon>(icon));
        auto& menu = Make<TMainMenu>();
        for (const auto* caption : {"&File", "&Edit", "&Help"})
            menu.Items().Add({}, caption);
        SetMenu(&menu);
        auto& status = Make<TStatusBar>();
        status.AddPanel(120).SetText("12: 4");
        status.AddPanel(0).SetText("Modified");
        auto& ok = Make<TButton>({}, "OK");
        ok.MakeDefault();
        auto body = Column({Row({Fields(), Choices()}), Grow(Lists()),
                            Row({Make<TButton>({}, "+"), Stretch(), ok, Make<TButton>({}, "Cancel")})});
        // Only the body has a margin; the tool bar and the status bar reach the form's edges
        // because the outer column has neither margin nor spacing.
        SetLayout(Column({Tools(), std::move(body).Margin(10), status}).Margin(0).Spacing(0));
    }

private:
    TControl& Tools()
    {
        auto& bar = Make<TToolBar>();
        bar.SetImages(&FImages);
        bar.AddButton({}, "Manage").SetDropdownMenu(&Make<TPopupMenu>());
        bar.AddSeparator();
        for (int icon = siAdd; icon <= siCheck; ++icon)
            bar.AddButton({}, "Tool").SetImageIndex(icon);
        return bar;
    }

    // Within this class the name hides the layout function Fields that other forms call, so
    // Fields() in the constructor means this group box.
    TControl& Fields()
    {
        auto& search = Make<TEdit>();
        search.SetTextHint("Search");
        auto& combo = Make<TComboBox>();
        combo.SetStyle(csDropDownList);
        combo.Items().SetText("Debug\nRelease");
        // Chooses "Release". "Debug" remains an entry of the closed list, and the test expects it
        // as an item but not as drawn text.
        combo.SetItemIndex(1);
        auto& history = Make<TComboBox>();
        history.SetStyle(csDropDown);
        auto& progress = Make<TProgressBar>();
        progress.SetPosition(60);
        auto& note = Make<TLabel>(
            {}, "<b>Markup</b> stays text, and a long sentence is wrapped when the room for it runs out at the edge.");
        note.SetWordWrap(true);
        auto& box = Make<TGroupBox>({}, "Fields");
        box.SetLayout(Grid(2, {Make<TLabel>({}, "&Name:"), Make<TEdit>({}, "Grüße"), Make<TLabel>({}, "Find:"), search,
                               Make<TLabel>({}, "Configuration:"), combo, Make<TLabel>({}, "Target:"), history,
                               Make<TLabel>({}, "Port:"), AtLeft(Make<TSpinEdit>({}, "8080")), Span(progress, 2),
                               Span(note, 2)}));
        return box;
    }

    // Returns a layout item instead of a control, because the row has no container control around
    // it.
    TLayoutItem Choices()
    {
        auto& group = Make<TRadioGroup>({}, "Source");
        group.Items().SetText("Store\nToken\nFile");
        group.SetItemIndex(1);
        auto& check = Make<TCheckBox>({}, "Sign after build");
        check.SetChecked(true);
        check.SetHint("Signs the program once it is built");
        auto& off = Make<TCheckBox>({}, "Disabled");
        off.SetEnabled(false);
        auto& checks = Make<TCheckListBox>();
        checks.Items().SetText("Win32\nWin64\nLinux64");
        checks.SetChecked(1, true);
        auto& grid = Make<TStringGrid>();
        // Row 0 becomes the heading, and SetCell takes the column before the row: "E-Mail" is the
        // heading of column 1, "Ada" the first cell below "Name".
        grid.SetFixedRows(1);
        grid.SetColCount(2);
        grid.SetCell(0, 0, "Name");
        grid.SetCell(1, 0, "E-Mail");
        grid.SetCell(0, 1, "Ada");
        return Row({Column({group, check, off, Stretch()}), checks, grid});
    }

    TControl& Products()
    {
        auto& list = Make<TListView>();
        list.SetCheckboxes(true);
        list.SetSmallImages(&FImages);
        list.AddColumn("Product", 200).SetSortMark(smAscending);
        list.AddColumn("Size", 80, taRightJustify);
        list.AddColumn("Status", 100).SetAutoSize(true);
        list.AddGroup("Libraries", 0);
        // The icon value supplies name, size and image: value 30 gives "Product 30" with size
        // 1110. The test looks for that row, so 30 must stay between siClose and siHome.
        for (int icon = siClose; icon <= siHome; ++icon) {
            auto& item = list.Add("Product " + std::to_string(icon), {std::to_string(icon * 37), "Installed"});
            item.SetGroupID(0);
            item.SetImageIndex(icon);
        }
        list.SetItemIndex(2);
        return list;
    }

    TControl& Lists()
    {
        auto& tree = Make<TTreeView>();
        tree.SetImages(&FImages);
        auto& project = tree.Add("Inventory", siProject);
        project.SetFontStyle({fsBold});
        // The folder is left collapsed, so its file exists in the tree without being drawn.
        project.AddChild("vendor", siFolder).AddChild("Tiny.pas", siFile);
        tree.SetSelected(&project.AddChild("Inventory.Stock.pas", siFile));
        auto& pages = Make<TPageControl>();
        pages.AddPage({}, "Products").SetLayout(Products());
        pages.AddPage({}, "Notes").SetLayout(Make<TMemo>());
        auto& splitter = Make<TSplitter>();
        splitter.AddPane(tree, 0);
        splitter.AddPane(pages);
        // As the form asks for no height of its own, this minimum is what gives the lists their
        // room.
        splitter.SetMinSize(0, 380);
        return splitter;
    }

    // Initialized before the constructor body runs, so the body can fill it and the helpers can
    // hand out its address.
    TImageList& FImages = Make<TImageList>();
};

using Gallery = TUiTest;

// The form is opened once and kept while the theme changes, so it has to repaint itself with the
// new colours.
TEST_F(Gallery, AnOpenFormFollowsTheTheme)
{
    TfrmGallery form;
    ShowAndWait(form);
    InEachTheme([&](TTheme ATheme) {
        SaveScreenshot(form, ATheme == thLight ? "gallery-light" : "gallery-dark");
        // Column 3 at half height lies in the body's margin of 10, where no control covers the
        // form's background. ColorToRGB resolves the colour under the theme now in force.
        EXPECT_EQ(form.Screenshot().Pixel(3, form.Height() / 2), ColorToRGB(clBtnFace));
    });
}

TEST_F(Gallery, TheTextsThatAFormShowsAreCaughtAsTheyAreDrawn)
{
    TfrmGallery form;
    ShowAndWait(form);
    const auto texts = ShownTexts(form);
    // Both kind and text must match exactly, so "Name:" is found only if the accelerator's
    // ampersand has been removed.
    const auto shows = [&](TShownTextKind AKind, std::string_view AText) {
        return std::ranges::any_of(texts,
                                   [&](const TShownText& shown) { return shown.Kind == AKind && shown.Text == AText; });
    };
    EXPECT_TRUE(shows(stTitle, "Gallery"));
    // Captions with an accelerator, the menu bar's underlined one among them, edits and their hints, list and grid
    // headings, cells, tabs, the status bar.
    for (const auto* text : {"Name:", "Grüße", "Search", "Sign after build", "E-Mail", "Win64", "Product", "Product 30",
                             "Installed", "Products", "Notes", "Modified", "Release", "Edit"})
        EXPECT_TRUE(shows(stDrawn, text)) << text;
    const auto cell = std::ranges::find(texts, "Product 30", &TShownText::Text);
    // The iterator is used on the next line, so the test has to stop here if nothing was found.
    ASSERT_NE(cell, texts.end());
    EXPECT_EQ(cell->Control, "TListView");
    EXPECT_TRUE(shows(stMenu, "Help"));
    EXPECT_TRUE(shows(stItem, "Debug"));
    EXPECT_TRUE(shows(stHint, "Signs the program once it is built"));
    // The tree's collapsed folder hides its file, and the drop-down shows only its chosen entry.
    EXPECT_FALSE(shows(stDrawn, "Tiny.pas"));
    // Goes with the check of the same text as stItem: the entry is known to the form but not
    // painted while the list is closed.
    EXPECT_FALSE(shows(stDrawn, "Debug"));
}

} // namespace
} // namespace Kelm::Testing
