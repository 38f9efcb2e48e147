// How long the tools and the server wait, in one place: tool descriptions promise several of these values, and tests
// shorten them by these names (TimeLimit.h).
#pragma once

#include "platform/runtime/TimeLimit.h"

namespace Kelm::Mcp::TimeLimits {

using namespace std::chrono_literals;

/// A read that waits for its turn on the main thread.
inline constexpr TTimeLimit MainThreadRead{"mcp.main-thread-read", 40s};
/// Between two log lines saying that a call still waits.
inline constexpr TTimeLimit ProgressReport{"mcp.progress-report", 10s};
/// project_compile, and the build before debug_run.
inline constexpr TTimeLimit Build{"mcp.build", 240s};
inline constexpr TTimeLimit Clean{"mcp.clean", 120s};
inline constexpr TTimeLimit GroupRemoval{"mcp.group-removal", 120s};
inline constexpr TTimeLimit FileOpen{"mcp.file-open", 30s};
/// For the debugged process to come up after its build.
inline constexpr TTimeLimit RunStart{"mcp.run-start", 8s};
/// The standing rule gets this long to continue the debugger's notification of an exception.
inline constexpr TTimeLimit ExceptionGrace{"mcp.exception-grace", 3s};
/// For a step or a pause to halt the process.
inline constexpr TTimeLimit Halt{"mcp.halt", 8s};
/// For the result of an evaluation that runs code in the debugged process.
inline constexpr TTimeLimit DeferredResult{"mcp.deferred-result", 10s};
/// For tracing which thread waits for which.
inline constexpr TTimeLimit WaitChains{"mcp.wait-chains", 5s};
/// Before the event log is read again when the first reading found it empty.
inline constexpr TTimeLimit EventLogReread{"mcp.event-log-reread", 500ms};
/// For the IDE's main window to answer before its windows are described from the registry alone.
inline constexpr TTimeLimit IdeResponse{"mcp.ide-response", 500ms};
/// For a debug session whose process has ended to close.
inline constexpr TTimeLimit SessionClose{"mcp.session-close", 10s};
/// A progress dialog that offers only Cancel counts as working, not as a question, for this long.
inline constexpr TTimeLimit CancelOnlyWork{"mcp.cancel-only-work", 30s};
/// An IDE lock held longer is reported as stuck.
inline constexpr TTimeLimit StuckLock{"mcp.stuck-lock", 60s};
/// For a database server to take a login; drivers count whole seconds.
inline constexpr TTimeLimit DbLogin{"mcp.db-login", 5s};
/// For the calls inside the transport to end before it is unloaded.
inline constexpr TTimeLimit Drain{"mcp.drain", 10s};

} // namespace Kelm::Mcp::TimeLimits
