#include "platform/ui/Application.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/MainThread.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/StandardClasses.h"
#include "platform/ui/StandardTexts.h"
#include "platform/ui/core/WindowMirror.h"
#include "platform/ui/qt/Accessible.h"
#include "platform/ui/qt/DevicePixels.h"
#include "platform/ui/qt/LostWindows.h"
#include "platform/ui/qt/Peer.h"
#include "platform/ui/qt/QuietHeap.h"
#include "platform/ui/qt/Style.h"
#include "platform/x11/ForeignWindows.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QPixmapCache>
#include <QScreen>
#include <QTemporaryFile>
#include <QTimer>
#include <clocale>

namespace Kelm {
namespace {

constexpr int IdleDelayMs = 40;

TApplication* Instance = nullptr;
QTimer* IdleTimer = nullptr;
TQuietHeap* QuietHeap = nullptr;
/// Long enough that no burst of calls or typing has a pause like it, short enough that what a burst freed is soon
/// given back.
constexpr std::chrono::seconds HeapQuietSpell{2};

/// A wheel turn from the window system that is on its way up from the widget under the mouse.
struct TWheelTurn
{
    const QObject* Receiver = nullptr;
    /// The control that last heard of it; the inner widgets of one control pass it on to each other.
    const TControl* Routed = nullptr;
};
TWheelTurn* CurrentWheelTurn = nullptr;

/// Routes an event to the widget's control; an input event whose handler failed goes no further.
bool RouteToControl(QWidget& AWidget, QEvent& AEvent)
{
    bool consumed = AEvent.isInputEvent();
    Guarded([&] { consumed = TControlPeer::Route(AWidget, AEvent); }, ControlOf(&AWidget));
    return consumed;
}

constexpr int DrawingCacheKiB = 1024;

class TQtApplication : public QApplication
{
public:
    TQtApplication(int& ACount, char** AArguments) : QApplication(ACount, AArguments)
    {
        installEventFilter(this);
        // Qt keeps up to 10 MiB of drawn buttons and frames, and every dialog and build adds to that, so that an idle
        // workbench stayed that much above what it needs; what the cache does not keep is drawn again.
        QPixmapCache::setCacheLimit(DrawingCacheKiB);
    }

    bool notify(QObject* AReceiver, QEvent* AEvent) override
    {
        if (!AReceiver->isWidgetType())
            return QApplication::notify(AReceiver, AEvent);
        auto& widget = static_cast<QWidget&>(*AReceiver);
        const TDispatchScope scope(widget);
        if (AEvent->type() != QEvent::Wheel)
            return Deliver(widget, *AEvent);
        TWheelTurn turn{&widget, ControlOf(&widget)};
        const auto outer = std::exchange(CurrentWheelTurn, &turn);
        const TScopeGuard restore([&] { CurrentWheelTurn = outer; });
        return Deliver(widget, *AEvent);
    }

private:
    bool Deliver(QWidget& AWidget, QEvent& AEvent)
    {
        return RouteToControl(AWidget, AEvent) || QApplication::notify(&AWidget, &AEvent);
    }

protected:
    /// Qt offers a wheel turn that a widget leaves to each of its parents past `notify`, so their controls hear of
    /// it here: a form or a panel scrolls whatever lies under the mouse in it.
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        auto* turn = CurrentWheelTurn;
        if (!turn || AEvent->type() != QEvent::Wheel || AWatched == turn->Receiver || !AWatched->isWidgetType())
            return false;
        auto& widget = static_cast<QWidget&>(*AWatched);
        const auto* control = ControlOf(&widget);
        if (!control || control == std::exchange(turn->Routed, control))
            return false;
        const bool consumed = RouteToControl(widget, *AEvent);
        if (consumed)
            AEvent->accept();
        return consumed;
    }
};

/// Has the event loop pump the main-thread queue.
class TQueuePump : public QObject
{
public:
    TQueuePump()
    {
        MainThread::SetWakeHandler([this] {
            if (!FPosted.exchange(true))
                QCoreApplication::postEvent(this, new QEvent(QEvent::User));
        });
    }

    ~TQueuePump() override { MainThread::SetWakeHandler({}); }

