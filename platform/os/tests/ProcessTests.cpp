/*
 * Starts real shells and small system tools and checks what comes back from them: output, errors,
 * exit code and the way they ended. Several tests have a child print the id of a process that it
 * started itself, and then poll until that id is gone, to show that no descendant is left over.
 * The remaining tests cover the ground around a start: splitting command lines, finding tools,
 * reading the environment and handing a target to the desktop.
 */
#include "platform/os/CommandLine.h"
#include "platform/os/Environment.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Process.h"
#include "platform/os/ProcessFacts.h"
#include "platform/os/ShellOpen.h"
#include "platform/os/TempFolder.h"
#include "platform/runtime/Text.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>

#include <csignal>
#include <filesystem>
#include <thread>

namespace Kelm {
namespace {

using namespace std::chrono_literals;
using TTexts = std::vector<std::string>;

TProcessOptions Shell(const std::string& AScript)
{
    // The script travels as one argument, so its blanks and quotes reach the shell untouched.
    return {.Program = "sh", .Arguments = {"-c", AScript}};
}

/// Prints the id of a grandchild and waits for it.
const TProcessOptions Family = Shell("sleep 600 & echo $!; wait");

bool Dies(const std::string& AProcessId)
{
    // Polled, because a killed process keeps its id until it has been collected. The conversion
    // stops at the first character after the digits, so the line end that echo prints does no
    // harm.
    return Testing::WaitUntil([&] { return !IsProcessAlive(std::stoi(AProcessId)); });
}

TEST(CommandLine, SplitsByWindowsRules)
{
    // Backslashes are special only in front of a quote: three and a quote give one backslash and a
    // literal quote, two and a quote give one backslash and end the quoting. A doubled quote
    // inside quotes stands for one, and an open quote runs to the end. Single quotes and dollar
    // signs mean nothing.
    const std::pair<const char*, TTexts> cases[] = {
        {R"(  a  "b c"	d )", {"a", "b c", "d"}},
        {R"(C:\dir\ "C:\a b\\" x)", {R"(C:\dir\)", R"(C:\a b\)", "x"}},
        {R"(a\\\"b "" -k:"x y"z)", {R"(a\"b)", "", "-k:x yz"}},
        {R"("say ""hi""" "open end)", {R"(say "hi")", "open end"}},
        {"'a b' $(x);", {"'a", "b'", "$(x);"}},
    };
    for (const auto& [line, arguments] : cases) {
        EXPECT_EQ(SplitCommandLine(line), arguments) << line;
        // The joined line may differ from the original; it only has to split into the same
        // arguments.
        EXPECT_EQ(SplitCommandLine(JoinCommandLine(arguments)), arguments) << line;
    }
}

TEST(CommandLine, FindsToolsWithAndWithoutExe)
{
    const TTempFolder folder;
    // Comes first in the search path but cannot be executed, so the search has to go past it.
    folder.Write("first/git", "not executable");
    for (auto name : {"a b/git", "a b/Tms.exe"})
        SetFileExecutable(folder.Write(name, ""));
    // Four entries: the current folder, "first", an empty one, and a quoted one with blanks around
    // it. The first and the empty one are dropped, and the last loses its quotes and blanks.
    const TScopedEnvironmentVariable path("PATH", ".:" + folder / "first" + ":: \"" + folder / "a b" + "\" ");

    EXPECT_EQ(SearchPathFolders(), (TTexts{folder / "first", folder / "a b"}));
    EXPECT_EQ(FindTool("git.exe"), folder / "a b/git");
    EXPECT_EQ(FindTool("tms"), folder / "a b/Tms.exe");
    EXPECT_EQ(FindTool(folder.Path() + "\\A B\\GIT.EXE"), folder / "a b/git");
    EXPECT_EQ(FindTool("sh"), std::nullopt);
}

TEST(Environment, AnswersWindowsNames)
{
    // Both are unset so that the answer has to be derived from HOME; the later lines add them back
    // one by one, each taking precedence over the one before.
    const TScopedEnvironmentVariable appData("APPDATA", std::nullopt), xdg("XDG_CONFIG_HOME", std::nullopt);
    const TScopedEnvironmentVariable home("HOME", "/home/ada/"), mixed("Kelm_Mixed", "m");
    EXPECT_EQ(GetEnvironmentVariable("AppData"), "/home/ada/.config");
    EXPECT_EQ(GetEnvironmentVariable("KELM_MIXED"), "m");
    EXPECT_EQ(FindEnvironmentVariable("KELM_UNSET"), std::nullopt);
    EXPECT_EQ(GetEnvironmentVariable("UserProfile"), "/home/ada");
    SetEnvironmentVariable("XDG_CONFIG_HOME", "/xdg");
    EXPECT_EQ(AppDataFolder(), "/xdg");
    SetEnvironmentVariable("APPDATA", "/roaming");
    EXPECT_EQ(AppDataFolder(), "/roaming");
}

TEST(ShellOpen, HandsTheTargetToTheDesktopsOpenerAndReturnsAtOnce)
{
    const Testing::TScratchFolder folder;
    // The opener ends only once the test lets it, or after half a minute if a waiting ShellOpen never could.
    const auto handler = folder.Write("handler", "#!/bin/sh\n"
                                                 "for i in $(seq 600); do [ -e \"$0.go\" ] && break; sleep 0.05; done\n"
                                                 "echo \"$1\" > \"$0.seen\"\n");
    SetFileExecutable(handler);
    const TScopedEnvironmentVariable browser("BROWSER", handler);
    const TScopedEnvironmentVariable desktop("XDG_CURRENT_DESKTOP", std::nullopt);
    // A result above 32 means success, as with ShellExecute on Windows.
    EXPECT_GT(ShellOpen("https://example.com/a b?c=1&d"), 32);
    EXPECT_FALSE(FileExists(handler + ".seen")) << "the opener is not waited for";
    Testing::WriteBytes(handler + ".go", "");
    // The shell creates the file before echo fills it, so the wait is for content and not for mere
    // existence.
    ASSERT_TRUE(Testing::SleepUntil([&] { return !TryReadFileBytes(handler + ".seen").value_or("").empty(); }));
    EXPECT_EQ(Testing::ReadBytes(handler + ".seen"), "https://example.com/a b?c=1&d\n");
}

TEST(Process, GetsArgumentsFolderAndEnvironmentVerbatim)
{
    const TTempFolder folder;
    const TScopedEnvironmentVariable kept("KEPT", "k"), dropped("DROPPED", "d");
    // The entry "DROPPED" without an equals sign removes the variable, while "SET=" sets it to
    // nothing. The shell's ${NAME-text} falls back only for an unset name, so the first prints
    // "gone" and the second prints nothing. The argument "a b;*" becomes $0 and must arrive
    // unsplit and unexpanded.
    const auto result = RunAndCapture(
        {.Program = "sh",
         .Arguments = {"-c", R"(cat; echo "$0|$(pwd)|$KEPT|${DROPPED-gone}|${SET-unset}"; echo e >&2; exit 3)",
                       "a b;*"},
         .WorkingFolder = folder.Path(),
         .Environment = {"DROPPED", "SET="},
         .SeparateErrors = true});
    EXPECT_EQ(result.Output, "a b;*|" + folder.Path() + "|k|gone|\n");
    EXPECT_EQ(result.Errors, "e\n");
    EXPECT_EQ(result.ExitCode, 3);
}

TEST(Process, HandsInheritedInputsOverThroughDescriptorsAlone)
{
    const auto result =
        RunAndCapture({.Program = "sh",
                       .Arguments = {"-c", "cat /dev/fd/3; echo; cat <&4; echo; ls /proc/self/fd | wc -l"},
                       .InheritedInputs = {"first secret", std::string("se\0cond", 7)}});
    // stdin, stdout, stderr, 3, 4, and the descriptor that ls itself reads the folder with.
    EXPECT_EQ(result.Output, "first secret\n" + std::string("se\0cond", 7) + "\n6\n");
    // A Linux pipe holds 65536 bytes by default, so 70000 would not fit into one; such an input is
    // refused with an error.
    EXPECT_THROW(RunAndCapture({.Program = "true", .InheritedInputs = {std::string(70000, 'x')}}), EOSError);
}

TEST(Process, CapturesEverythingEvenIfAGrandchildKeepsThePipe)
{
    // The sleeping grandchild keeps the pipe open for ten minutes, so the capture cannot wait for
    // the pipe's end and has to finish with the shell. Errors are not separated here, which puts
    // the grandchild's id in front of the zeros.
    const auto result = RunAndCapture(Shell("sleep 600 & echo $! >&2; head -c 1000000 /dev/zero"));
    EXPECT_TRUE(result.Succeeded());
    EXPECT_EQ(std::ranges::count(result.Output, '\0'), 1'000'000);
    EXPECT_TRUE(Dies(result.Output));
}

TEST(Process, ReportsWhyItCannotStart)
{
    const TTempFolder folder;
    // Executable by its permissions, but with content that the system cannot run.
    SetFileExecutable(folder.Write("text", "no program"));
    const std::pair<TProcessOptions, int> cases[] = {
        {{.Program = folder / "missing"}, ErrorFileNotFound},
        {{.Program = folder.Write("plain", "")}, ErrorAccessDenied},
        {{.Program = folder / "text"}, ErrorBadImageFormat},
        {{.Program = "sh", .WorkingFolder = folder / "missing"}, ErrorPathNotFound}};
    for (const auto& [options, code] : cases)
        EXPECT_THAT([&] { RunAndCapture(options); },
                    testing::Throws<EOSError>(testing::Field(&EOSError::ErrorCode, code)));
}

TEST(Process, TimeOutAndCancellationKillTheWholeGroup)
{
    // The first script floods the output without end; the second closes its output and lives on,
    // so a closed pipe must not be mistaken for the end of the process.
    for (auto script : {"yes", "exec >&- 2>&-; sleep 600"})
        EXPECT_EQ(RunAndCapture(Shell(script), {.Timeout = 50ms}).End, TProcessEnd::peTimedOut) << script;

    std::string printed;
    // Cancelling waits for the line end, because until then the grandchild's id may be incomplete.
    const auto result = RunAndCapture(Family, {.Cancelled = [&] { return printed.ends_with('\n'); },
                                               .OnOutput = [&](std::string_view piece) { printed += piece; }});
    EXPECT_EQ(result.End, TProcessEnd::peCancelled);
    EXPECT_TRUE(Dies(printed));
}

TEST(Process, TalksThroughPipesAndOutlivesTheThreadThatStartedIt)
{
    std::optional<TChildProcess> child;
    // On Linux a parent-death signal fires when the starting thread ends, not the whole process.
    // The child must still answer after this thread has been joined.
    std::thread([&] { child.emplace(TProcessOptions{.Program = "cat", .PipeInput = true}); }).join();
    // A read that runs out of time gives a value with empty output; after the end, further below,
    // it gives no value at all.
    EXPECT_EQ(child->Read(1ms).value().Output, "");
    ASSERT_TRUE(child->Write("ping"));
    EXPECT_EQ(child->Read(60s).value().Output, "ping");

    child->Interrupt();
    EXPECT_EQ(child->Wait(60s), 128 + SIGINT);
    EXPECT_FALSE(child->Read(60s));
    // Writing to a process that has ended reports failure and must not end the test program by a
    // broken-pipe signal.
    EXPECT_FALSE(child->Write("nobody reads this"));
}

TEST(Process, NoneOutlivesAKilledParent)
{
    const TTempFolder folder;
    // Runs in a separate process, so the id comes back through a file. SIGKILL leaves no chance
    // for destructors, so the family's end cannot depend on them.
    const auto startAndDie = [&] {
        TChildProcess child(Family);
        folder.Write("id", child.Read(60s).value().Output);
        raise(SIGKILL);
    };
    EXPECT_EXIT(startAndDie(), testing::KilledBySignal(SIGKILL), "");
    EXPECT_TRUE(Dies(ReadFileBytes(folder / "id")));
}

TEST(Process, NamesItsProgramAlsoWhenARebuildHasReplacedIt)
{
    const Testing::TScratchFolder folder;
    // Linux adds " (deleted)" to the link of a running program whose file was removed. The second
    // name really ends that way, so cutting the ending off blindly would give a wrong path.
    for (const auto* name : {"napper", "napper (deleted)"}) {
        const auto program = folder.Path(name);
        std::filesystem::copy_file(FindTool("sleep").value(), program);
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        TChildProcess child({.Program = program, .Arguments = {"600"}});
        EXPECT_EQ(ProcessImagePath(child.Id()), program);
        std::filesystem::remove(program);
        std::filesystem::copy_file(FindTool("sleep").value(), program);
        EXPECT_EQ(ProcessImagePath(child.Id()), program) << "after the file was replaced";
        child.Kill();
    }
}

TEST(Process, AHandleSignalsOnlyTheProcessThatItWasMadeFor)
{
    TChildProcess parent(Family);
    const auto grandchild = Trim(parent.Read(60s).value().Output);
    // Made while the grandchild is alive, which ties the handle to that process and not to the
    // number.
    const TProcessHandle handle(std::stoi(grandchild));
    EXPECT_TRUE(handle.Signal(SIGTERM));
    EXPECT_TRUE(parent.Wait(60s)) << "the shell collects the grandchild and ends";
    EXPECT_FALSE(handle.Signal(SIGTERM)) << "its id is free now, and may belong to a stranger";
}

} // namespace
} // namespace Kelm
