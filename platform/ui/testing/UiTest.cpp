/*
 * Drives forms from tests: it keeps one headless application, simulates the pointer, waits by
 * running the event loop, and checks the visible texts before a screenshot. A modal window runs
 * its own loop inside the call that opens it, so TModalAnswer and TMessageBoxes work from timers
 * that tick within that loop and must be created before that call. They share the queue of waiting
 * answers, the set of windows being answered and the count of message box watchers, which settle
 * who handles a window.
 */
#include "platform/ui/testing/UiTest.h"

#include "platform/ui/testing/ShownTexts.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Actions.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Input.h"
#include "platform/ui/Labels.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Timer.h"
#include "platform/ui/qt/Peer.h"
#include "tests/support/TestSupport.h"

#include <QPixmapCache>
#include <QTextDocumentFragment>
#include <QThreadPool>
#include <QToolTip>
#include <deque>
#include <set>

namespace Kelm::Testing {
namespace {

// Empty when the application was made elsewhere, as TestApplication() makes one only where none
// exists.
std::unique_ptr<TApplication> OwnApplication;
// In the order of their creation, and only the front one may take a window. The queue does not own
// them; each takes itself out at the latest when it is destroyed.
std::deque<const TModalAnswer*> WaitingAnswers;
// Windows whose answer is still running. Such an answer handles events too, and the timers that
// tick meanwhile must leave its window alone.
std::set<TWindowHandle> BeingAnswered;
/// While one lives, message boxes are its to close.
int MessageBoxWatchers = 0;

bool IsMessageBox(const TForm& AForm)
{
    return AForm.ClassName() == "TMessageForm";
}

void FailTest(const TComponent*, std::exception_ptr AException)
{
    try {
        // Rethrown because an exception_ptr gives access to its exception only through a catch.
        std::rethrow_exception(AException);
    } catch (const std::exception& error) {
        ADD_FAILURE() << "An event handler raised " << DescribeException(error);
    }
}

TComponent* FindBelowRoot(const TComponent& ARoot, std::string_view AName)
{
    // The root's own components come first, so a name there wins over the same name deeper down.
    if (auto* found = ARoot.FindComponent(AName))
        return found;
    auto inner = ARoot.Components();
    // A control can lie on the root and belong to another owner. Those that the root owns are in
    // the list already and would be searched twice.
    if (const auto* container = dynamic_cast<const TWinControl*>(&ARoot))
        for (auto* control : container->Controls())
            if (control->Owner() != &ARoot)
                inner.push_back(control);
    for (auto* component : inner)
        if (auto* found = component->Name() == AName ? component : FindBelowRoot(*component, AName))
            return found;
    return nullptr;
}

/// The theme and the layer's language that the run asks for.
void UseRequestedLook()
{
    SetTheme(RunInDarkTheme() ? thDark : thLight);
    Application().German = RunInGerman();
}

} // namespace

// Makes the application at the first call, and again after ~TUiTest has dropped a terminated one.
// One that exists already is returned with its settings untouched.
TApplication& TestApplication()
{
    if (!HasApplication()) {
        OwnApplication = std::make_unique<TApplication>(TApplicationOptions{.Headless = true, .AnsweredByTest = true});
        OwnApplication->OnException = FailTest;
        // Qt must be gone before its libraries' static objects are.
        AtProgramEnd([] { OwnApplication.reset(); });
        UseRequestedLook();
    }
    return Application();
}

TUiTest::TUiTest()
{
    TestApplication();
    UseRequestedLook();
}

TUiTest::~TUiTest()
{
    // The application outlives the test, so a theme, language or exception handler that the test
    // has set would otherwise reach the next one.
    UseRequestedLook();
    Application().OnException = FailTest;
    // A terminated application runs no loop again, so the next test gets a new one.
    if (Application().Terminated())
        OwnApplication.reset();
}

namespace {

/// A modal window that opens while events are handled runs its own loop, and the wait gets its turn again only once
/// that ends. When the time is up, this cancels such a window that nobody answers, and fails the test, so that a
/// question that no answer reaches cannot hold the wait for ever.
class TModalDeadline
{
public:
    // A wait may itself run inside the loop of a modal window, for instance within an answer. The
    // window open at the start is remembered so that it is not cancelled.
    explicit TModalDeadline(std::chrono::milliseconds ATimeout) : FBefore(WindowRegistry::ActiveModalWindow())
    {
        auto& timer = FOwner.Make<TTimer>();
        timer.OnTimer = [this, &timer] {
            // The first tick comes after the timeout and the grace, at 7000 ms for a wait of 2000
            // ms. From then on it looks every 100 ms, as cancelling one window may bring up
            // another.
            timer.SetInterval(100);
            CancelUnanswered();
        };
        // A little later than the wait, for an answer that is on its way.
        timer.SetInterval(static_cast<int>((ATimeout + Grace).count()));
        timer.SetEnabled(true);
    }

private:
    static constexpr std::chrono::milliseconds Grace{5000};