    static void Pump()
    {
        if (!MainThread::Pump())
            return;
        NoteActivity();
        WakeMessageLoop();
    }

protected:
    void customEvent(QEvent*) override
    {
        FPosted = false;
        Pump();
    }

private:
    std::atomic<bool> FPosted = false;
};

std::unique_ptr<QApplication> MakeQtApplication(bool AHeadless)
{
    // Qt keeps pointers to its arguments.
    static char program[] = "kelm";
    static char platformSwitch[] = "-platform";
    static QByteArray platform;
    static char* arguments[4];
    static int count;

    // The off-screen platform's own screen is too small for an IDE, and it takes another only from a file.
    QTemporaryFile screens;
    platform = "offscreen";
    if (AHeadless && screens.open()) {
        screens.write(R"({"screens": [{"name": "main", "x": 0, "y": 0, "width": 1920, "height": 1080,
                                       "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        screens.flush();
        platform += ":configfile=" + screens.fileName().toLocal8Bit();
    }
    arguments[0] = program;
    arguments[1] = AHeadless ? platformSwitch : nullptr;
    arguments[2] = platform.data();
    count = AHeadless ? 3 : 1;
    auto application = std::make_unique<TQtApplication>(count, arguments);
    // Qt has just adopted the user's locale, which would put commas into the numbers that C libraries print.
    std::setlocale(LC_NUMERIC, "C");
    return application;
}

/// Drops what Qt says about things that no user can help.
void FilterQtMessage(QtMsgType AType, const QMessageLogContext&, const QString& AText)
{
    if (AType != QtDebugMsg && !AText.startsWith("This plugin does not support") && !AText.contains("XDG_RUNTIME_DIR"))
        std::fprintf(stderr, "%s\n", qUtf8Printable(AText));
}

void RunWindowCommand(TWindowHandle AWindow, WindowMirror::TCommand ACommand)
{
    const auto info = WindowRegistry::Find(AWindow);
    auto* control = FindControl(AWindow);
    if (!control || !info || !info->Enabled)
        return;
    if (auto* form = dynamic_cast<TForm*>(control); form && ACommand == WindowMirror::wcClose)
        form->Close();
    else if (auto* button = dynamic_cast<TButtonControl*>(control);
             button && ACommand == WindowMirror::wcClick && info->Visible)
        button->Press();
}

struct TErrorText
{
    std::string Message;
    std::string Details;
};

/// Nothing for the silent EAbort. The message in the layer's language, and the details with it after the class.
std::optional<TErrorText> TextOf(const std::exception_ptr& AException)
{
    try {
        std::rethrow_exception(AException);
    } catch (const EAbort&) {
        return std::nullopt;
    } catch (const Exception& error) {
        if (!Application().German || error.GermanMessage.empty())
            return TErrorText{error.what(), DescribeException(error)};
        return TErrorText{error.GermanMessage, ExceptionClassName(error) + ": " + error.GermanMessage};
    } catch (const std::exception& error) {
        return TErrorText{error.what(), DescribeException(error)};
    } catch (...) {
        return TErrorText{TStandardText{"Unknown error.", "Unbekannter Fehler."}, "An exception of an unknown class."};
    }
}

} // namespace

struct TApplication::TImpl
{
    std::string Title;
    bool Headless;
    bool AnsweredByTest;
    std::unique_ptr<QApplication> Qt = MakeQtApplication(Headless);
    TQueuePump Pump;
    QTimer Idle{nullptr};
    TQuietHeap QuietHeap{HeapQuietSpell};
    TComponentRef<TForm> MainForm;
    std::set<std::string> ErrorsShown;
    std::optional<TLostWindows> LostWindows;
};

TApplication::TApplication(const TApplicationOptions& AOptions)
{
    if (Instance)
        throw EInvalidOpException("There is an application object already");
    Instance = this;
    qInstallMessageHandler(FilterQtMessage);
    // Qt's only windowing platform here is X11, and it aborts the process when no X server answers.
    FImpl.reset(new TImpl{AOptions.Title, AOptions.Headless || !HasDisplay(), AOptions.AnsweredByTest});
    QApplication::setApplicationName(ToQt(AOptions.Title));
    QApplication::setQuitOnLastWindowClosed(false);
    InstallStyle();
    ReportOnScreenToTheAccessibilityBus();
    WatchDisplayScale();
    if (!FImpl->Headless)
        FImpl->LostWindows.emplace();
    RegisterStandardClasses();
    WindowMirror::SetCommandHandler(RunWindowCommand);
    MainThread::SetExceptionHandler([this](std::exception_ptr error) { HandleException(error); });

    IdleTimer = &FImpl->Idle;
    QuietHeap = &FImpl->QuietHeap;
    IdleTimer->setSingleShot(true);
    QObject::connect(IdleTimer, &QTimer::timeout, [] { IdleNow(); });
    QObject::connect(qApp, &QApplication::focusChanged, IdleTimer,
                     [](QWidget*, QWidget* to) { Guarded([to] { TControlPeer::FocusMoved(to); }); });
    QObject::connect(qApp, &QApplication::applicationStateChanged, IdleTimer, [this](Qt::ApplicationState state) {
        Guarded([&] { ActiveChanged.Emit(state == Qt::ApplicationActive); });
    });
}

TApplication::~TApplication()
{
    DestroyComponents();
    DeleteDisposedWidgets();
    MainThread::SetExceptionHandler({});
    WindowMirror::SetCommandHandler(nullptr);
    IdleTimer = nullptr;
    QuietHeap = nullptr;
    FImpl.reset();
    Instance = nullptr;
}

bool TApplication::Headless() const
{
    return FImpl->Headless;
}

bool TApplication::SomeoneCanAnswer() const
{
    return !FImpl->Headless || FImpl->AnsweredByTest;
}

const std::string& TApplication::Title() const
{
    return FImpl->Title;
}

TForm* TApplication::MainForm() const
{
    return FImpl->MainForm && !FImpl->MainForm->Destroying() ? FImpl->MainForm.Get() : nullptr;
}

void TApplication::SetMainForm(TForm* AForm)
{
    FImpl->MainForm = AForm;
    WindowMirror::SetMainWindow(AForm ? AForm->Handle() : 0);
}

void TApplication::Run()
{
    RunUntil([] { return false; });
}

void TApplication::RunUntil(const std::function<bool()>& ACondition)
{
    // When a queued call starts this loop, the calls behind it have had their wake-up already.
    if (!FTerminated && !ACondition())
        TQueuePump::Pump();
    while (!FTerminated && !ACondition()) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        DeleteDisposedWidgets();
    }
}

