/*
 * Drives forms, dialogs and layouts through simulated keys, clicks and resizes, then checks the
 * results, bounds and texts that come out. ShowModal blocks the calling code until the dialog
 * ends, so a test arranges its answer beforehand: a TModalAnswer stands ready for the box to come,
 * or Defer queues a callback that runs once the dialog's own loop is going. Both work inside the
 * modal loop, and a callback that ends nothing can leave the test waiting. Layout tests read
 * bounds after ShowAndWait or Pump, or before showing where the early placement is itself the
 * point. Two small forms, one for login and one for an account, serve as shared subjects.
 */
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/MainThread.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/LabeledControl.h"
#include "platform/ui/Labels.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Pages.h"
#include "platform/ui/Timer.h"
#include "platform/ui/core/Errors.h"
#include "platform/ui/testing/UiTest.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>

namespace Kelm::Testing {
namespace {

using testing::ElementsAre;
using testing::Field;
using Forms = TUiTest;
using Dialogs = TUiTest;

// The members' initializers run before the constructor body, so the controls already exist when
// the layout is built. They are made in the order Cancel, OK, password, user, check box, while the
// layout puts user first and Cancel last. Tests of tab order and of listed buttons depend on that
// difference, so keep the two orders apart.
class TfrmLogin : public TForm
{
public:
    TfrmLogin()
    {
        SetCaption("Login");
        edtPassword.SetPasswordChar('*');
        btnOk.MakeDefault();
        btnCancel.MakeCancel();
        SetLayout(Column(
            {Grid(2, {Make<TLabel>({}, "User:"), edtUser, Space(), edtPassword}), chkKeep, Row({btnOk, btnCancel})}));
    }

