#include "platform/os/WriteGuard.h"

namespace Kelm {
namespace {

TWriteGuardHook Guard;

} // namespace

TScopedWriteGuard::TScopedWriteGuard(TWriteGuard AGuard) : TScope(Guard, std::move(AGuard)) {}

std::string WriteGuardRefusal(const std::string& APath)
{
    return Guard.Ask(std::string(), APath);
}

} // namespace Kelm
