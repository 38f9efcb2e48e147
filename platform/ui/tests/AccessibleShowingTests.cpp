// What the accessibility bus says is shown, read from it as an assistive program reads it, beside what the controls
// say: both as the screen has it.
#include "platform/atspi/Accessibility.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Form.h"
#include "platform/ui/Labels.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Pages.h"
#include "platform/ui/testing/UiTest.h"
#include "platform/x11/testing/TestDesktop.h"

#include <gmock/gmock.h>

#include <array>
#include <future>
#include <map>
#include <unistd.h>

namespace Kelm::Testing {
namespace {

using namespace testing;

/// A window with something of each kind that lies where nobody sees it, beside one of the same kind that shows.
struct THiddenPlaces
{
    // The members are already built here with the form as their owner; each then gets its parent
    // and its place. The sheets and their labels are made with new and handed to the form, so no
    // member holds them.
    THiddenPlaces()
    {
        Form.SetCaption("Hidden places");
        Form.SetClientSize(400, 300);
        Place(Combo, Form, {10, 10, 150, 24});
        Combo.SetStyle(csDropDownList);
        Combo.Items().Add("Closed entry");
        Place(Box, Form, {10, 50, 200, 100});
        Label(InView, Box, "In the box's view");
        Label(Scrolled, Box, "Scrolled out of view");
        // The box is 100 pixels high, so the gap of 400 puts the second label well below the view
        // while the first stays at the top.
        Box.SetLayout(Column({InView, Space(400), Scrolled}));
        // The client area is 400 wide and the label starts at 420, so no scrolling of a box can
        // bring it into sight.
        Label(Cut, Form, "Beyond the window's edge", {420, 10, 150, 20});
        Place(Pages, Form, {220, 50, 170, 100});
        // Five captions do not fit in a strip 170 pixels wide, so the last tab is out of sight
        // while the first page stays in front.
        for (int number = 1; number <= 5; ++number) {
            auto& sheet = *new TTabSheet(&Form);
            sheet.SetPageControl(&Pages);
            sheet.SetCaption("Sheet " + std::to_string(number) + " tab");
            Label(*new TLabel(&Form), sheet, "On sheet " + std::to_string(number), {0, 0, 100, 20});
        }
        Place(List, Form, {10, 160, 150, 60});
        for (int row = 0; row < 20; ++row)
            List.Items().Add("Row " + std::to_string(row));
    }

    /// Left, top, width and height.
    using TBounds = std::array<int, 4>;

    static void Place(TControl& AControl, TWinControl& AParent, const TBounds& ABounds)
    {
        AControl.SetParent(&AParent);
        AControl.SetBounds(ABounds[0], ABounds[1], ABounds[2], ABounds[3]);
    }
    static void Label(TLabel& ALabel, TWinControl& AParent, const std::string& ACaption, const TBounds& ABounds = {})
    {
        ALabel.SetCaption(ACaption);
        Place(ALabel, AParent, ABounds);
    }

