/*
 * Keeps one process-wide hook, which a scope fills and the refusal query asks before a change.
 */
#include "platform/os/WriteGuard.h"

namespace Kelm {
namespace {

TWriteGuardHook Guard;

} // namespace

TScopedWriteGuard::TScopedWriteGuard(TWriteGuard AGuard) : TScope(Guard, std::move(AGuard)) {}

std::string WriteGuardRefusal(const TWriteTarget& ATarget)
{
    return Guard.Ask(std::string(), ATarget);
}

} // namespace Kelm
