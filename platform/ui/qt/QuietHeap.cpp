#include "platform/ui/qt/QuietHeap.h"

#include "platform/os/Heap.h"

#include <QTimer>

namespace Kelm {

using TSteadyClock = std::chrono::steady_clock;

TQuietHeap::TQuietHeap(std::chrono::milliseconds AQuiet) : FQuiet(AQuiet), FTimer(std::make_unique<QTimer>())
{
    FTimer->setSingleShot(true);
    FTimer->setTimerType(Qt::CoarseTimer);
    QObject::connect(FTimer.get(), &QTimer::timeout, [this] { Look(); });
}

TQuietHeap::~TQuietHeap() = default;

void TQuietHeap::NoteWork()
{
    // A clock read for each piece of work; the timer is started once a spell and looks again when it ends.
    FLastWork = TSteadyClock::now();
    if (!FTimer->isActive())
        FTimer->start(FQuiet);
}

void TQuietHeap::Look()
{
    const auto quietFor = TSteadyClock::now() - FLastWork;
    if (quietFor < FQuiet) {
        FTimer->start(std::chrono::ceil<std::chrono::milliseconds>(FQuiet - quietFor));
        return;
    }
    ReturnFreeHeap();
    ++FReturns;
}

} // namespace Kelm