    // The form is declared first because the controls below take its address as they are built.
    // Members are destroyed in reverse order, so it also outlives them.
    TForm Form;
    TComboBox Combo{&Form};
    TScrollBox Box{&Form};
    TLabel InView{&Form}, Scrolled{&Form}, Cut{&Form};
    TPageControl Pages{&Form};
    TListBox List{&Form};
};

/// Whether the bus says "showing" for the first object of each name in the window of that title.
std::map<std::string, bool> ShowingOnTheBus(const std::string& ATitle)
{
    // Reads on a second thread, because a blocking request made on the main thread would wait for
    // an answer that the main thread itself has to give. Capturing ATitle by reference holds,
    // since the function does not return before the result is in.
    auto read = std::async(std::launch::async, [&] {
        TAccessibilityBus bus(std::chrono::seconds(5), std::chrono::seconds(5));
        std::map<std::string, bool> showing;
        const auto window = bus.FindWindow(static_cast<uint32_t>(::getpid()), ATitle);
        // The empty map makes the caller's check for each name fail, rather than pass as "not
        // showing".
        if (!window)
            return showing;
        // Walks the tree with a stack instead of recursion. The object added last is visited
        // first, and try_emplace keeps the first answer for a name, so the names in the tested
        // window have to differ.
        std::vector<TAccessibleRef> pending{*window};
        while (!pending.empty()) {
            const auto facts = bus.Describe(pending.back());
            pending.pop_back();
            if (facts.Name && !facts.Name->empty())
                showing.try_emplace(*facts.Name, facts.Has(AccessibleState::Showing));
            std::ranges::copy(facts.Children, std::back_inserter(pending));
        }
        return showing;
    });
    // The bus's requests are answered here, on the main thread.
    EXPECT_TRUE(PumpUntil([&] { return read.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    // An exception from the reading thread is thrown again here and so fails the test on the main
    // thread.
    return read.get();
}

// The desktop comes before the application and the application before the window, so they are
// taken down in the opposite order.
TEST(OnTheAccessibilityBus, OnlyWhatTheScreenShowsIsShowing)
{
    const TTestDesktop desktop;
    TApplication application({.Title = "Accessibility test"});
    THiddenPlaces places;
    ShowAndWait(places.Form);

    const struct
    {
        const char* Name;
        bool Showing;
        const char* Place;
    } cases[] = {
        {"Closed entry", false, "an entry of a closed drop-down"},
        {"In the box's view", true, "a label in a scroll box's view"},
        {"Scrolled out of view", false, "a label that its box has scrolled away"},
        {"Beyond the window's edge", false, "a label beyond the window's edge"},
        {"Sheet 1 tab", true, "the first tab of a strip"},
        {"Sheet 5 tab", false, "a tab that the strip has scrolled away"},
        {"On sheet 1", true, "a label on the page in front"},
        {"On sheet 2", false, "a label on a page behind"},
        {"Row 0", true, "the first row of a list"},
        {"Row 19", false, "a row that the list has scrolled away"},
    };
    auto showing = ShowingOnTheBus("Hidden places");
    for (const auto& place : cases) {
        // Looked up before the index operator is used, which would insert a missing name as false
        // and let the cases that expect false pass.
        ASSERT_TRUE(showing.contains(place.Name)) << place.Place;
        EXPECT_EQ(showing[place.Name], place.Showing) << place.Place;
    }

    // The first label ends above 400 and the second begins below it, so the two change places in
    // the view. Selecting row 19 does the same for the list's ends.
    places.Box.ScrollTo({0, 400});
    places.List.SetItemIndex(19);
    showing = ShowingOnTheBus("Hidden places");
    EXPECT_TRUE(showing["Scrolled out of view"]);
    EXPECT_FALSE(showing["In the box's view"]);
    EXPECT_TRUE(showing["Row 19"]);
    EXPECT_FALSE(showing["Row 0"]);

    // A window that reaches beyond the screen's edge shows only what lies on the screen.
    const auto screen = Screen::WorkArea();
    // Leaves 200 pixels of the form on the screen. The scroll box starts at 10 and its label stays
    // visible, while the pages start at 220 and lie wholly beyond the edge.
    places.Form.SetBounds(screen.Right - 200, screen.Top + 100, places.Form.Width(), places.Form.Height());
    ASSERT_TRUE(PumpUntil([&] { return !places.Pages.OnScreen(); })) << "the window manager kept it on the screen";
    showing = ShowingOnTheBus("Hidden places");
    EXPECT_TRUE(showing["Scrolled out of view"]) << "on the screen";
    EXPECT_FALSE(showing["Sheet 1 tab"]) << "beyond its edge";
}

// Asks the controls themselves, so the desktop runs without accessibility. Three questions are
// kept apart: Showing holds for all three labels, OnScreen only for the one in view, and InReach
// also for the one that scrolling can bring back.
TEST(OnTheScreen, AControlScrolledAwayIsInReachAndComesIntoViewWhileOneBeyondTheEdgeIsNot)
{
    const TTestDesktop desktop({.Accessibility = false});
    TApplication application({.Title = "Screen test"});
    THiddenPlaces places;
    ShowAndWait(places.Form);

    const struct
    {
        TControl& Control;
        bool OnScreen, InReach;
    } cases[] = {
        {places.InView, true, true},
        {places.Scrolled, false, true},
        {places.Cut, false, false},
    };
    for (const auto& place : cases) {
        EXPECT_TRUE(place.Control.Showing()) << place.Control.Caption();
        EXPECT_EQ(place.Control.OnScreen(), place.OnScreen) << place.Control.Caption();
        EXPECT_EQ(place.Control.InReach(), place.InReach) << place.Control.Caption();
    }

    // The gap between the two labels is larger than the box, so bringing one into view must push
    // the other out.
    places.Scrolled.ScrollIntoView();
    EXPECT_TRUE(places.Scrolled.OnScreen());
    EXPECT_FALSE(places.InView.OnScreen());
    // The change of window state takes effect through events, so the condition is waited for
    // instead of being read at once.
    places.Form.SetWindowState(wsMinimized);
    EXPECT_TRUE(PumpUntil([&] { return !places.Scrolled.OnScreen(); })) << "in a minimised window";
}

} // namespace
} // namespace Kelm::Testing