    void CancelUnanswered() const
    {
        const auto window = WindowRegistry::ActiveModalWindow();
        auto* form = dynamic_cast<TForm*>(FindControl(window));
        // A result other than mrNone means that the window is closing already, and one in
        // BeingAnswered has an answer at work.
        if (!form || window == FBefore || form->ModalResult() != mrNone || BeingAnswered.contains(window))
            return;
        ADD_FAILURE() << "The wait ran out while a modal window that nobody answered was open; it was cancelled: "
                      << form->Caption() << ": " << Join(WindowRegistry::ReadContent(window).Texts, " | ");
        form->SetModalResult(mrCancel);
    }

    TComponent FOwner;
    TWindowHandle FBefore;
};

} // namespace

void InEachTheme(const std::function<void(TTheme)>& AStep)
{
    // The guard puts the earlier theme back even when AStep throws.
    const TScopeGuard restore([before = CurrentTheme()] { SetTheme(before); });
    for (const auto theme : {thLight, thDark}) {
        SetTheme(theme);
        AStep(theme);
    }
}

// Asks the condition after each round of events, so it is asked only once the events already
// waiting are handled. When it turns true, layout or painting may still be due, which is why
// callers that go on to look at the window call Pump() next.
bool PumpUntil(const std::function<bool()>& ACondition, std::chrono::milliseconds ATimeout)
{
    const TModalDeadline deadline(ATimeout);
    return WaitUntil(
        [&] {
            TestApplication().ProcessMessages();
            return ACondition();
        },
        ATimeout);
}

void Pump()
{
    // A layout request leads to a resize, that to a deferred call, and that to painting.
    for (int round = 0; round < 4; ++round)
        TestApplication().ProcessMessages();
}

void EmptyDrawingCache()
{
    QPixmapCache::clear();
}

bool EndPooledThreads()
{
    // The limit is in milliseconds; false means that a pooled thread was still at work after ten
    // seconds.
    return QThreadPool::globalInstance()->waitForDone(10'000);
}

void ShowAndWait(TForm& AForm)
{
    AForm.Show();
    // A form that does not become active fails the test here but does not end it, so the caller's
    // next steps still run.
    EXPECT_TRUE(PumpUntil([&] { return AForm.Active(); }));
    Pump();
}

void ClickOn(TControl& AControl)
{
    const auto center = AControl.ClientRect().CenterPoint();
    // A check box or radio button is clicked 7 pixels from its left edge, on its mark, because the
    // middle of a wide one may be empty space past its caption. Other controls are clicked in the
    // middle.
    const bool hasMark = dynamic_cast<TCheckBox*>(&AControl) || dynamic_cast<TRadioButton*>(&AControl);
    SendMouseClick(AControl, {hasMark ? 7 : center.X, center.Y});
}

void HoverOver(TControl& AControl, TPoint APos)
{
    MovePointer(AControl.ClientToScreen(APos));
    Pump();
}

void Drag(TControl& ASource, TPoint AFrom, TControl& ATarget, TPoint ATo)
{
    // The source gets all the events, up to the release, as a control does that has captured the
    // mouse. The target's point is therefore converted to the source's coordinates, where it may
    // be negative or lie outside.
    const auto to = ASource.ScreenToClient(ATarget.ClientToScreen(ATo));
    SendMouse(ASource, msDown, AFrom);
    // A stop halfway gives the drag more than one move: from (10, 10) to (110, 50) it passes (60,
    // 30).
    SendMouse(ASource, msMove, {(AFrom.X + to.X) / 2, (AFrom.Y + to.Y) / 2});
    SendMouse(ASource, msMove, to);
    SendMouse(ASource, msUp, to);
}

std::string ShownToolTip()
{
    // A tool tip's text may be HTML, so it is reduced to the plain text that a person reads.
    return QToolTip::isVisible() ? QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText().toStdString() : "";
}

void HideToolTip()
{
    // Qt hides the tip after a short delay, hence the wait below.
    QToolTip::hideText();
    EXPECT_TRUE(PumpUntil([] { return !QToolTip::isVisible(); }));
}

// The caption is given without its hotkey mark. The first button that matches is clicked; with
// none, the test fails and nothing is clicked.
void PressButton(TForm& AForm, const std::string& ACaption)
{
    for (const auto& button : WindowRegistry::ReadContent(AForm.Handle()).Buttons)
        if (StripHotkey(button.Title) == ACaption)
            return ClickOn(*FindControl(button.Handle));
    ADD_FAILURE() << "\"" << AForm.Caption() << "\" has no button \"" << ACaption << "\"";
}

namespace {

// Records the failure itself when it returns null, so callers only need to skip their step.
TButton* ButtonFor(TForm& AForm, TModalResult AResult)
{
    for (const auto& button : WindowRegistry::ReadContent(AForm.Handle()).Buttons)
        if (auto* control = dynamic_cast<TButton*>(FindControl(button.Handle));
            control && control->ModalResult() == AResult)
            return control;
    ADD_FAILURE() << "\"" << AForm.Caption() << "\" has no button that gives the result " << AResult;
    return nullptr;
}

} // namespace

void PressButton(TForm& AForm, TModalResult AResult)
{
    if (auto* button = ButtonFor(AForm, AResult))
        ClickOn(*button);
}

std::string ButtonCaption(TForm& AForm, TModalResult AResult)
{
    const auto* button = ButtonFor(AForm, AResult);
    return button ? StripHotkey(button->Caption()) : std::string();
}

namespace {

// Tests an item before the entries below it, and those before its next sibling. AParent itself is
// not tested.
TMenuItem* FindMenuItemWhere(const TMenuItem& AParent, const std::function<bool(const TMenuItem&)>& AMatch)
{
    for (int index = 0; index < AParent.Count(); ++index) {
        auto& item = AParent.Item(index);
        if (AMatch(item))
            return &item;
        if (auto* found = FindMenuItemWhere(item, AMatch))
            return found;
    }
    return nullptr;
}

} // namespace

TMenuItem* FindMenuItem(const TMenuItem& AParent, const std::string& ACaption)
{
    // The caption is compared as it stands, so a hotkey mark belongs in ACaption, unlike in
    // PressButton.
    return FindMenuItemWhere(AParent, [&](const TMenuItem& AItem) { return AItem.Caption() == ACaption; });
}

TMenuItem* FindMenuItemNamed(const TMenuItem& AParent, std::string_view AName)
{
    return FindMenuItemWhere(AParent, [&](const TMenuItem& AItem) {
        // A menu item without a fitting name is found by the name of its action.
        return AItem.Name() == AName || (AItem.Action() && AItem.Action()->Name() == AName);
    });
}

// Joins the end of the queue and starts to poll. Answers created one after another are used in
// that order, each for one window.
TModalAnswer::TModalAnswer(std::function<void(TForm&)> AAnswer) : FAnswer(std::move(AAnswer))
{
    TestApplication();
    WaitingAnswers.push_back(this);
    auto& timer = FOwner.Make<TTimer>();
    timer.OnTimer = [this] { Poll(); };
    timer.SetInterval(2);
    timer.SetEnabled(true);
}

TModalAnswer::TModalAnswer(const std::string& AButton)
    : TModalAnswer([AButton](TForm& form) { PressButton(form, AButton); })
{}

TModalAnswer::TModalAnswer(TModalResult AButton) : TModalAnswer([AButton](TForm& form) { PressButton(form, AButton); })
{}

TModalAnswer::~TModalAnswer()
{
    // An answer that was never used is still in the queue and would leave a dangling pointer
    // there.
    std::erase(WaitingAnswers, this);
    EXPECT_NE(FWindow, 0U) << "The expected dialog did not open";
}

void TModalAnswer::Poll()
{
    const auto window = WindowRegistry::ActiveModalWindow();
    const TComponentRef form(dynamic_cast<TForm*>(FindControl(window)));
    // Leaves alone a window that is closing, one whose answer is still running, and a message box
    // while a TMessageBoxes lives.
    if (!form || form->ModalResult() != mrNone || BeingAnswered.contains(window) ||
        (MessageBoxWatchers > 0 && IsMessageBox(*form)))
        return;
    // The form has refused to close, and nobody is left to answer it.
    if (window == FWindow && WaitingAnswers.empty())
        return form->Hide();
    // The other answers wait for their turn. A window that stays open after its answer goes to the
    // next one in the queue.
    if (WaitingAnswers.empty() || WaitingAnswers.front() != this)
        return;
    // Leaves the queue before the answer runs, because the answer may open a further window, which
    // the next in the queue must be able to take.
    WaitingAnswers.pop_front();
    FWindow = window;
    BeingAnswered.insert(window);
    // Runs also when the answer throws. A form left without a result is closed, so that its modal
    // loop can end; the reference is asked again because the answer may have destroyed the form.
    const TScopeGuard finish([&] {
        BeingAnswered.erase(window);
        if (form && form->ModalResult() == mrNone)
            form->Close();
    });
    // The timers tick during this too, and find the window in BeingAnswered.
    Pump();
    Title = form->Caption();
    Texts = WindowRegistry::ReadContent(window).Texts;
    if (const auto info = WindowRegistry::Find(window))
        Owner = info->Owner;
    // The texts are saved before the answer, which may change or close the form.
    SaveShownTextsOfDialog(*form);
    FAnswer(*form);
}

TMessageBoxes::TMessageBoxes()
{
    TestApplication();
    // From here on TModalAnswer leaves message boxes alone, even when an answer is waiting.
    ++MessageBoxWatchers;
    auto& timer = FOwner.Make<TTimer>();
    timer.OnTimer = [this] { Poll(); };
    timer.SetInterval(2);
    timer.SetEnabled(true);
}

TMessageBoxes::~TMessageBoxes()
{
    --MessageBoxWatchers;
}

// Takes any number of message boxes, unlike an answer, which takes one window. Other modal windows
// are passed over.
void TMessageBoxes::Poll()
{
    const auto window = WindowRegistry::ActiveModalWindow();
    auto* form = dynamic_cast<TForm*>(FindControl(window));
    if (!form || !IsMessageBox(*form) || form->ModalResult() != mrNone || BeingAnswered.contains(window))
        return;
    Pump();
    Shown.push_back(WindowRegistry::ReadContent(window).Texts);
    SaveShownTextsOfDialog(*form);
    // Ends the box with a result and no click, so it works whatever buttons the box has.
    form->SetModalResult(mrOk);
}

TComponent* FindNamedComponent(const TComponent& ARoot, std::string_view AName)
{
    return FindBelowRoot(ARoot, AName);
}

// For callers that cannot go on without the component: a missing one throws instead of giving
// null.
TComponent& NamedComponent(TComponent& ARoot, std::string_view AName)
{
    if (auto* found = FindNamedComponent(ARoot, AName))
        return *found;
    throw EArgumentException("There is no component named " + std::string(AName));
}

namespace {

/// Between a caption's text and its field, as a dialog's layout leaves it.
constexpr int CaptionGap = 4;

void ExpectCaptionClearOfField(const TLabel& ALabel, const std::string& AForm)
{
    const auto* field = ALabel.FocusControl();
    // A label that wraps or shortens its text fits itself to its width, and one without a visible
    // field has nothing to touch.
    if (!ALabel.Showing() || ALabel.WordWrap() || ALabel.EllipsisPosition() != epNone || !field || !field->Showing())
        return;
    TCanvas measure;
    measure.Font = ALabel.Font();
    const auto text = ALabel.ShowAccelChar() ? StripHotkey(ALabel.Caption()) : ALabel.Caption();
    const auto label = ALabel.ScreenRect();
    const int width = measure.TextWidth(text);
    EXPECT_LE(width, label.Width()) << AForm << ": " << ALabel.Name() << " \"" << text << "\" is cut";
    // The edge of the text counts, not that of the label. For a label from 100 to 200 with a text
    // 60 wide it is 160 when aligned left, 180 when centred and 200 when aligned right.
    const int right = ALabel.Alignment() == taRightJustify ? label.Right
                      : ALabel.Alignment() == taCenter     ? label.Left + (label.Width() + width) / 2
                                                           : label.Left + width;
    const auto beside = field->ScreenRect();
    // Only a field that starts to the right of the label's left edge and shares some of its height
    // is beside it; one below the label is not measured. A text that ends at 160 needs its field
    // at 164 or further.
    if (beside.Left > label.Left && beside.Top < label.Bottom && label.Top < beside.Bottom) {
        EXPECT_GE(beside.Left - right, CaptionGap)
            << AForm << ": " << ALabel.Name() << " \"" << text << "\" touches " << field->Name();
    }
}

// The root's name is handed down unchanged, so a failure deep in the tree still says which form it
// is about.
void ExpectCaptionsClearOfFieldsBelow(const TControl& AControl, const std::string& AForm)
{
    if (const auto* label = dynamic_cast<const TLabel*>(&AControl))
        return ExpectCaptionClearOfField(*label, AForm);
    if (const auto* container = dynamic_cast<const TWinControl*>(&AControl))
        for (const auto* child : container->Controls())
            ExpectCaptionsClearOfFieldsBelow(*child, AForm);
}

/// A text cut short with "…" still tells what it is where the part before the mark ends a word or more: "Nicht
/// ausgeführt - der L…", "/tmp/build/App…". A single word cut inside, "Zurückges…", tells a guess.
bool ShowsAWholeWord(std::string_view ADrawn)
{
    const auto mark = ADrawn.find("…");
    if (mark == std::string_view::npos)
        return true;
    // Blanks in front are cut off first, or one of them would pass for the end of a word.
    const auto shown = TrimLeft(ADrawn.substr(0, mark));
    // "Open fi…" passes by its blank; "Openi…" and a lone "…" do not.
    return shown.find_first_of(" /\\-.:,;(_") != std::string::npos;
}

} // namespace

void ExpectTextsWhole(TControl& AControl)
{
    for (const auto& shown : ShownTexts(AControl)) {
        // Texts in the designer are the user's own, and the other kinds are not drawn, so there is
        // no box to cut them.
        if (shown.Kind != stDrawn)
            continue;
        EXPECT_FALSE(shown.Clipped) << AControl.Name() << ": " << shown.Control << " \"" << shown.Text
                                    << "\" is cut by its box";
        EXPECT_TRUE(ShowsAWholeWord(shown.Text))
            << AControl.Name() << ": " << shown.Control << " shows \"" << shown.Text << "\", not one whole word";
    }
}

void ExpectCaptionsClearOfFields(const TControl& AControl)
{
    ExpectCaptionsClearOfFieldsBelow(AControl, AControl.Name());
}

void SaveScreenshot(TControl& AControl, const std::string& AName)
{
    // The tool bars follow a change once the program is idle, which a test that acts and takes its picture at once
    // would overtake.
    IdleNow();
    Pump();
    // The checks run even when no folder is set, and a failed one does not stop the picture from
    // being saved.
    ExpectCaptionsClearOfFields(AControl);
    ExpectTextsWhole(AControl);
    const auto picture = AControl.Screenshot();
    EXPECT_FALSE(picture.IsUniform()) << AName << " shows nothing";
    if (const auto folder = ScreenshotFolder()) {
        picture.SaveToPng(*folder + "/" + AName + ".png");
        SaveShownTexts(AControl, *folder + "/" + AName + ".txt");
    }
}

} // namespace Kelm::Testing