void TApplication::ProcessMessages()
{
    TQueuePump::Pump();
    QApplication::processEvents();
    DeleteDisposedWidgets();
}

void TApplication::Terminate()
{
    FTerminated = true;
    WakeMessageLoop();
}

int TApplication::ModalLevel() const
{
    return WindowRegistry::ModalLevel();
}

void TApplication::HandleException(std::exception_ptr AException, const TComponent* ASender)
{
    const auto text = TextOf(AException);
    if (!text)
        return;
    if (OnException)
        return Fire(OnException, ASender, AException);
    // A timer or a paint handler fails again and again while its dialog is open.
    if (!FImpl->ErrorsShown.insert(text->Details).second)
        return;
    if (Headless() || FTerminated)
        std::fprintf(stderr, "%s\n", text->Details.c_str());
    QTimer::singleShot(0, &FImpl->Pump, [this, error = *text] {
        const TScopeGuard forget([&] { FImpl->ErrorsShown.erase(error.Details); });
        Guarded([&] { MessageDlg(error.Message, mtError, {mbOK}, {.Details = error.Details}); });
    });
}

TApplication& Application()
{
    if (!Instance)
        throw EInvalidOpException("There is no application object");
    return *Instance;
}

bool HasApplication()
{
    return Instance != nullptr;
}

bool ModalOrCaptureActive()
{
    return (HasApplication() && Application().ModalLevel() > 0) || Screen::MouseCaptured();
}

void NoteActivity()
{
    if (QuietHeap)
        QuietHeap->NoteWork();
    if (IdleTimer && !IdleTimer->isActive())
        IdleTimer->start(IdleDelayMs);
}

void IdleNow()
{
    if (!IdleTimer)
        return;
    IdleTimer->stop();
    TControlPeer::UpdateShownActions();
    Guarded([] { Application().Idle.Emit(); });
}

void WakeMessageLoop()
{
    if (auto* dispatcher = QCoreApplication::eventDispatcher())
        dispatcher->wakeUp();
}

namespace Screen {

TForm* ActiveForm()
{
    return dynamic_cast<TForm*>(ControlOf(QApplication::activeWindow()));
}

TWinControl* ActiveControl()
{
    return dynamic_cast<TWinControl*>(ControlOf(QApplication::focusWidget()));
}

TPoint CursorPos()
{
    return FromQt(QCursor::pos());
}

TShiftState ShiftState()
{
    return ShiftFromQt(QApplication::keyboardModifiers(), QApplication::mouseButtons());
}

bool MouseCaptured()
{
    return QApplication::mouseButtons() != Qt::NoButton || QApplication::activePopupWidget();
}

TRect WorkArea(TPoint APoint)
{
    const auto* screen = QApplication::screenAt(ToQt(APoint));
    return FromQt((screen ? screen : QApplication::primaryScreen())->availableGeometry());
}

bool ShowsWaitCursor()
{
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

} // namespace Screen

TWaitCursor::TWaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

TWaitCursor::~TWaitCursor()
{
    QApplication::restoreOverrideCursor();
}

} // namespace Kelm
