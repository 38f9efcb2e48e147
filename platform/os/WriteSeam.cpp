#include "platform/os/WriteSeam.h"

#include "platform/os/Native.h"

#include <mutex>
#include <utility>

namespace Kelm {
namespace {

std::mutex HookLock;
TWriteHook Hook;

TWriteHook ExchangeHook(TWriteHook AHook)
{
    const std::lock_guard lock(HookLock);
    return std::exchange(Hook, std::move(AHook));
}

TWriteHook CurrentHook()
{
    const std::lock_guard lock(HookLock);
    return Hook;
}

} // namespace

TScopedWriteHook::TScopedWriteHook(TWriteHook AHook) : FPrevious(ExchangeHook(std::move(AHook))) {}

TScopedWriteHook::~TScopedWriteHook()
{
    ExchangeHook(std::move(FPrevious));
}

TWriteFault::TWriteFault(int AStepNumber)
    : FStepsLeft(AStepNumber), FHook([this](TWriteStep, const std::string&) { return --FStepsLeft == 0 ? ENOSPC : 0; })
{}

bool Native::MayWrite(TWriteStep AStep, const std::string& APath)
{
    // Called without the lock, so that a hook may wait for another writer or write itself.
    const auto hook = CurrentHook();
    const int error = hook ? hook(AStep, APath) : 0;
    if (error != 0)
        errno = error;
    return error == 0;
}

} // namespace Kelm
