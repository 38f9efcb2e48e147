// How long a statement waits for a lock that another connection holds, where the client library asks us. A test
// shortens them (TimeLimit.h); a connection's own parameter wins where there is one.
#pragma once

#include "platform/runtime/TimeLimit.h"

namespace Kelm::DbTimeLimits {

using namespace std::chrono_literals;

/// Unless the parameter "BusyTimeout" gives milliseconds.
inline constexpr TTimeLimit SqliteBusy{"db.sqlite-busy", 10s};
/// In whole seconds, at least one: the engine counts no finer.
inline constexpr TTimeLimit FirebirdLockWait{"db.firebird-lock-wait", 10s};

} // namespace Kelm::DbTimeLimits
