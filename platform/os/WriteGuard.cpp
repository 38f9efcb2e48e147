#include "platform/os/WriteGuard.h"

#include "platform/runtime/LockedValue.h"

namespace Kelm {
namespace {

TLockedValue<TWriteGuard> Guard;

} // namespace

TScopedWriteGuard::TScopedWriteGuard(TWriteGuard AGuard) : FPrevious(Guard.Exchange(std::move(AGuard))) {}

TScopedWriteGuard::~TScopedWriteGuard()
{
    Guard.Exchange(std::move(FPrevious));
}

std::string WriteGuardRefusal(const std::string& APath)
{
    // A copy, called without the lock, so that the guard may take locks of its own.
    const auto guard = Guard.Get();
    return guard ? guard(APath) : std::string();
}

} // namespace Kelm
