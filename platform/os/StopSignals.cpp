#include "platform/os/StopSignals.h"

#include <csignal>
#include <semaphore.h>

namespace Kelm {

namespace {

// Posting to a semaphore is one of the few things that a signal handler may do.
sem_t Signalled;
volatile std::sig_atomic_t LastSignal = 0;

// Handlers, not a signal mask or SIG_IGN: compilers and debugged programs would inherit those.
void Handle(int ASignal, void (*AHandler)(int))
{
    struct sigaction action = {};
    action.sa_handler = AHandler;
    action.sa_flags = SA_RESTART;
    sigaction(ASignal, &action, nullptr);
}

} // namespace

TStopSignals::TStopSignals(std::function<void(int ASignal)> AOnSignal)
{
    sem_init(&Signalled, 0, 0);
    for (const int signal : {SIGTERM, SIGINT})
        Handle(signal, [](int ASignal) {
            LastSignal = ASignal;
            sem_post(&Signalled);
        });
    Handle(SIGPIPE, [](int) {}); // Whoever read our output has gone; that is no reason to die.

    FWaiter = std::jthread([onSignal = std::move(AOnSignal)](const std::stop_token& AStop) {
        while (!AStop.stop_requested())
            if (sem_wait(&Signalled) == 0 && !AStop.stop_requested())
                onSignal(LastSignal);
    });
}

TStopSignals::~TStopSignals()
{
    FWaiter.request_stop();
    sem_post(&Signalled);
}

} // namespace Kelm
