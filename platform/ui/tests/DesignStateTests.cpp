/*
 * Checks the component behaviour that form design rests on: parent links, state flags, event
 * bindings, properties set by name, classes defined at run time, tab order and page sizes.
 * Components are mostly made through Form.Make, changed through the by-name or generic calls
 * (SetPropValue, SetMethodProp, SetParentComponent) and read back through their typed accessors,
 * so both routes must agree. SetDesigning and SetAncestor on Form reach the components it owns,
 * which is why several tests set them before making anything. The active class group and the event
 * signatures are reached through free functions, not through Form, so a test that changes them
 * puts them back itself.
 */
#include "platform/runtime/DateTime.h"
#include "platform/ui/Actions.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Containers.h"
#include "platform/ui/DateTimePicker.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Fmx.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Pages.h"
#include "platform/ui/Timer.h"
#include "platform/ui/core/ClassInfo.h"
#include "platform/ui/core/Errors.h"
#include "platform/ui/core/EventTypes.h"
#include "platform/ui/core/RuntimeClasses.h"
#include "platform/ui/core/WindowRegistry.h"
#include "platform/ui/tests/HostForm.h"

namespace Kelm::Testing {
namespace {

using DesignState = THostedTest;

TEST_F(DesignState, ComponentsKnowTheirParentComponentWhichTheOwnerDoesNotDecide)
{
    auto& panel = Form.Make<TPanel>("pnl");
    auto& button = Form.Make<TButton>("btn");
    // Both components were made by Form, yet the parent becomes the panel. The generic call must
    // also set the visual parent, so Parent() and GetParentComponent() are compared with the same
    // object.
    button.SetParentComponent(&panel);
    EXPECT_EQ(button.Parent(), &panel);
    EXPECT_EQ(button.GetParentComponent(), &panel);
    auto& timer = Form.Make<TTimer>("tmr");
    EXPECT_THAT([&] { button.SetParentComponent(&timer); },
                testing::ThrowsMessage<EComponentError>(testing::StrEq("tmr cannot be the parent of btn")));

    auto& menu = Form.Make<TMainMenu>("mnu");
    auto& file = Form.Make<TMenuItem>("miFile");
    auto& open = Form.Make<TMenuItem>("miOpen");
    auto& quit = Form.Make<TMenuItem>("miQuit");
    file.SetParentComponent(&menu);
    // quit is attached first and so stands at 0, with open after it at 1. SetMenuIndex(0) then
    // moves open to the front and pushes quit to 1, which shows that the index is a live position
    // among siblings.
    quit.SetParentComponent(&file);
    open.SetParentComponent(&file);
    open.SetMenuIndex(0);
    EXPECT_EQ(file.GetParentComponent(), &menu);
    EXPECT_EQ(open.GetParentComponent(), &file);
    EXPECT_EQ(open.MenuIndex(), 0);
    EXPECT_EQ(quit.MenuIndex(), 1);

    auto& list = Form.Make<TActionList>("acl");
    auto& action = Form.Make<TAction>("actGo");
    action.SetParentComponent(&list);
    EXPECT_EQ(action.GetParentComponent(), &list);
    // Each family refuses a foreign parent with its own wording, and the message names both
    // components. The texts are compared whole, so a change of wording in the library has to be
    // made here too.
    EXPECT_THAT([&] { action.SetParentComponent(&panel); },
                testing::ThrowsMessage<EComponentError>(testing::StrEq("pnl cannot hold the action actGo")));
    EXPECT_THAT([&] { open.SetParentComponent(&list); },
                testing::ThrowsMessage<EComponentError>(testing::StrEq("acl cannot hold the menu entry miOpen")));
    EXPECT_EQ(open.GetParentComponent(), &file) << "a refused parent changes nothing";
    // Being made by a form gives a component an owner only; a timer still has no parent.
    EXPECT_FALSE(Form.Make<TTimer>().HasParent());

    EXPECT_TRUE(panel.AcceptsControls());
    EXPECT_TRUE(Form.AcceptsControls());
    EXPECT_FALSE(button.AcceptsControls());
    // A page control has pages as children but does not take controls directly; they go on its
    // sheets.
    EXPECT_FALSE(Form.Make<TPageControl>().AcceptsControls());
}

TEST_F(DesignState, TheStateOfDesignAndAncestryPassesToOwnedComponents)
{
    auto& button = Form.Make<TButton>("btn");
    // The flags are set after the button exists, so they have to be passed down to components
    // already there. The edit made afterwards covers the other case, a newcomer that takes over
    // the state at its creation.
    Form.SetDesigning(true);
    Form.SetAncestor(true);
    EXPECT_TRUE(button.ComponentState().Has(csDesigning));
    EXPECT_TRUE(button.ComponentState().Has(csAncestor));
    EXPECT_TRUE(Form.Make<TEdit>("later").ComponentState().Has(csAncestor));
    Form.SetAncestor(false);
    EXPECT_FALSE(button.ComponentState().Has(csAncestor));
    EXPECT_FALSE(button.ComponentState().Has(csInline));
}

TEST_F(DesignState, AnEventHoldsAMethodNameOfItsDeclaredNameAndKnowsItsSignature)
{
    auto& button = Form.Make<TButton>("btn");
    // The lower-case name finds the event regardless of case, but the binding is filed under the
    // declared spelling, "OnClick". An empty method name removes the binding instead of storing an
    // empty one.
    SetMethodProp(button, "onclick", "btnClick");
    EXPECT_EQ(GetMethodProp(button, "OnClick"), "btnClick");
    EXPECT_EQ(button.EventBindings().front().Event, "OnClick");
    SetMethodProp(button, "OnClick", "");
    EXPECT_TRUE(button.EventBindings().empty());
    EXPECT_THROW(SetMethodProp(button, "Caption", "x"), EPropertyError);

    const auto headings = {
        std::pair{"TNotifyEvent", "procedure TForm1.btnClick(Sender: TObject)"},
        std::pair{"TKeyEvent", "procedure TForm1.btnClick(Sender: TObject; var Key: Word; Shift: TShiftState)"},
        std::pair{"TSetEditEvent",
                  "procedure TForm1.btnClick(Sender: TObject; ACol: Integer; ARow: Integer; const Value: string)"},
    };
    for (const auto& [type, heading] : headings)
        EXPECT_EQ(MethodHeading(*FindEventSignature(type), "TForm1.btnClick"), heading);
    // Walks the published properties of the registered classes, so a new event type without a
    // signature fails here, with the class and property named in the output.
    for (const auto* info : RegisteredClasses()) {
        for (const auto& property : info->Properties) {
            if (property.Type.Kind == tkMethod) {
                EXPECT_NE(FindEventSignature(property.Type.Name), nullptr) << info->Name << "." << property.Name;
            }
        }
    }

    // A result type turns the heading from a procedure into a function, and pfOut is written as
    // "out".
    RegisterEventSignature({"TSumEvent", "Sums", {{{pfOut}, "Total", "Integer"}}, "Boolean"});
    EXPECT_EQ(MethodHeading(*FindEventSignature("TSumEvent"), "Sum"), "function Sum(out Total: Integer): Boolean");
    UnregisterEventSignature("TSumEvent");
    EXPECT_EQ(FindEventSignature("TSumEvent"), nullptr);
}

TEST_F(DesignState, AStringListIsWrittenWholeAndAReferenceOnlyWithItsClass)
{
    auto& memo = Form.Make<TMemo>("mem");
    TStringList lines;
    lines.SetText("a\r\nb");
    // Assigning to a list property carries over the contents: the text splits at the line break
    // into "a" and "b". A null reference empties the memo's list.
    SetPropValue(memo, "Lines", static_cast<TPersistent*>(&lines));
    EXPECT_EQ(memo.Lines().ToVector(), (std::vector<std::string>{"a", "b"}));
    SetPropValue(memo, "Lines", static_cast<TPersistent*>(nullptr));
    EXPECT_EQ(memo.Lines().Count(), 0);

    auto& menu = Form.Make<TPopupMenu>("pm");
    SetPropValue(memo, "PopupMenu", static_cast<TPersistent*>(&menu));
    EXPECT_EQ(memo.PopupMenu(), &menu);
    try {
        // A main menu is a component but not a TPopupMenu, so the class check refuses it, and the
        // popup menu set before must survive.
        SetPropValue(memo, "PopupMenu", static_cast<TPersistent*>(&Form.Make<TMainMenu>()));
        FAIL();
    } catch (const EPropertyError& error) {
        EXPECT_STREQ(error.what(), "TMainMenu is not a TPopupMenu");
    }
    EXPECT_EQ(memo.PopupMenu(), &menu);
}

TEST_F(DesignState, AClassOfTheUsersSourceIsMadeFromItsNearestKnownAncestor)
{
    TRuntimeClasses classes;
    const auto& base = classes.Define("TBaseDialog", TForm::StaticClass(), "BaseDlg");
    const auto& dialog = classes.Define("TDialog1", base, "Dialog1");
    // Defining the same class again yields the same object, so pointers to a class description
    // remain comparable.
    EXPECT_EQ(&classes.Define("TDialog1", base, "Dialog1"), &dialog);
    auto* made = dialog.Create(&Form);
    EXPECT_EQ(made->ClassName(), "TDialog1");
    EXPECT_EQ(made->ClassInfo().QualifiedName(), "Dialog1.TDialog1");
    EXPECT_TRUE(made->InheritsFrom("TBaseDialog"));
    EXPECT_TRUE(made->InheritsFrom("TForm"));
    EXPECT_NE(dynamic_cast<TForm*>(made), nullptr);
    // TBaseDialog is skipped because it too was defined at run time; the search goes up from
    // TDialog1 until it meets a registered class, TForm.
    EXPECT_EQ(RegisteredAncestor(dialog), &TForm::StaticClass());
    EXPECT_EQ(classes.Resolve("TDialog1"), &dialog);
    EXPECT_EQ(classes.Resolve("TButton"), &TButton::StaticClass());
}

TEST_F(DesignState, ADesignerCaptionsNewControlsWithTheirNamesAndPutsThemLastInTheTabOrder)
{
    Form.SetDesigning(true);
    auto& pages = Form.Make<TPageControl>("pgcMain");
    auto& page = Form.Make<TTabSheet>("TabSheet1");
    page.SetPageControl(&pages);
    EXPECT_EQ(page.Caption(), "TabSheet1");
    // The caption equals the old name, so renaming carries it along. Once it is "Übersicht" it
    // differs from the name, and the next rename leaves it alone.
    page.SetName("tsStart");
    EXPECT_EQ(page.Caption(), "tsStart") << "the caption follows while it is the name";
    page.SetCaption("Übersicht");
    page.SetName("tsOverview");
    EXPECT_EQ(page.Caption(), "Übersicht");
    EXPECT_EQ(Form.Make<TEdit>("Edit1").Text(), "") << "only captions follow";

    std::vector<int> orders;
    auto& second = Form.Make<TEdit>();
    // The edit was made before the button but is parented after it, and gets 1: the order of
    // parenting counts, not that of creation.
    for (auto* control :
         std::initializer_list<TWinControl*>{&Form.Make<TButton>("Button1"), &second, &Form.Make<TCheckBox>()}) {
        control->SetParent(&page);
        orders.push_back(control->TabOrder);
    }
    EXPECT_THAT(orders, ElementsAre(0, 1, 2));

    auto& stored = Form.Make<TButton>();
    // Loading has to be set before the name and parent, since it is what keeps the caption empty
    // here although the form is being designed.
    stored.SetLoading(true);
    stored.SetName("btnStored");
    stored.SetParent(&page);
    EXPECT_EQ(stored.TabOrder, 3) << "read without a place, last";
    stored.SetTabOrder(1);
    EXPECT_EQ(stored.TabOrder, 3) << "a stored place waits until all the siblings are read";
    page.Loaded();
    EXPECT_EQ(stored.TabOrder, 1) << "a stored form keeps its order";
    EXPECT_EQ(second.TabOrder, 2) << "the one that had the place makes room";
    EXPECT_EQ(stored.Caption(), "");

    Form.SetDesigning(false);
    auto& running = Form.Make<TButton>("btnRunning");
    running.SetParent(&page);
    EXPECT_EQ(running.Caption(), "");
    EXPECT_EQ(running.TabOrder, 0) << "forms built in code keep the order of their layout";
}

TEST_F(DesignState, ADesignedPageHoldsWhatIsAlignedOnItAtTheSizeThatStoredFormsGiveIt)
{
    Form.SetDesigning(true);
    for (const auto position : {tpTop, tpBottom}) {
        auto& pages = Form.Make<TPageControl>();
        pages.SetTabPosition(position);
        pages.SetBounds(8, 8, 300, 200);
        std::vector<TControl*> filled;
        // Two sheets are filled because only one can be in front; the memo on the hidden one must
        // get the same size. A 300 by 200 control leaves 292 by 172, whether the tabs are at the
        // top or the bottom.
        for (const auto* caption : {"Front", "Behind"}) {
            auto& page = Form.Make<TTabSheet>();
            page.SetCaption(caption);
            page.SetPageControl(&pages);
            filled.push_back(&Form.Make<TMemo>());
            filled.back()->SetParent(&page);
            filled.back()->SetAlign(alClient);
        }
        Pump();
        for (const auto* control : filled)
            EXPECT_EQ(control->BoundsRect(), TRect(0, 0, 292, 172)) << position << " " << control->Parent()->Caption();
    }
}

TEST_F(DesignState, ANewDatePickerShowsTodaySoThatAPickerGivenOnlyATimeShowsNoDateOf1899)
{
    // The clock must be faked before the picker is made, because a new picker starts with today's
    // date. Setting Time replaces only the fraction: day 46363 (7 December 2026) plus 0.75 (18:00)
    // gives 46363.75.
    const TFakeClock clock(FromLocal({2026, 12, 7, 9, 15}));
    auto& picker = Form.Make<TDateTimePicker>("dtp");
    SetPropValue(picker, "Time", 0.75);
    EXPECT_DOUBLE_EQ(picker.DateTime(), 46363.75);
    EXPECT_EQ(WindowRegistry::Find(picker.Handle())->Title, "07.12.2026");
}

TEST_F(DesignState, TheDatePickerPublishesItsDateAndTimeApartAndFmxClassesTheirOwnGroup)
{
    auto& picker = Form.Make<TDateTimePicker>("dtp");
    SetPropValue(picker, "Date", 46363.0);
    SetPropValue(picker, "Time", 0.75);
    EXPECT_DOUBLE_EQ(picker.DateTime(), 46363.75);
    // The reverse case: a new date replaces the whole days and keeps the 0.75 already there.
    SetPropValue(picker, "Date", 46000.0);
    EXPECT_DOUBLE_EQ(picker.DateTime(), 46000.75);
    const auto* date = picker.ClassInfo().FindProperty("Date");
    EXPECT_EQ(date->Type.Kind, tkFloat);
    EXPECT_EQ(date->Type.Name, "TDate");
    EXPECT_EQ(picker.ClassInfo().FindProperty("Time")->Type.Name, "TTime");

    EXPECT_EQ(FindClass("TButton")->QualifiedName(), "Vcl.StdCtrls.TButton");
    ActivateClassGroup(cgFmx);
    const auto* fmxButton = FindClass("TButton");
    // Switched back before the ASSERT, which leaves the test at once on failure and would
    // otherwise leave the FMX group active for later lookups.
    ActivateClassGroup(cgVcl);
    ASSERT_NE(fmxButton, nullptr);
    EXPECT_EQ(fmxButton->QualifiedName(), "FMX.StdCtrls.TButton");
    EXPECT_TRUE(fmxButton->InheritsFrom("TFmxObject"));

    Fmx::TForm fmxForm;
    auto& layout = fmxForm.Make<Fmx::TLayout>("lay");
    auto& button = fmxForm.Make<Fmx::TButton>("btn");
    layout.SetParentComponent(&fmxForm);
    button.SetParentComponent(&layout);
    SetPropValue(layout, "Position.X", 10.0);
    SetPropValue(button, "Position.Y", 5.0);
    EXPECT_EQ(button.ClassName(), "TButton");
    // Positions add up along the parents: 10 from the layout and 5 from the button give the corner
    // (10, 5), and the button's untouched size of 80 by 22 gives 90 and 27.
    EXPECT_EQ(button.FormRect(), (TRect{10, 5, 90, 27}));
    // The button already lies in the layout, so this would close a loop of parents.
    EXPECT_THROW(layout.SetParentComponent(&button), EComponentError);
    auto& vclPanel = Form.Make<TPanel>("pnl");
    EXPECT_THAT([&] { layout.SetParentComponent(&vclPanel); },
                testing::ThrowsMessage<EComponentError>(testing::StrEq("pnl cannot be the parent of lay")));
    EXPECT_EQ(layout.Children().front(), &button);
}

} // namespace
} // namespace Kelm::Testing
