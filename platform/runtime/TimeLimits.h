// Every time limit of the suite, the platform and the workbench, and the means for a test to shorten one, so that it
// sees what happens when a limit passes without waiting out the value that users get. Any thread.
//
// A limit is declared once, below, as `TimeLimits::<Area>::<Name>` with the name "<area>.<name-in-words>" and the value
// that users get, and read where the code waits. Tool descriptions and messages that promise a limit take its value
// from here. A test shortens it in its own process with `TScopedTimeLimit`, which also reaches the modules that the
// process has loaded, and in a program that it starts with `TimeLimitVariable`: the variable KELM_TIME_LIMITS is read
// once, at the first look at any limit.
#pragma once

#include <chrono>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Kelm {

inline constexpr char TimeLimitVariableName[] = "KELM_TIME_LIMITS";

class TTimeLimit
{
public:
    constexpr TTimeLimit(std::string_view AName, std::chrono::milliseconds AValue) : FName(AName), FDefault(AValue) {}

    constexpr std::string_view Name() const { return FName; }
    /// What users get.
    constexpr std::chrono::milliseconds Default() const { return FDefault; }
    /// `Default`, unless a test has shortened it.
    std::chrono::milliseconds Value() const;
    /// `Value` as `SecondsText` gives it.
    std::string SecondsText() const;

private:
    std::string_view FName;
    std::chrono::milliseconds FDefault;
};

/// In seconds as a message shows them: "10", or "0.2" for a shortened limit.
std::string SecondsText(std::chrono::milliseconds ASpan);

/// For tests: while it exists, the limit has the value given, in this process. Scopes may nest.
class TScopedTimeLimit
{
public:
    TScopedTimeLimit(const TTimeLimit& ALimit, std::chrono::milliseconds AValue);
    ~TScopedTimeLimit();
    TScopedTimeLimit(const TScopedTimeLimit&) = delete;
    TScopedTimeLimit& operator=(const TScopedTimeLimit&) = delete;

private:
    std::string FName;
    std::optional<std::chrono::milliseconds> FBefore;
};

/// For tests: "KELM_TIME_LIMITS=name=milliseconds;...", for the environment of a program that the test starts.
std::string TimeLimitVariable(std::initializer_list<std::pair<const TTimeLimit&, std::chrono::milliseconds>> ALimits);

