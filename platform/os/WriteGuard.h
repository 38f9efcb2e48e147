// Files that no writer of the process reaches under a name other than their own. The settings and secrets that only a
// person, or the add-on that owns them, changes are written by their own names; a link to one, a link to its folder,
// or another name of it that a checkout brought along would let any writer that means a file of its own change it,
// whatever that writer checked before. So the add-on that knows these files installs this guard, and every routine of
// FileWrite.h asks it, with the name its caller gave and the object that its system call will act on, before it changes
// anything.
//
// At most one guard is installed. It is called on the writing thread, without a lock held, and must not write. Its
// scope ends once no writer is inside it, and no writer calls it after: the module that installed it may go then.
#pragma once

#include "platform/os/Files.h"
#include "platform/runtime/ProcessHook.h"

#include <optional>
#include <string>

namespace Kelm {

/// What a change is about to act on. The folder that holds it is open, and the change acts through that handle, so
/// nothing that a link swapped in along the name does after the guard has looked changes where the call goes.
struct TWriteTarget
{
    /// As the caller gave it.
    std::string Name;
    /// The same entry through the held folder, "/proc/self/fd/<folder>/<name>" (or the opened object itself): for
    /// `RealPath` and the system, never for a message.
    std::string Path;
    /// Of what the entry leads to now, or of the object that the change has opened; nothing when it is not there.
    std::optional<TFileIdentity> Identity;
};

using TWriteGuardHook = TProcessHook<std::string(const TWriteTarget& ATarget)>;
/// Why the target must not be changed, or nothing.
using TWriteGuard = TWriteGuardHook::TFunction;

/// Installs the guard for its own lifetime.
class TScopedWriteGuard : public TWriteGuardHook::TScope
{
public:
    explicit TScopedWriteGuard(TWriteGuard AGuard);
};

/// The installed guard's refusal of the target; empty without a guard.
std::string WriteGuardRefusal(const TWriteTarget& ATarget);

} // namespace Kelm
