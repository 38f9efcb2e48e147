/*
 * Keeps the process-wide hook that may fail a write step through errno.
 */
#include "platform/os/WriteSeam.h"

#include "platform/os/Native.h"

namespace Kelm {
namespace {

TWriteSeamHook Hook;

} // namespace

TScopedWriteHook::TScopedWriteHook(TWriteHook AHook) : TScope(Hook, std::move(AHook)) {}

// With 2, the first step leaves 1 and passes, the second reaches 0 and fails; later ones pass.
TWriteFault::TWriteFault(int AStepNumber)
    : FStepsLeft(AStepNumber), FHook([this](TWriteStep, const std::string&) { return --FStepsLeft == 0 ? ENOSPC : 0; })
{}

bool Native::MayWrite(TWriteStep AStep, const std::string& APath)
{
    const int error = Hook.Ask(0, AStep, APath);
    if (error != 0)
        errno = error;
    return error == 0;
}

} // namespace Kelm
