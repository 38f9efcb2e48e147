// Support for tests of anything with controls (target KelmUiTesting). Main thread only.
#pragma once

#include "platform/ui/Application.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Form.h"
#include "platform/ui/PictureContrast.h"
#include "platform/ui/SyntheticInput.h"
#include "platform/ui/core/WindowRegistry.h"

#include <chrono>
#include <gtest/gtest.h>

namespace Kelm {
class TMenuItem;
}

namespace Kelm::Testing {

/// The off-screen application of this test program, made on first use, in the theme and language that the run asks
/// for (`RunInGerman`, `RunInDarkTheme`). An exception that leaves an event handler fails the running test instead of
/// opening a dialog.
TApplication& TestApplication();

/// A fixture that has the application, and puts theme and language back to the run's afterwards.
class TUiTest : public ::testing::Test
{
protected:
    TUiTest();
    ~TUiTest() override;
};

/// Handles events and queued calls until the condition holds; false when the time runs out.
[[nodiscard]] bool PumpUntil(const std::function<bool()>& ACondition,
                             std::chrono::milliseconds ATimeout = std::chrono::seconds(30));
/// Handles what is waiting, layout and painting included.
void Pump();
/// Empties the cache in which the style keeps what it has drawn. Qt keeps up to 10 MiB there, and each new form adds
/// entries of its own, so a test that opens a dialog every second sees it grow for many minutes.
void EmptyDrawingCache();
/// Ends the threads of Qt's common pool, which draws and converts large images with them. It keeps up to one a core,
/// each with a descriptor of its own, until the thread has been idle for 30 s. False if one is still busy after 10 s.
[[nodiscard]] bool EndPooledThreads();
/// Shows the form and waits until it is laid out and active.
void ShowAndWait(TForm& AForm);
/// Runs the step in the light theme and then in the dark one, and puts back the theme that was in use, so that what
/// the test shows afterwards is in the run's look again.
void InEachTheme(const std::function<void(TTheme)>& AStep);

/// A real click in the middle of the control, or on a check box's mark. More input is in SyntheticInput.h.
void ClickOn(TControl& AControl);
/// Moves the mouse pointer there, so that controls are entered and left and Screen::CursorPos follows.
void HoverOver(TControl& AControl, TPoint APos);
/// Presses, moves and releases the left button.
void Drag(TControl& ASource, TPoint AFrom, TControl& ATarget, TPoint ATo);
/// The text of the standard tooltip while it shows, without its markup; empty while none shows.
std::string ShownToolTip();
/// Hides the standard tooltip and waits until it has gone.
void HideToolTip();

/// Presses the form's button of that caption, written without "&"; fails the test when there is none.
void PressButton(TForm& AForm, const std::string& ACaption);
/// Presses the form's button that closes it with that result, in whichever language it is captioned; fails the test
/// when there is none.
void PressButton(TForm& AForm, TModalResult AResult);
/// The caption, without "&", of the button that gives that result, as an agent names it; the test fails when there is
/// none.
std::string ButtonCaption(TForm& AForm, TModalResult AResult);

/// The first item of that caption anywhere below AParent, depth first; null if there is none.
TMenuItem* FindMenuItem(const TMenuItem& AParent, const std::string& ACaption);
/// The first item below AParent, depth first, whose component name or whose action's name is AName, which holds in
/// every language; null if there is none.
TMenuItem* FindMenuItemNamed(const TMenuItem& AParent, std::string_view AName);

/// Answers the next modal form that opens while it lives, and fails the test if none does. A form that the answer
/// leaves open is cancelled. Several take their turns in the order they were made.
class TModalAnswer
{
public:
    explicit TModalAnswer(std::function<void(TForm&)> AAnswer);
    /// Presses the button of that caption, written without "&".
    explicit TModalAnswer(const std::string& AButton);
    /// Presses the button that gives that result, as the layer's message boxes have one for each choice.
    explicit TModalAnswer(TModalResult AButton);
    ~TModalAnswer();

    /// What the form showed when it opened.
    std::string Title;
    std::vector<std::string> Texts;
    /// The form that it stayed above.
    TWindowHandle Owner = 0;

private:
    void Poll();

    std::function<void(TForm&)> FAnswer;
    TComponent FOwner;
    TWindowHandle FWindow = 0;
};

/// Closes every message box that opens while it lives, which no TModalAnswer then answers, and keeps what each one
/// said: for tests that count them.
class TMessageBoxes
{
public:
    TMessageBoxes();
    ~TMessageBoxes();
    TMessageBoxes(const TMessageBoxes&) = delete;
    TMessageBoxes& operator=(const TMessageBoxes&) = delete;

    /// The texts of each box, in the order they opened.
    std::vector<std::vector<std::string>> Shown;

private:
    void Poll();

    TComponent FOwner;
};

/// The component of that name anywhere below ARoot; null when there is none.
TComponent* FindNamedComponent(const TComponent& ARoot, std::string_view AName);
/// The component of that name anywhere below ARoot; raises an exception when there is none of that class.
TComponent& NamedComponent(TComponent& ARoot, std::string_view AName);
template <class T>
T& Named(TComponent& ARoot, std::string_view AName)
{
    return dynamic_cast<T&>(NamedComponent(ARoot, AName));
}

/// Fails the test for each caption in sight below AControl that is cut, or whose text comes closer to the field it
/// names than a caption's gap, where that field stands beside it.
void ExpectCaptionsClearOfFields(const TControl& AControl);

/// Fails the test for each text that the control and what it holds draw cut: one its box cuts off at a side, as a
/// label or button too narrow for its caption, or one cut short with "…" before its first whole word, as a column
/// too narrow for the one word of its cells. What a box scrolls, an edit's line or a list's rows, is not judged by
/// its edges.
void ExpectTextsWhole(TControl& AControl);

/// Checks that the control draws something, that no text it draws is cut (ExpectTextsWhole) and that its captions
/// stand clear of their fields, and writes AName.png into the folder $KELM_SCREENSHOTS if that is set, with the texts
/// it shows beside it in AName.txt (ShownTexts.h).
void SaveScreenshot(TControl& AControl, const std::string& AName);

} // namespace Kelm::Testing
