/*
 * Runs OnTimer from the timeout of a QTimer, by way of Tick(); SetEnabled() and SetInterval()
 * start the wait through Restart().
 */
#include "platform/ui/Timer.h"

#include "platform/runtime/MainThread.h"
#include "platform/ui/qt/Peer.h"

#include <QTimer>

namespace Kelm {

struct TTimer::TImpl : QTimer
{};

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), FImpl(std::make_unique<TImpl>())
{
    FImpl->setTimerType(Qt::PreciseTimer);
    QObject::connect(FImpl.get(), &QTimer::timeout, [this] { Tick(); });
}

TTimer::~TTimer() = default;

void TTimer::SetEnabled(bool AValue)
{
    if (std::exchange(FEnabled, AValue) == AValue)
        return;
    if (AValue)
        Restart();
    else
        FImpl->stop();
}

void TTimer::SetInterval(int AValue)
{
    FInterval = std::max(0, AValue);
    if (FEnabled)
        Restart();
}

void TTimer::Restart()
{
    FEnabled = true;
    if (!Designing())
        FImpl->start(FInterval);
}

void TTimer::Tick()
{
    // A timeout during the handler, as from a nested message loop, stops the QTimer; the end of
    // the outer Tick() starts it again.
    if (Designing() || Destroying() || FFiring)
        return FImpl->stop();
    // Done before the handler, so that OnTimer can enable the timer for another round.
    if (SingleShot)
        SetEnabled(false);
    const TComponentRef self(this);
    FFiring = true;
    Guarded([this] { Fire(OnTimer); }, this);
    WakeMessageLoop();
    // The handler may have freed the timer.
    if (!self)
        return;
    FFiring = false;
    if (FEnabled && !FImpl->isActive())
        Restart();
}

void Defer(TComponent& AOwner, TNotifyEvent AWork)
{
    MainThread::Queue(std::move(AWork), &AOwner);
}

} // namespace Kelm
