/*
 * Listens to the raw X11 events of the application and matches each destroyed window with the
 * top-level widget that still holds its id. A form found that way is closed from a timer, outside
 * the event filter, through a reference that turns null if the form is freed meanwhile.
 */
#include "platform/ui/qt/LostWindows.h"

#include "platform/ui/Form.h"
#include "platform/ui/core/Component.h"
#include "platform/ui/qt/Bridge.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <xcb/xcb.h>

namespace Kelm {
namespace {

// The handle is tested first because winId() would create a native window for a widget that has
// none.
QWidget* TopLevelWithWindow(xcb_window_t AWindow)
{
    for (auto* widget : QApplication::topLevelWidgets())
        if (widget->windowHandle() && widget->windowHandle()->handle() && widget->winId() == AWindow)
            return widget;
    return nullptr;
}

/// The form counts as closed by the user, and gets a new native window when it is shown again.
void Abandon(TForm& AForm)
{
    const TComponentRef form(&AForm);
    if (auto* window = WidgetOf(AForm).windowHandle())
        window->destroy();
    // Close may free the form, so the reference is tested again; a form that is still shown after
    // it is hidden outright.
    if (form && form->Visible())
        form->Close();
    if (form && form->Visible())
        form->Hide();
}

} // namespace

struct TLostWindows::TFilter : QAbstractNativeEventFilter
{
    bool nativeEventFilter(const QByteArray& AType, void* AMessage, qintptr*) override
    {
        if (AType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(AMessage);
        // The top bit marks an event sent by another client: 0x91 without it is 0x11, the destroy
        // notice.
        if ((event->response_type & ~0x80) != XCB_DESTROY_NOTIFY)
            return false;
        const auto window = reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window;
        auto* form = dynamic_cast<TForm*>(ControlOf(TopLevelWithWindow(window)));
        // Our own forms' windows go only through Qt, which forgets them before the server reports it.
        if (form)
            QTimer::singleShot(0, QApplication::instance(), [ref = TComponentRef(form)] {
                if (ref)
                    Guarded([&] { Abandon(*ref); });
            });
        // Qt still gets the event.
        return false;
    }
};

TLostWindows::TLostWindows() : FFilter(std::make_unique<TFilter>())
{
    QApplication::instance()->installNativeEventFilter(FFilter.get());
}

TLostWindows::~TLostWindows()
{
    // The application object may be gone before this one.
    if (auto* application = QApplication::instance())
        application->removeNativeEventFilter(FFilter.get());
}

} // namespace Kelm
