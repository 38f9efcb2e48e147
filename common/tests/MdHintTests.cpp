/*
 * Drives the hint object behind GetMdHint with a real form and a moved mouse and checks when its
 * window shows, where it goes and how it fades. The fixture attaches the form, sets delay and
 * fade-in to zero and parks the pointer over a label without a hint, so each test starts with
 * nothing shown. Hints come and go while messages are pumped, so most checks wait with ShowsHintOf
 * or PumpUntil. Check and ShowAt are called directly where a test needs the effect at once.
 */
#include "common/hints/Kelm.CompLib.MdHint.Component.h"
#include "common/hints/Kelm.CompLib.MdHint.h"
#include "platform/runtime/DateTime.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Labels.h"
#include "platform/ui/Menus.h"
#include "platform/ui/testing/UiTest.h"
#include "tests/support/TestSupport.h"

namespace Kelm {
namespace {

using namespace std::chrono_literals;
using Testing::HoverOver;
using Testing::PumpUntil;

class MdHint : public Testing::TUiTest
{
protected:
    MdHint()
    {
        Button->SetHint(TKelmMdHint::EncodeHint(
            Testing::InRunLanguage("### Save\r\n\r\nWrites **all** files.\r\n\r\nKey|Does\r\n-|-\r\n`F2`|saves",
                                   "### Speichern\r\n\r\nSchreibt **alle** Dateien.\r\n\r\nTaste|Tut\r\n-|-\r\n"
                                   "`F2`|speichert")));
        Group.SetHint("### Kind");
        Group.Items().Assign({"one", "two"});
        Form.SetLayout(Column({*Button.Get(), Group, Plain}));
        AttachMdHint(Form);
        Hint.Delay = Hint.FadeInMs = 0;
        Testing::ShowAndWait(Form);
        HoverOver(Plain, {2, 2});
    }
    // One test has already called FreeMdHint itself, so a second call must do no harm.
    ~MdHint() override { FreeMdHint(); }

    // Pumps messages until the control matches and gives false when the time is up. With nullptr
    // it waits for the hint to go.
    bool ShowsHintOf(const TControl* AControl)
    {
        return PumpUntil([&] { return Hint.ShownControl() == AControl; });
    }

