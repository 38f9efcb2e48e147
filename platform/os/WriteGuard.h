// Files that no writer of the process reaches under a name other than their own. The settings and secrets that only a
// person, or the add-on that owns them, changes are written by their own names; a link to one, a link to its folder,
// or another name of it that a checkout brought along would let any writer that means a file of its own change it,
// whatever that writer checked before. So the add-on that knows these files installs this guard, and every routine of
// FileWrite.h asks it, with the name its caller gave, before it changes anything.
//
// At most one guard is installed. It is called on the writing thread, without a lock held, and must not write. Its
// scope ends once no writer is inside it, and no writer calls it after: the module that installed it may go then.
#pragma once

#include "platform/runtime/ProcessHook.h"

#include <string>

namespace Kelm {

using TWriteGuardHook = TProcessHook<std::string(const std::string& APath)>;
/// Why the file of that name must not be changed, or nothing.
using TWriteGuard = TWriteGuardHook::TFunction;

/// Installs the guard for its own lifetime.
class TScopedWriteGuard : public TWriteGuardHook::TScope
{
public:
    explicit TScopedWriteGuard(TWriteGuard AGuard);
};

/// The installed guard's refusal of the name; empty without a guard.
std::string WriteGuardRefusal(const std::string& APath);

} // namespace Kelm
