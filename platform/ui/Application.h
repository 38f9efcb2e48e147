// The application object with its message loop, and the screen. Main thread only unless noted.
//
// Every loop, modal ones included, also runs the main-thread queue and sleeps while there is nothing to do.
#pragma once

#include "platform/ui/Input.h"
#include "platform/ui/core/Component.h"

#include <atomic>
#include <exception>

namespace Kelm {

class TForm;
class TWinControl;

struct TApplicationOptions
{
    std::string Title = "Kelm";
    /// The same controls, off screen. Also chosen when there is no display.
    bool Headless = false;
    /// A test answers the modal boxes of a headless application in place of a person.
    bool AnsweredByTest = false;
};

/// One for the process, made on the main thread before any control and freed after the last.
class TApplication : public TComponent
{
public:
    explicit TApplication(const TApplicationOptions& AOptions = {});
    ~TApplication() override;

    bool Headless() const;
    /// Someone sees a modal box and can answer it: not in a headless run, where a box would wait for ever.
    bool SomeoneCanAnswer() const;
    const std::string& Title() const;
    TForm* MainForm() const;
    void SetMainForm(TForm* AForm);

    /// Until Terminate.
    void Run();
    /// Handles events until the condition holds or the application terminates.
    void RunUntil(const std::function<bool()>& ACondition);
    /// Handles what is waiting and returns.
    void ProcessMessages();
    /// Ends Run and every modal loop. Any thread.
    void Terminate();
    bool Terminated() const { return FTerminated; }
    int ModalLevel() const;

    /// Passes the exception to OnException, or else shows it in an error dialog once the running handler has returned.
    /// ASender is the control, menu item or timer whose event raised it, where that is known.
    void HandleException(std::exception_ptr AException = std::current_exception(), const TComponent* ASender = nullptr);

    /// The language of the layer's own buttons and titles.
    bool German = false;

    /// A handler that takes the place of another keeps it, to pass on what is not its own.
    std::function<void(const TComponent* ASender, std::exception_ptr)> OnException;
    /// The program became the active one (true) or ceased to be.
    TSignal<bool> ActiveChanged;
    /// Shortly after input or other work, when the actions of visible controls have been updated.
    TSignal<> Idle;

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
    std::atomic<bool> FTerminated = false;
};

TApplication& Application();
bool HasApplication();
/// A modal form runs or the mouse is captured: the moment when work that would open windows of its own waits.
bool ModalOrCaptureActive();

namespace Screen {

/// Every form, visible or not, the most recently active first.
std::vector<TForm*> Forms();
TForm* ActiveForm();
TWinControl* ActiveControl();
TPoint CursorPos();
/// The modifier keys and mouse buttons that are down.
TShiftState ShiftState();
/// A mouse button is down or a menu is open.
bool MouseCaptured();
/// Of the monitor at the point.
TRect WorkArea(TPoint APoint = {});
/// A TWaitCursor lives: the busy cursor shows over every window of the application.
bool ShowsWaitCursor();
/// Always 96: the toolkit scales everything for denser screens.
inline constexpr int PixelsPerInch = 96;

} // namespace Screen

/// Shows the busy cursor while it lives.
class TWaitCursor
{
public:
    TWaitCursor();
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
    ~TWaitCursor();
};

} // namespace Kelm
