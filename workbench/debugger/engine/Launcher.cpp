/*
 * Checks the program file, builds the gdb command line and carries a launch through to a process
 * halted at its first instruction. The constructor settles the name under which gdb gets the
 * program, and GdbProcess puts it on the command line. Prepare has to precede Run, since the
 * settings, terminal, folder and environment it sends apply to the process that Run starts.
 */
#include "workbench/debugger/engine/Launcher.h"

#include "platform/os/Environment.h"
#include "platform/os/FileReader.h"
#include "platform/os/Files.h"
#include "platform/runtime/Text.h"

#include <fmt/format.h>

#include <filesystem>

namespace Kelm::Debug {

namespace {

constexpr const char* Settings[] = {"mi-async on", "confirm off", "unwindonsignal on", "print frame-arguments none",
                                    "print entry-values no"};

/// Signals are the program's own business, but for the two that pause it and those that mean a fault.
constexpr const char* SignalRules[] = {"handle all nostop noprint pass", "handle SIGINT SIGSTOP stop print nopass",
                                       "handle SIGSEGV SIGBUS SIGFPE SIGILL SIGABRT stop print pass"};

/// gdb starts the program through a shell. It escapes the arguments for that, but not every character of the path.
bool IsHarmlessForShell(std::string_view APath)
{
    // Bytes above 127 pass, so UTF-8 names count as harmless: /opt/a b gives true, /opt/a$b false.
    return std::ranges::all_of(APath, [](char AChar) {
        return IsAsciiAlnum(AChar) || (AChar & 0x80) || Contains("/._-+ ", {&AChar, 1});
    });
}

void RequireRunnable(const std::string& AProgram)
{
    if (!FileExists(AProgram))
        throw EDebuggerFailure(fmt::format("The program {} does not exist.", AProgram));
    const TMappedFile file(AProgram);
    if (file.Bytes().starts_with("MZ"))
        throw EDebuggerFailure(fmt::format(
            "{} is a Windows program and cannot be run on this system. Select the platform Linux64.", AProgram));
}

} // namespace

TLauncher::TLauncher(const TLaunch& ALaunch) : FLaunch(ALaunch), FProgram(ALaunch.Program)
{
    RequireRunnable(FProgram);
    // The resolved path is tested too, so a plainly named link to an oddly named file also takes
    // this branch. The folder is a member because FProgram points into it for as long as the
    // launcher lives.
    if (!IsHarmlessForShell(FProgram) || !IsHarmlessForShell(RealPath(FProgram))) {
        FProgram = FLinkFolder.emplace() / "program";
        std::filesystem::create_symlink(ALaunch.Program, FProgram);
    }
}

TProcessOptions TLauncher::GdbProcess() const
{
    // The -iex commands run before gdb loads the program. --args comes last: what follows the
    // program's name belongs to the program, so an argument such as --quiet, appended below, is
    // not taken as gdb's own option.
    TProcessOptions process{.Program = FLaunch.Gdb,
                            .Arguments = {"--nx", "--quiet", "--interpreter=mi3", "-iex", "set debuginfod enabled off",
                                          "-iex", "set auto-load off", "--args", FProgram},
                            .Environment = {"SHELL=/bin/sh"},
                            .PipeInput = true};
    process.Arguments.insert(process.Arguments.end(), FLaunch.Arguments.begin(), FLaunch.Arguments.end());
    return process;
}

void TLauncher::Prepare(TGdb& AGdb, const std::string& ATerminal) const
{
    for (const char* setting : Settings)
        AGdb.Execute(std::string("-gdb-set ") + setting);
    // Order counts, as a later rule overrides an earlier one: the first covers signals in general,
    // the next two carve out exceptions.
    for (const char* rule : SignalRules)
        AGdb.ExecuteConsole(rule);
    AGdb.Execute("-inferior-tty-set " + QuoteMi(ATerminal));
    if (!FLaunch.WorkingFolder.empty()) {
        if (!DirectoryExists(FLaunch.WorkingFolder))
            throw EDebuggerFailure(fmt::format("The working folder {} does not exist.", FLaunch.WorkingFolder));
        AGdb.Execute("-environment-cd " + QuoteMi(FLaunch.WorkingFolder));
    }
    PrepareEnvironment(AGdb);
}

void TLauncher::PrepareEnvironment(TGdb& AGdb) const
{
    // The program would inherit these from gdb.
    for (const std::string name : {"SHELL", "LINES", "COLUMNS"}) {
        const auto ours = FindEnvironmentVariable(name);
        AGdb.ExecuteConsole(ours ? fmt::format("set environment {}={}", name, *ours) : "unset environment " + name);
    }
    if (!FLaunch.InheritEnvironment)
        AGdb.ExecuteConsole("unset environment");
    // These follow the clearing, which would wipe them too, and replace an inherited value of the
    // same name.
    for (const auto& variable : FLaunch.Environment)
        AGdb.ExecuteConsole("set environment " + variable);
}

int TLauncher::Run(TGdb& AGdb) const
{
    // Halted at its first instruction, the process cannot end before its id is known.
    AGdb.ExecuteConsole("starti");
    return static_cast<int>(MiNumber(AGdb.Execute("-list-thread-groups")["groups"][0]["pid"]));
}

} // namespace Kelm::Debug