    // Made in another order than they are laid out.
    TButton& btnCancel = Make<TButton>("btnCancel", "Cancel");
    TButton& btnOk = Make<TButton>("btnOk", "&OK");
    TEdit& edtPassword = Make<TEdit>("edtPassword", "secret");
    TEdit& edtUser = Make<TEdit>("edtUser", "ada");
    TCheckBox& chkKeep = Make<TCheckBox>("chkKeep", "Keep");
};

// Both orders of SetMenu and SetClientSize must give a client area of 520 by 360, so the menu
// bar's height has to be added to the window instead of being taken from the client area.
TEST_F(Forms, AMenuBarKeepsTheClientSizeWhetherItComesBeforeOrAfter)
{
    for (const bool menuFirst : {false, true}) {
        TForm form;
        TMainMenu menu(&form);
        menu.Items().Add({}, "&File");
        if (menuFirst)
            form.SetMenu(&menu);
        form.SetClientSize(520, 360);
        if (!menuFirst)
            form.SetMenu(&menu);
        // The size is checked after showing and pumping, so that a late relayout caused by the
        // menu would be noticed as well.
        form.Show();
        Pump();
        EXPECT_EQ(form.ClientHeight(), 360) << menuFirst;
        EXPECT_EQ(form.ClientWidth(), 520) << menuFirst;
    }
}

// The deferred callback joins a second thread on the main thread, so nothing that thread asks for
// may need the main thread, or both would wait for each other. The clicks it posts are handled
// after the join, when the dialog's loop runs again.
TEST_F(Forms, AnotherThreadReadsAndAnswersADialogWhileTheMainThreadIsBlocked)
{
    TForm main;
    Application().SetMainForm(&main);
    ShowAndWait(main);
    TfrmLogin dialog;
    // The fatal assertions in here leave just this lambda, not the test. The dialog would then
    // stay open without a click, which is why the deferred callback looks at HasFailure and closes
    // it.
    const auto inspect = [] {
        const auto windows = WindowRegistry::TopLevelWindows();
        ASSERT_THAT(windows,
                    ElementsAre(Field(&TWindowInfo::ClassName, "TfrmLogin"), Field(&TWindowInfo::Enabled, false)));
        EXPECT_TRUE(windows[0].Modal);
        EXPECT_EQ(windows[0].Owner, WindowRegistry::MainWindow());
        const auto content = WindowRegistry::ReadContent(windows[0].Handle);
        // The password field holds "secret" but must not turn up among the texts that another
        // thread can read.
        EXPECT_THAT(content.Texts, ElementsAre("ada", "User:"));
        ASSERT_THAT(content.Buttons,
                    ElementsAre(Field(&TWindowInfo::Role, wrCheckBox), Field(&TWindowInfo::IsDefault, true),
                                Field(&TWindowInfo::IsCancel, true)));
        EXPECT_TRUE(windows[0].Rect.Contains(content.Buttons[2].Rect));
        // The buttons come in layout order: index 0 is the check box, 1 the default button, 2 the
        // cancel button. Clicking 0 and then 1 ticks the box before OK ends the dialog, and both
        // effects are checked after ShowModal.
        WindowRegistry::PostClick(content.Buttons[0].Handle);
        WindowRegistry::PostClick(content.Buttons[1].Handle);
    };
    Defer(dialog, [&] {
        std::thread(inspect).join();
        if (HasFailure())
            dialog.Close();
    });
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_TRUE(dialog.chkKeep.Checked());
    // The main window was listed as disabled during the dialog, so it has to be enabled again
    // afterwards.
    EXPECT_TRUE(WindowRegistry::Find(main.Handle())->Enabled);
    EXPECT_EQ(Application().ModalLevel(), 0);
}

// ShowModal is itself called from a queued call, which does not return until the dialog ends.
// Later entries can therefore get through only if the dialog's loop works the queue as well.
TEST_F(Forms, TheQueueRunsInsideADialogThatAQueuedCallOpened)
{
    TfrmLogin dialog;
    auto result = mrNone;
    // The thread is declared after dialog and result, so its destructor joins before the objects
    // it refers to are destroyed.
    const std::jthread worker([&] {
        MainThread::Queue([&] { result = dialog.ShowModal(); });
        // An empty call that waits for the main thread. Once it returns, the queue is known to be
        // running inside the dialog, and the next call can set the answer.
        MainThread::Synchronize([] {});
        MainThread::Synchronize([&] { dialog.SetModalResult(mrYes); });
    });
    Application().RunUntil([&] { return result != mrNone; });
    EXPECT_EQ(result, mrYes);
}

// The condition stays false, so only the limit of 100 ms can end the wait, and by then the queued
// question is open and blocks the loop underneath. PumpUntil has to cancel the box, report that as
// a failure and return false.
TEST_F(Forms, AWaitEndsEvenInsideADialogThatNobodyAnswers)
{
    auto result = mrNone;
    MainThread::Queue([&] { result = MessageDlg("Nobody answers this", mtConfirmation, {mbYes, mbNo}); });
    const auto start = std::chrono::steady_clock::now();
    // Expects exactly one non-fatal failure containing this text. The inner EXPECT_FALSE must
    // pass, or a second failure would be counted.
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(PumpUntil([] { return false; }, std::chrono::milliseconds(100))),
                            "a modal window that nobody answered was open; it was cancelled: ");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    // The box offers just Yes and No, yet cancelling from outside gives mrCancel.
    EXPECT_EQ(result, mrCancel);
}

// Tab has to go from user to password although the password field was made first, so the layout
// decides the tab order. Return then ends the dialog through the default button and Escape through
// the cancel button.
TEST_F(Forms, KeysFollowTheLayoutAndAnswerTheDialog)
{
    // One dialog serves both rounds, so a result left from the first must not end or answer the
    // second.
    TfrmLogin dialog;
    for (const auto& [key, result] : {std::pair(vkReturn, mrOk), {vkEscape, mrCancel}}) {
        const TModalAnswer answer([&, key = key](TForm&) {
            SendKey(dialog.edtUser, vkTab);
            EXPECT_EQ(dialog.ActiveControl(), &dialog.edtPassword);
            SendKey(dialog, key);
            EXPECT_NE(dialog.ModalResult(), mrNone);
        });
        EXPECT_EQ(dialog.ShowModal(), result);
    }
}

// Labeled makes a caption and its control as a linked pair, whereas lblNote is a plain label
// placed beside edtNote. Being made in the constructor body, lblNote comes after the controls that
// the member initializers make.
class TfrmAccount : public TForm
{
public:
    TfrmAccount() { SetLayout(Fields({edtUser, cmbKind, chkActive, {Make<TLabel>("lblNote", "Note:"), edtNote}})); }