namespace TimeLimits {

using namespace std::chrono_literals;

namespace Os {

/// How often the folder watcher looks for watched folders that have gone without a word from the kernel: it says
/// nothing when an ancestor moves, or while somebody holds a deleted folder open.
inline constexpr TTimeLimit FolderVanishedCheck{"os.folder-vanished-check", 2s};
/// How long the desktop's file manager may take to answer that it shows a file, before its folder is opened instead.
inline constexpr TTimeLimit FileManager{"os.file-manager", 5s};

} // namespace Os

/// How long a statement waits for a lock that another connection holds, where the client library asks us, and how long
/// a client waits for a server that does not answer. A connection's own parameter wins where there is one.
namespace Db {

/// Unless the parameter "BusyTimeout" gives milliseconds.
inline constexpr TTimeLimit SqliteBusy{"db.sqlite-busy", 10s};
/// In whole seconds, at least one: the engine counts no finer.
inline constexpr TTimeLimit FirebirdLockWait{"db.firebird-lock-wait", 10s};
/// For a server to take a login, unless the parameter "LoginTimeout" gives seconds. PostgreSQL waits at least 2 s.
inline constexpr TTimeLimit ServerLogin{"db.server-login", 15s};
/// For a server to answer while a statement runs; then the connection is closed. MySQL counts whole seconds and takes
/// "ReadTimeout" and "WriteTimeout" where they are given. An SQLite statement that runs as long is stopped, and its
/// connection stays.
inline constexpr TTimeLimit ServerAnswer{"db.server-answer", 30s};

} // namespace Db

namespace Debugger {

/// A gdb that is silent for longer counts as hung.
inline constexpr TTimeLimit GdbAnswer{"debugger.gdb-answer", 30s};
/// A routine that an expression calls is abandoned after this time.
inline constexpr TTimeLimit Call{"debugger.call", 60s};
/// For gdb to report the end of a process that it runs, before the session takes the end as the system reports it.
inline constexpr TTimeLimit ExitReport{"debugger.exit-report", 2s};
/// For the session's thread to take on work that normally takes a moment, such as a breakpoint or an evaluation.
inline constexpr TTimeLimit SessionWork{"debugger.session-work", 10s};
/// For a pause's SIGINT to be taken or held back. A thread that does not block it takes it at once; this only ends the
/// watch of a program that keeps it waiting otherwise, as one does that waits for it with sigwait.
inline constexpr TTimeLimit InterruptWatch{"debugger.interrupt-watch", 2s};

} // namespace Debugger

/// How long the MCP tools and server wait. Tool descriptions promise several of these values.
namespace Mcp {

/// A read that waits for its turn on the main thread.
inline constexpr TTimeLimit MainThreadRead{"mcp.main-thread-read", 40s};
/// Between two log lines saying that a call still waits.
inline constexpr TTimeLimit ProgressReport{"mcp.progress-report", 10s};
/// project_compile, and the build before debug_run.
inline constexpr TTimeLimit Build{"mcp.build", 240s};
/// Between two readings of a build-profile run's state while a tool waits for its end.
inline constexpr TTimeLimit BuildProfileStatusPoll{"mcp.build-profile-status-poll", 500ms};
inline constexpr TTimeLimit Clean{"mcp.clean", 120s};
inline constexpr TTimeLimit GroupRemoval{"mcp.group-removal", 120s};
/// project_add_file and project_create, which the IDE may stop at a question.
inline constexpr TTimeLimit FileAdd{"mcp.file-add", 120s};
inline constexpr TTimeLimit Creation{"mcp.creation", 120s};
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
/// For the main thread, once it has answered, to list the IDE's forms: it may stall right after its answer.
inline constexpr TTimeLimit IdeFormsListing{"mcp.ide-forms-listing", 2s};
/// For a window of the IDE to draw itself for a capture, once it has answered.
inline constexpr TTimeLimit WindowDrawing{"mcp.window-drawing", 5s};
/// For the session bus and the accessibility bus to let a tool connect.
inline constexpr TTimeLimit AccessibilityBus{"mcp.accessibility-bus", 5s};
/// For each answer of the accessibility bus about a window of the debugged program: the bus library's own time-out.
inline constexpr TTimeLimit AppAccessibleRequest{"mcp.app-accessible-request", 25s};
/// For a debug session whose process has ended to close.
inline constexpr TTimeLimit SessionClose{"mcp.session-close", 10s};
/// A progress dialog that offers only Cancel counts as working, not as a question, for this long.
inline constexpr TTimeLimit CancelOnlyWork{"mcp.cancel-only-work", 30s};
/// An IDE lock held longer is reported as stuck.
inline constexpr TTimeLimit StuckLock{"mcp.stuck-lock", 60s};
/// For a database server to take a login; drivers count whole seconds.
inline constexpr TTimeLimit DbLogin{"mcp.db-login", 5s};
/// For each answer of the accessibility bus about a window of the IDE itself, which its busy main thread gives.
inline constexpr TTimeLimit IdeAccessibleRequest{"mcp.ide-accessible-request", 2s};
/// For a button of the debugged program that an action pressed to come up again, when its click is reported.
inline constexpr TTimeLimit ButtonRelease{"mcp.button-release", 2s};
/// For an entry that a menu tool selects before it reads or triggers the menu.
inline constexpr TTimeLimit ItemSelection{"mcp.item-selection", 5s};
/// For the calls inside the transport to end before it is unloaded.
inline constexpr TTimeLimit Drain{"mcp.drain", 10s};
/// For each of the three steps of writing a form's text: to its text view, the write, back to the designer.
inline constexpr TTimeLimit FormTextStep{"mcp.form-text-step", 10s};
/// For the designed form to show uncovered before a screenshot.
inline constexpr TTimeLimit DesignerVisible{"mcp.designer-visible", 2s};

} // namespace Mcp

/// The code insight of the workbench.
namespace Insight {

/// How long typing must pause before the compiler checks the source in the background.
inline constexpr TTimeLimit TypingPause{"insight.typing-pause", 500ms};
/// For the compiler's check of one source; a check that takes longer is given up and reports nothing.
inline constexpr TTimeLimit Check{"insight.check", 30s};

} // namespace Insight

/// How long SmartSetup waits for its command-line program.
namespace SmartSetup {

/// For "tms info" when the folder is checked.
inline constexpr TTimeLimit TmsInfo{"smartsetup.tms-info", 30s};
/// For the products window's server or credential commands.
inline constexpr TTimeLimit TmsRequest{"smartsetup.tms-request", 120s};
/// For a killed tms to end.
inline constexpr TTimeLimit TmsKillWait{"smartsetup.tms-kill-wait", 5s};

} // namespace SmartSetup

/// The SBOM plug-in's windows.
namespace Sbom {

/// How long the Virtual SBOMs window waits after the last change of its folders before it reloads, so that a burst of
/// changes reloads it once.
inline constexpr TTimeLimit ListReload{"sbom.list-reload", 200ms};

} // namespace Sbom

/// How build-profile runs wait.
namespace Anvilor {

/// Before the next step tries again while a modal window is open or the mouse is captured.
inline constexpr TTimeLimit StepRetry{"anvilor.step-retry", 250ms};
/// After a step that built, before the next one starts, so that the window is drawn between two builds.
inline constexpr TTimeLimit StepPause{"anvilor.step-pause", 50ms};

} // namespace Anvilor

} // namespace TimeLimits

} // namespace Kelm