    TKelmMdHint& Hint = GetMdHint();
    TForm Form;
    // Held through a TComponentRef because one test deletes the button while its hint is on show.
    TComponentRef<TButton> Button = &Form.Make<TButton>("btnSave", "Save");
    TRadioGroup& Group = Form.Make<TRadioGroup>("rgKind", "Kind");
    TLabel& Plain = Form.Make<TLabel>("lblPlain", "No hint");
};

TEST_F(MdHint, AttachingSilencesTheStandardHintAndAddsOneTracker)
{
    const auto components = Form.Components().size();
    AttachMdHint(Form);
    EXPECT_EQ(Form.Components().size(), components);
    // The label has no hint of its own: the answer depends on the attached form.
    EXPECT_TRUE(UsesMdHint(Plain));
    EXPECT_FALSE(Button->ShowHint());
    FreeMdHint();
    EXPECT_FALSE(UsesMdHint(Plain));
    // Moves over a control with a hint after the release; the test passes if nothing still reacts
    // to it.
    HoverOver(Group, {5, 5});
}

TEST_F(MdHint, FollowsTheMouseAlsoOverDisabledControlsAndRadioButtons)
{
    Button->SetEnabled(false);
    HoverOver(*Button.Get(), {5, 5});
    ASSERT_TRUE(ShowsHintOf(Button));
    EXPECT_TRUE(Hint.Window()->Visible());
    // The standard text width of 420 plus a padding of 8 on both sides.
    EXPECT_EQ(Hint.Window()->Width(), 420 + 2 * 8);
    EXPECT_TRUE(Hint.HintText(*Hint.Window()).ends_with(Testing::InRunLanguage("`F2`|saves", "`F2`|speichert")));
    Testing::SaveScreenshot(*Hint.Window(), "hint-light");
    SetTheme(thDark);
    Testing::SaveScreenshot(*Hint.Window(), "hint-dark");
    EXPECT_EQ(Hint.EffectiveStyle().BorderColor(), HtmlColor(0x666666));

    // The pointer is over a radio button inside the group, and the hint shown is that of the
    // group.
    HoverOver(*Group.Controls().at(0), {5, 5});
    ASSERT_TRUE(ShowsHintOf(&Group));
    HoverOver(Plain, {2, 2});
    ASSERT_TRUE(ShowsHintOf(nullptr));
    EXPECT_FALSE(Hint.Window()->Visible());
}

TEST_F(MdHint, GoesWhenItsTextChangesOrItsControlIsFreed)
{
    HoverOver(*Button.Get(), {5, 5});
    ASSERT_TRUE(ShowsHintOf(Button));
    Button->SetHint("new");
    // Check notices that the text differs from the one shown and hides the hint at once; pumping
    // then brings the new text up.
    Hint.Check();
    EXPECT_FALSE(Hint.ShownControl());
    ASSERT_TRUE(ShowsHintOf(Button));
    EXPECT_EQ(Hint.HintText(*Hint.Window()), "new");

    delete Button.Get();
    // Read without pumping: the window has to be gone as soon as the control is.
    EXPECT_FALSE(Hint.Window()->Visible());
}

TEST_F(MdHint, NeverCoversAnOpenMenu)
{
    HoverOver(*Button.Get(), {5, 5});
    ASSERT_TRUE(ShowsHintOf(Button));
    TPopupMenu menu;
    menu.Items().Add("miAll", "All");
    menu.Popup(Button->ClientToScreen({0, Button->Height()}));
    EXPECT_TRUE(ShowsHintOf(nullptr));
}

TEST_F(MdHint, NeverCoversAModalForm)
{
    HoverOver(*Button.Get(), {5, 5});
    ASSERT_TRUE(ShowsHintOf(Button));
    bool hidden = false;
    bool refused = false;
    // Set up before ShowModal, which does not return while the dialog is open. The findings are
    // kept in two flags and checked afterwards. Inside the dialog even an explicit ShowAt must be
    // refused.
    const Testing::TModalAnswer person([&](TForm&) {
        hidden = ShowsHintOf(nullptr) && !Hint.Window()->Visible();
        Hint.ShowAt(*Button.Get(), "### Row", Button->ScreenRect());
        refused = !Hint.ShownControl();
    });
    TForm dialog;
    dialog.SetClientSize(200, 100);
    dialog.ShowModal();
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(refused);
    // The pointer has not moved since, so the hint returns by itself.
    EXPECT_TRUE(ShowsHintOf(Button));
}

TEST_F(MdHint, AnExpiredHintStaysAwayUntilTheMouseHasLeft)
{
    Hint.HideAfter = 0;
    HoverOver(*Button.Get(), {5, 5});
    // The wait also asks for the window, as without it the time before the hint first appeared
    // would pass for an expired one.
    ASSERT_TRUE(PumpUntil([&] { return Hint.Window() && !Hint.ShownControl(); }));
    EXPECT_FALSE(Hint.Watching()) << "a pointer that rests there is not followed";
    // Expiry is no longer at work from here on; what keeps the hint away is that the pointer has
    // not left the button.
    Hint.HideAfter = -1;
    Hint.Check();
    EXPECT_FALSE(PumpUntil([&] { return Hint.ShownControl(); }, 150ms));
    EXPECT_FALSE(Hint.Watching());

    HoverOver(Plain, {2, 2});
    HoverOver(*Button.Get(), {5, 5});
    EXPECT_TRUE(ShowsHintOf(Button));
    EXPECT_TRUE(Hint.Watching()) << "the shown hint goes when the pointer leaves";
}

TEST_F(MdHint, FadesInAndOutByTheClock)
{
    TFakeClock clock(CurrentTime());
    // So long that the time the test itself takes does not show.
    Hint.FadeInMs = 20'000'000;
    Hint.FadeOutMs = 30'000'000;
    const auto reaches = [&](int alpha) { return PumpUntil([&] { return Hint.Window()->Alpha() == alpha; }); };

    ShowMdHintAt(Plain, "explicit", Plain.ScreenRect());
    EXPECT_EQ(Hint.Window()->Alpha(), 0);
    clock.Advance(16'000s);
    ASSERT_TRUE(reaches(204));
    // An empty text takes the hint away.
    ShowMdHintAt(Plain, "", {});
    clock.Advance(15'000s);
    ASSERT_TRUE(reaches(102));
    EXPECT_TRUE(Hint.Window()->Visible());
    clock.Advance(15'000s);
    EXPECT_TRUE(PumpUntil([&] { return !Hint.Window()->Visible(); }));
}

TEST_F(MdHint, ABalloonTakesItsSizeFromItsStyleWhileThatLives)
{
    TKelmMarkdownBalloonHint balloon;
    auto style = std::make_unique<TKelmInfoHintStyle>();
    style->SetMaxWidth(10);
    style->SetPadding(-3);
    balloon.HintStyle = style.get();
    TCustomHintWindow window(balloon);
    window.PopupAt(TPoint{300, 100});
    // The width of 10 is not taken as it stands: the window comes out 40 wide.
    EXPECT_EQ(window.BoundsRect().Size(), (TSize{40, 8 + 10}));

    // The balloon still points to this style when it is freed, and the next popup has to fall back
    // to the standard width, 420 + 2 * 8.
    style.reset();
    window.Title = std::string(Testing::InRunLanguage("### Title", "### Titel"));
    window.Description = "Text";
    window.PopupAt(TPoint{300, 100});
    EXPECT_EQ(window.Width(), 436);
    Testing::SaveScreenshot(window, "hint-balloon");
}

TEST_F(MdHint, ATextTooTallForTheScreenWidensOrGoesBesideThePointerAndStaysClearOfIt)
{
    const auto area = Screen::WorkArea();
    const TPoint pointer = area.CenterPoint();
    const auto paragraphs = [](int ACount) {
        std::string text = "### Tool";
        const auto paragraph = Testing::InRunLanguage(
            " explains one more argument of the tool at length, what it takes, what it gives back and when it is "
            "refused.",
            " erklärt ein weiteres Argument des Werkzeugs ausführlich: was es nimmt, was es zurückgibt und wann es "
            "abgelehnt wird.");
        for (int i = 0; i < ACount; ++i)
            text += std::string(Testing::InRunLanguage("\r\n\r\nParagraph ", "\r\n\r\nAbsatz ")) + std::to_string(i) +
                    std::string(paragraph);
        return text;
    };
    struct TCase
    {
        int Paragraphs;
        bool Widens;
        bool Cut;
    };
    HoverOver(*Button.Get(), {2, 2}); // An explicit hint stays while the mouse is over its control.
    for (const auto& [count, widens, cut] :
         {TCase{2, false, false}, {16, true, false}, {40, true, false}, {2000, true, true}}) {
        SCOPED_TRACE(count);
        // The anchor has no width, so the check below uses a strip one pixel wide: an empty
        // rectangle would overlap nothing.
        Hint.ShowAt(*Button.Get(), paragraphs(count), TRect::At(pointer, {0, 20}));
        const auto bounds = Hint.Window()->BoundsRect();
        EXPECT_TRUE(area.Contains(bounds));
        EXPECT_FALSE(bounds.Intersects(TRect::At(pointer, {1, 20})));
        EXPECT_EQ(bounds.Width() > 436, widens);
        // The text may grow to three times its standard width, 1260, plus the padding of 16.
        EXPECT_LE(bounds.Width(), 3 * 420 + 16);
        // A cut window fills the larger of the rooms above and below the anchor. With the pointer
        // in the centre of an area 1000 high these are 500 and 1000 - 500 - 20 = 480, so the
        // height would be 500.
        EXPECT_EQ(bounds.Height() == std::max(pointer.Y - area.Top, area.Bottom - pointer.Y - 20), cut);
        if (count == 16 || count == 40)
            Testing::SaveScreenshot(*Hint.Window(), "hint-widened-" + std::to_string(count));
    }
}

} // namespace
} // namespace Kelm