    TEdit& edtUser = Labeled<TEdit>(*this, {"lblUser", "&User:"}, "edtUser");
    TComboBox& cmbKind = Labeled<TComboBox>(*this, {"lblKind", "&Kind:"}, "cmbKind");
    TCheckBox& chkActive = Make<TCheckBox>("chkActive", "Active");
    TEdit& edtNote = Make<TEdit>("edtNote");
};

TEST_F(Forms, LabeledControlsKeepTheirNamesAndOrderAndLineUpInTwoColumns)
{
    TfrmAccount form;
    std::vector<std::string> names;
    for (const auto* component : form.Components())
        names.push_back(component->Name());
    // This is the order of creation: a caption directly before its control, and lblNote last
    // although its row shows it to the left of edtNote.
    EXPECT_THAT(names, ElementsAre("lblUser", "edtUser", "lblKind", "cmbKind", "chkActive", "edtNote", "lblNote"));
    auto& user = CaptionOf(form.edtUser);
    EXPECT_EQ(user.Name(), "lblUser");
    EXPECT_EQ(CaptionOf(form.cmbKind).Caption(), "&Kind:");
    EXPECT_FALSE(FindCaption(form.edtNote)) << "a label beside a control is not its caption";
    // FindCaption reports the lack of a caption by an empty result, CaptionOf by throwing.
    EXPECT_THROW(CaptionOf(form.edtNote), EComponentError);

    ShowAndWait(form);
    const auto edit = form.edtUser.BoundsRect();
    const auto combo = form.cmbKind.BoundsRect();
    EXPECT_LT(user.BoundsRect().Right, edit.Left);
    EXPECT_EQ(combo.Left, edit.Left);
    EXPECT_EQ(combo.Right, edit.Right) << "the controls share the growing column";
    EXPECT_LT(form.chkActive.Left(), edit.Left) << "a control without a caption spans both columns";
    EXPECT_EQ(form.edtNote.Left(), edit.Left);

    SendKey(form.edtUser, vkTab);
    EXPECT_EQ(form.ActiveControl(), &form.cmbKind) << "tabs follow the rows";
    // The Tab before has already left the focus on the combo box. Moving it away first makes sure
    // that Alt+K is what brings it back.
    form.edtNote.SetFocus();
    SendKey(form.edtNote, 'K', {ssAlt});
    EXPECT_EQ(form.ActiveControl(), &form.cmbKind) << "the caption's accelerator focuses its control";
}

// Fields keeps a gap between caption and control, so the first check passes. The second layout
// puts the url pair into a row with spacing 0, while mail stays in Fields. Exactly one failure is
// allowed, so mail must not be reported.
TEST_F(Forms, TheCheckOfCaptionsFindsOneThatTouchesItsFieldButNoneOfFields)
{
    TForm form;
    auto& url = Labeled<TEdit>(form, {"lblUrl", "Webadresse des Sicherheitskontakts"}, "edtUrl");
    auto& mail = Labeled<TEdit>(form, {"lblMail", "E-&Mail des Sicherheitskontakts"}, "edtMail");
    form.SetLayout(Fields({url, mail}));
    ShowAndWait(form);
    ExpectCaptionsClearOfFields(form);
    form.SetLayout(Column({Row({CaptionOf(url), Grow(url)}).Spacing(0), Fields({mail})}));
    Pump();
    EXPECT_NONFATAL_FAILURE(ExpectCaptionsClearOfFields(form), "lblUrl \"Webadresse des Sicherheitskontakts\" touches");
}

// A case holds a maker, a width to narrow to and the expected failure. An empty failure means the
// texts must pass as first shown; a width above 0 means they pass first and fail once narrowed;
// width 0 with a failure means they fail at once.
TEST_F(Forms, TheCheckOfDrawnTextsFindsWhatItsBoxCutsAndAWordCutShort)
{
    // The long title sits in a 90 wide column in both list cases, and the case with a status
    // column of 200 passes nonetheless. What has to be reported is "Zurückgestellt" being cut
    // inside the word at a width of 60.
    const auto listOfWidth = [](TForm& AForm, int AStatusWidth) -> TControl& {
        auto& list = AForm.Make<TListView>("lvTodos");
        list.AddColumn("Titel", 90);
        list.AddColumn("Status", AStatusWidth);
        list.AddColumn("Notiz", 100);
        list.Add("Nicht ausgeführt - der Lauf wurde abgebrochen", {"Zurückgestellt", "Wartet"});
        return list;
    };
    const std::vector<std::tuple<std::function<TControl&(TForm&)>, int, std::string>> cases = {
        {[](TForm& AForm) -> TControl& { return AForm.Make<TButton>("btnDefer", "Zurückstellen"); }, 40,
         "TButton \"Zurückstellen\" is cut by its box"},
        {[](TForm& AForm) -> TControl& { return AForm.Make<TLabel>("lblState", "Zurückgestellt"); }, 30,
         "TLabel \"Zurückgestellt\" is cut by its box"},
        {[&](TForm& AForm) -> TControl& { return listOfWidth(AForm, 200); }, 0, ""},
        {[&](TForm& AForm) -> TControl& { return listOfWidth(AForm, 60); }, 0, "TListView shows \"Zurück"},
    };
    for (const auto& [make, narrowed, failure] : cases) {
        TForm form;
        auto& control = make(form);
        form.SetLayout(Column({Grow(control)}));
        form.SetClientSize(320, 120);
        ShowAndWait(form);
        if (failure.empty()) {
            ExpectTextsWhole(form);
            continue;
        }
        if (narrowed) {
            ExpectTextsWhole(form);
            // The height is taken from the control as shown, so only the width shrinks and the
            // failure can come from nothing else.
            control.SetMaxSize(narrowed, control.Height());
            Pump();
        }
        EXPECT_NONFATAL_FAILURE(ExpectTextsWhole(form), failure);
    }
}

// Typing replaces a selected text but adds to an unselected one, so "Ann" instead of a mixture
// with "New user" proves the selection at the first showing. The checks run inside the modal loop,
// where the focus is real, and setting a result at the end closes the dialog.
TEST_F(Forms, AFieldThatTheFocusReachesOtherThanByAClickHoldsItsTextSelected)
{
    TfrmLogin dialog;
    dialog.edtUser.SetText("New user");
    dialog.edtPassword.SetText("secret");
    const TModalAnswer answer([&](TForm&) {
        EXPECT_EQ(dialog.ActiveControl(), &dialog.edtUser);
        SendText(dialog.edtUser, "Ann");
        EXPECT_EQ(dialog.edtUser.Text(), "Ann") << "typing at the first showing replaces the text";
        dialog.edtPassword.SetFocus();
        EXPECT_EQ(dialog.edtPassword.SelText(), "secret") << "the focus given from code";
        SendMouseClick(dialog.edtUser, {2, dialog.edtUser.Height() / 2});
        EXPECT_EQ(dialog.edtUser.SelText(), "") << "a click places the cursor";
        dialog.SetModalResult(mrCancel);
    });
    dialog.ShowModal();
}

// With a button focused, a bare N answers the question. With an edit focused, the bare letter must
// go into the text, even though a button has Q as its accelerator.
TEST_F(Forms, AButtonsAcceleratorNeedsNoAltWhileTheFocusIsOnAButton)
{
    const TModalAnswer answer([](TForm& ABox) {
        SendKey(ABox, 'N');
        // If the key did nothing, Yes is pressed, so the box still ends and the expectation below
        // fails instead of the test hanging.
        if (ABox.ModalResult() == mrNone)
            PressButton(ABox, mrYes);
    });
    EXPECT_FALSE(Confirm("Delete it?"));
    TfrmLogin dialog;
    dialog.btnCancel.SetCaption("&Quit");
    const TModalAnswer typing([&](TForm&) {
        SendKey(dialog.edtUser, 'Q');
        EXPECT_EQ(dialog.edtUser.Text(), "q") << "a field takes the letter as text";
        // mrAbort differs from the mrCancel that the button with the accelerator would give, so
        // the result shows who ended the dialog.
        dialog.SetModalResult(mrAbort);
    });
    EXPECT_EQ(dialog.ShowModal(), mrAbort);
}

// Posted clicks are refused for both buttons, but answers given within the program still work:
// Enter takes No, and the second box is answered with mrYes.
TEST_F(Forms, AQuestionForThePersonTakesNoPostedClickAndEnterSaysNo)
{
    const TModalAnswer posted([](TForm& ABox) {
        const auto buttons = WindowRegistry::ReadContent(ABox.Handle()).Buttons;
        ASSERT_EQ(buttons.size(), 2u);
        for (const auto& button : buttons) {
            EXPECT_TRUE(WindowRegistry::IsReservedForPerson(button.Handle)) << button.Title;
            EXPECT_FALSE(WindowRegistry::PostClick(button.Handle)) << button.Title;
        }
        // Anything that had been posted after all would arrive here, so the result is checked only
        // after pumping.
        Pump();
        EXPECT_EQ(ABox.ModalResult(), mrNone);
        SendKey(ABox, vkReturn);
    });
    EXPECT_FALSE(ConfirmByPerson("Load it?"));
    const TModalAnswer yes(mrYes);
    EXPECT_TRUE(ConfirmByPerson("Load it?"));
}

// The three answers are used up in the order of their declaration. OK sets mrOk, which makes the
// handler ask; No sets canClose to false and the dialog stays. Cancel then skips the question,
// because the left side of the condition is already true.
TEST_F(Forms, CloseQueryKeepsADialogOpen)
{
    TfrmLogin dialog;
    dialog.OnCloseQuery = [&](bool& canClose) { canClose = dialog.ModalResult() != mrOk || Confirm("Really?"); };
    const TModalAnswer first("OK"), question(mrNo), second("Cancel");
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
    EXPECT_THAT(question.Texts, ElementsAre("Really?"));
}

// The inner Defer is queued while the outer dialog runs and comes up in the message box's loop, so
// Terminate arrives with two modal loops nested. Both must end with mrCancel.
TEST_F(Forms, TerminatingFromAnotherThreadEndsNestedDialogs)
{
    TfrmLogin outer;
    // Declared outside the callbacks, so the thread outlives the one that starts it and is joined
    // at the end of the test.
    std::jthread signal;
    Defer(outer, [&] {
        Defer(outer, [&] { signal = std::jthread([] { Application().Terminate(); }); });
        EXPECT_EQ(MessageDlg("Wait", mtInformation), mrCancel);
    });
    EXPECT_EQ(outer.ShowModal(), mrCancel);
    // Once the application is terminating, a dialog shown anew has to return by itself, as nobody
    // is there to answer it.
    EXPECT_EQ(outer.ShowModal(), mrCancel);
    EXPECT_EQ(Application().ModalLevel(), 0);
}

// A modal form disables the windows that were open before it, here earlier, but not one shown
// during its run, here progress. A message box opened later disables progress too, and gives it
// back when it ends.
TEST_F(Forms, AWindowShownWhileAModalOneRunsStaysUsableAndOutlivesIt)
{
    TForm main;
    Application().SetMainForm(&main);
    ShowAndWait(main);
    TfrmLogin earlier;
    earlier.Position = poDesigned;
    ShowAndWait(earlier);
    TfrmLogin progress;
    // Held by pointer so that the modal form can be destroyed in the middle of the test, to see
    // that progress does not go with it.
    auto modal = std::make_unique<TForm>();
    int clicks = 0;
    progress.btnCancel.OnClick = [&] { ++clicks; };
    const auto enabled = [](const TForm& AForm) { return WindowRegistry::Find(AForm.Handle())->Enabled; };
    Defer(*modal, [&] {
        ShowAndWait(progress);
        EXPECT_TRUE(enabled(progress));
        EXPECT_FALSE(enabled(earlier));
        ClickOn(progress.btnCancel);
        EXPECT_EQ(clicks, 1);
        const TModalAnswer answer(
            [&](TForm&) { EXPECT_FALSE(enabled(progress)) << "a modal form that comes later blocks it"; });
        EXPECT_EQ(MessageDlg("Later", mtInformation), mrCancel);
        EXPECT_TRUE(enabled(progress));
        modal->Close();
    });
    EXPECT_EQ(modal->ShowModal(), mrCancel);
    modal.reset();
    Pump();
    EXPECT_TRUE(progress.Showing());
    EXPECT_TRUE(enabled(progress));
    ClickOn(progress.btnCancel);
    EXPECT_EQ(clicks, 2);
}

// An exception from an event handler is passed to OnException together with the component whose
// handler threw. This is checked for a clicked button and for a timer, which has no window of its
// own.
TEST_F(Forms, TheExceptionHandlerLearnsWhichControlRaised)
{
    TfrmLogin form;
    ShowAndWait(form);
    const TComponent* sender = nullptr;
    const auto previous = std::exchange(Application().OnException,
                                        [&](const TComponent* ASender, std::exception_ptr) { sender = ASender; });
    // The temporary handler refers to the local variable sender, so the earlier one must be put
    // back before the test returns, on whatever path.
    const TScopeGuard restore([&] { Application().OnException = previous; });
    form.btnOk.OnClick = [] { throw Exception("Disk full"); };
    ClickOn(form.btnOk);
    EXPECT_EQ(sender, &form.btnOk);
    TTimer timer(&form);
    timer.SetInterval(1);
    timer.OnTimer = [&] {
        // Switched off before throwing; with an interval of 1 ms it would otherwise go on raising.
        timer.SetEnabled(false);
        throw Exception("Late");
    };
    timer.SetEnabled(true);
    EXPECT_TRUE(PumpUntil([&] { return sender == &timer; }));
}

// With no OnException handler set, the error is shown in a dialog. Three clicks lead to one
// dialog: EAbort stays silent, and the two clicks on OK are expected to share a single box.
TEST_F(Forms, AFailingHandlerEndsInOneErrorDialog)
{
    Application().OnException = nullptr;
    TfrmLogin form;
    ShowAndWait(form);
    form.btnOk.OnClick = [] { throw Exception("Disk full", "Datenträger voll"); };
    form.btnCancel.OnClick = [] { throw EAbort("silent"); };
    TModalAnswer answer([](TForm& dialog) {
        ClickOn(Named<TButton>(dialog, "DetailsButton"));
        SaveScreenshot(dialog, "error-dialog");
    });
    for (auto* button : {&form.btnCancel, &form.btnOk, &form.btnOk})
        ClickOn(*button);
    // The dialog is waited for by pumping; the answer's texts stay empty until it has appeared.
    ASSERT_TRUE(PumpUntil([&] { return !answer.Texts.empty(); }));
    EXPECT_THAT(answer.Texts, ElementsAre(InRunLanguage("Disk full", "Datenträger voll")));
    // The form must take clicks again after the error dialog, so it may not be left disabled.
    ClickOn(form.chkKeep);
    EXPECT_TRUE(form.chkKeep.Checked());
    // Calling Click from code passes the exception on to the caller, unlike a click that comes in
    // as input.
    EXPECT_THROW(form.btnOk.Click(), Exception);
}

// The form is deleted while its button's click is still being delivered, once by mouse and once by
// Return, which reaches OK as the default button. Code that runs after a handler must not touch
// the control any more.
TEST_F(Forms, AHandlerMayFreeItsOwnForm)
{
    for (const bool byKey : {false, true}) {
        auto* form = new TfrmLogin;
        // Read in advance, because the button no longer exists when the handle is checked.
        const auto handle = form->btnOk.Handle();
        form->btnOk.OnClick = [form] {
            delete form;
            // The deleted button owned this handler, so nothing captured may be used from here on.
            // Pumping here lets remaining messages for the dead window arrive while the click is
            // still on the stack.
            Pump();
        };
        ShowAndWait(*form);
        byKey ? SendKey(form->edtUser, vkReturn) : ClickOn(form->btnOk);
        Pump();
        EXPECT_FALSE(WindowRegistry::IsWindow(handle));
        EXPECT_TRUE(Screen::Forms().empty());
    }
}

// SetParent only places the frame and does not hand over ownership. The frame lives on the stack,
// so the form that goes at the end of a round must let go of it without deleting it, and the
// second round shows it again in a new form.
TEST_F(Forms, AFrameOutlivesTheParentThatOnlyShowedIt)
{
    TFrame frame;
    frame.SetLayout(frame.Make<TLabel>({}, "Inside"));
    for (int round = 0; round < 2; ++round) {
        TForm form;
        form.SetClientSize(300, 200);
        auto& top = form.Make<TPanel>();
        top.SetParent(&form);
        top.SetAlign(alTop);
        top.SetHeight(30);
        frame.SetParent(&form);
        frame.SetAlign(alClient);
        ShowAndWait(form);
        // The panel takes the top 30 of the 200, and the frame gets the rest, from 30 to 200.
        EXPECT_EQ(frame.BoundsRect(), (TRect{0, 30, 300, 200}));
        EXPECT_THAT(WindowRegistry::ReadContent(form.Handle()).Texts, ElementsAre("Inside"));
    }
    EXPECT_FALSE(frame.Showing());
}

// Places are checked before showing, after a resize while still hidden, and after showing. The
// memo gets its parent before that panel is itself put on the form, so alignment must also reach
// down to controls attached early.
TEST_F(Forms, AlignedControlsTakeTheirPlaceBeforeTheFormIsShown)
{
    TForm form;
    form.SetClientSize(400, 300);
    auto& status = form.Make<TStatusBar>();
    auto& top = form.Make<TPanel>();
    auto& client = form.Make<TPanel>();
    auto& memo = form.Make<TMemo>();
    status.SetParent(&form);
    top.SetParent(&form);
    top.SetAlign(alTop);
    top.SetHeight(40);
    memo.SetParent(&client);
    memo.SetAlign(alClient);
    client.SetParent(&form);
    client.SetAlign(alClient);
    const auto expectPlaces = [&](int AWidth) {
        // The status bar docks at the bottom without an alignment being set and is 22 high, from
        // 278 to 300. With the top panel at 40, the client panel is left with 238.
        EXPECT_EQ(status.BoundsRect(), (TRect{0, 278, AWidth, 300}));
        EXPECT_EQ(client.BoundsRect(), (TRect{0, 40, AWidth, 278}));
        EXPECT_EQ(memo.BoundsRect(), client.ClientRect());
    };
    expectPlaces(400);
    form.SetClientSize(500, 300);
    expectPlaces(500);
    ShowAndWait(form);
    expectPlaces(500);
}

// Margins of 0 and a spacing of 10 make the places exact. The tile may be 120 to 300 wide, so it
// shows the maximum in a wide form, the row's width in a narrow one and the minimum at the end.
TEST_F(Forms, AFlowWrapsWhatDoesNotFitOntoFurtherRowsAndNeedsNoMoreWidthThanItsWidestItem)
{
    TForm form;
    auto& first = form.Make<TButton>({}, "First");
    auto& second = form.Make<TButton>({}, "Second");
    auto& tile = form.Make<TPanel>();
    tile.SetMinSize(120, 50);
    tile.SetMaxSize(300, 50);
    form.SetLayout(Column({Flow({first, second, Grow(tile)}).Margin(0).Spacing(10), Stretch()}).Margin(0));
    const auto places = [&](int AWidth) {
        form.SetClientSize(AWidth, 400);
        ShowAndWait(form);
        Pump();
        return std::tuple(first.BoundsRect(), second.BoundsRect(), tile.BoundsRect());
    };

    const auto [left, right, wide] = places(800);
    EXPECT_EQ(left.Top, right.Top);
    EXPECT_EQ(right.Left, left.Right + 10);
    EXPECT_EQ(wide.Top, left.Top) << "all in one row";
    EXPECT_EQ(wide.Width(), 300) << "a growing item takes up to its maximum";

    // One pixel less than both buttons and their gap need, so the second one wraps. The tile's
    // minimum of 120 does not fit beside it either, and it takes a third row of its own.
    const auto [above, below, narrow] = places(right.Right - 1);
    EXPECT_EQ(below.Left, 0) << "the second button goes onto the next row";
    EXPECT_EQ(below.Top, above.Bottom + 10);
    EXPECT_EQ(narrow.Top, below.Bottom + 10);
    EXPECT_EQ(narrow.Width(), right.Right - 1) << "as wide as the row lets it";

    // A width of 10 is refused: the form stays as wide as the layout's minimum, which is the
    // tile's 120 and not the sum of the items.
    form.SetClientSize(10, 400);
    Pump();
    EXPECT_EQ(form.ClientWidth(), 120) << "the widest item's minimum";
    EXPECT_EQ(tile.Width(), 120);
}

// The page behind must have the same bounds as the front page, and its panel must fill it, even
// though it has not been shown. Otherwise its contents would have to be laid out on the first
// switch.
TEST_F(Forms, EveryPageTakesThePageAreaAlsoBehindTheFrontPageAndBeforeItIsShown)
{
    TForm form;
    form.SetClientSize(400, 300);
    auto& pages = form.Make<TPageControl>();
    pages.SetParent(&form);
    pages.SetAlign(alClient);
    std::vector<TPanel*> panels;
    for (const auto* name : {"tsFront", "tsBehind"}) {
        auto& page = form.Make<TTabSheet>(name);
        page.SetPageControl(&pages);
        auto& panel = form.Make<TPanel>();
        panel.SetParent(&page);
        panel.SetAlign(alClient);
        panels.push_back(&panel);
    }
    const auto expectPlaces = [&] {
        const auto area = pages.Page(0).BoundsRect();
        // The limits leave 10 for the borders and 40 for the row of tabs, so the check does not
        // depend on their exact size.
        EXPECT_GT(area.Width(), pages.Width() - 10);
        EXPECT_GT(area.Height(), pages.Height() - 40);
        EXPECT_EQ(pages.Page(1).BoundsRect(), area);
        for (auto* panel : panels)
            EXPECT_EQ(panel->BoundsRect().Size(), area.Size());
    };
    expectPlaces();
    form.SetClientSize(500, 350);
    expectPlaces();
    ShowAndWait(form);
    form.SetClientSize(450, 320);
    Pump();
    expectPlaces();
}

TEST_F(Forms, AModalFormIsListedOnlyWithItsTextsAndButtons)
{
    TForm main;
    Application().SetMainForm(&main);
    ShowAndWait(main);
    TfrmLogin dialog;
    // Another thread watches for the dialog's first appearance; what it reads then must be whole.
    std::atomic<bool> stop = false, seen = false;
    // Written by the watcher before it sets seen, and read by the test only after the join, so it
    // needs no lock.
    std::optional<TWindowContent> first;
    std::thread watcher([&] {
        while (!stop && !seen)
            for (const auto& window : WindowRegistry::TopLevelWindows())
                if (window.ClassName == "TfrmLogin" && window.Modal && !seen) {
                    first = WindowRegistry::ReadContent(window.Handle);
                    seen = true;
                }
    });
    Defer(dialog, [&] {
        // Keeps the dialog open until the watcher has read it; closing at once could end it
        // between two looks.
        EXPECT_TRUE(PumpUntil([&] { return seen.load(); }));
        dialog.Close();
    });
    dialog.ShowModal();
    // Must come before the join: if the dialog was not seen, this flag is what ends the watcher's
    // loop.
    stop = true;
    watcher.join();
    ASSERT_TRUE(first);
    EXPECT_THAT(first->Texts, ElementsAre("ada", "User:"));
    EXPECT_EQ(first->Buttons.size(), 3u);
}

// Return on the question takes No, so Confirm gives false. In the input box the typed text
// replaces "Alt", and the line feed confirms it; cancelling gives no value, which differs from an
// empty text.
TEST_F(Dialogs, MessageAndInputBoxesSpeakTheApplicationsLanguage)
{
    Application().German = true;
    TModalAnswer question([](TForm& form) {
        SaveScreenshot(form, "message-dialog");
        SendKey(form, vkReturn);
    });
    EXPECT_FALSE(Confirm(
        "Die Datei Inventory.Stock.pas wurde außerhalb der IDE geändert & enthält hier ungespeicherte Änderungen.\r\n\r\nNeu laden?",
        mrNo));
    EXPECT_EQ(question.Title, "Bestätigung");
    const TModalAnswer input([](TForm& form) {
        SaveScreenshot(form, "input-dialog");
        SendText(form, "Größe\n");
    });
    EXPECT_EQ(InputQuery("Umbenennen", "Neuer Name:", "Alt"), "Größe");
    const TModalAnswer cancel("Abbrechen");
    EXPECT_EQ(InputQuery("Umbenennen", "Neuer Name:"), std::nullopt);
}

// RefuseField returns false in both cases, so a caller can hand its result straight on. A disabled
// field cannot take the focus, which then stays where it was.
TEST_F(Dialogs, ARefusedFieldIsNamedInAWarningAndTakesTheFocusIfItCan)
{
    TfrmLogin form;
    ShowAndWait(form);
    form.edtUser.SetFocus();
    const TModalAnswer warning("OK");
    EXPECT_FALSE(RefuseField(form.edtPassword, "The password is too short."));
    EXPECT_THAT(warning.Texts, ElementsAre("The password is too short."));
    EXPECT_EQ(form.ActiveControl(), &form.edtPassword);

    form.edtUser.SetFocus();
    form.edtPassword.SetEnabled(false);
    const TModalAnswer second("OK");
    EXPECT_FALSE(RefuseField(form.edtPassword, "The password is too short."));
    EXPECT_EQ(form.ActiveControl(), &form.edtUser);
}

// The path has no spaces to wrap at, so the message must become at least as wide as the path. The
// width is read while the box is open, since the control is gone once MessageDlg returns.
TEST_F(Dialogs, AMessageShowsAPathThatIsWiderThanItsLinesWhole)
{
    const std::string path =
        R"(projects\invoicing\vendor\TinyMoney\src\Formatting\Internal\Money.Formatting.Rounding.pas)";
    int shown = 0;
    const TModalAnswer answer([&](TForm& form) {
        SaveScreenshot(form, "message-with-a-path");
        shown = Named<TControl>(form, "Message").Width();
        SendKey(form, vkReturn);
    });
    MessageDlg("Cannot open " + path + ": no such file.", mtError);
    EXPECT_GE(shown, TCanvas().TextWidth(path));
}

// A line feed in the typed text confirms the name, so "src\nApp.dproj\n" first enters the folder
// and then picks the file.
TEST_F(Dialogs, FileBoxesBrowseCheckAndAskBeforeOverwriting)
{
    const TScratchFolder folder;
    const auto project = folder.Write("src/App.dproj", "x");
    folder.Write("Group.dproj", "x");
    const TFileDialogOptions options{
        .Filter = "Projects (*.dproj)|*.dproj", .InitialDir = folder.Path(), .DefaultExt = "dproj"};
    const auto typing = [](const char* text) {
        // Keeps just the pointer, so it may be given only texts that outlive the dialog, such as
        // literals.
        return [text](TForm& form) { SendText(Named<TEdit>(form, "edtFileName"), text); };
    };

    const TModalAnswer open([&](TForm& form) {
        SaveScreenshot(form, "file-dialog");
        typing("src\nApp.dproj\n")(form);
    });
    EXPECT_EQ(PromptOpenFile(options), project);

    // The second answer is for the message that the file was not found; no path comes back.
    const TModalAnswer missing(typing("None.dproj\n")), notFound("OK");
    EXPECT_EQ(PromptOpenFile(options), std::nullopt);

    // "src/App" gets the default extension and so becomes src/App.dproj, which exists. That brings
    // up the question about replacing it, answered with Yes.
    const TModalAnswer save(typing("src/App\n")), replace(mrYes);
    EXPECT_EQ(PromptSaveFile(options), project);

    const TModalAnswer pick(typing("src\n"));
    // The starting folder does not exist, yet "src" is found, so browsing must have begun at the
    // scratch folder above it.
    EXPECT_EQ(SelectDirectory("Folder", folder.Path("gone/too")), folder.Path("src"));
}

} // namespace
} // namespace Kelm::Testing
