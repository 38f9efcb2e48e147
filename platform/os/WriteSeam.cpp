#include "platform/os/WriteSeam.h"

#include "platform/os/Native.h"
#include "platform/runtime/LockedValue.h"

namespace Kelm {
namespace {

TLockedValue<TWriteHook> Hook;

} // namespace

TScopedWriteHook::TScopedWriteHook(TWriteHook AHook) : FPrevious(Hook.Exchange(std::move(AHook))) {}

TScopedWriteHook::~TScopedWriteHook()
{
    Hook.Exchange(std::move(FPrevious));
}

TWriteFault::TWriteFault(int AStepNumber)
    : FStepsLeft(AStepNumber), FHook([this](TWriteStep, const std::string&) { return --FStepsLeft == 0 ? ENOSPC : 0; })
{}

bool Native::MayWrite(TWriteStep AStep, const std::string& APath)
{
    // Called without the lock, so that a hook may wait for another writer or write itself.
    const auto hook = Hook.Get();
    const int error = hook ? hook(AStep, APath) : 0;
    if (error != 0)
        errno = error;
    return error == 0;
}

} // namespace Kelm
