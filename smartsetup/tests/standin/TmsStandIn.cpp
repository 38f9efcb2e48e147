// A stand-in for tms, the command-line program of TMS SmartSetup, which does not run here. The tests copy it into a
// folder of their own as "tms.exe" and drive the plug-in against it.
//
// It accepts exactly the command lines that the plug-in builds and answers everything else with a usage line and
// exit code 2, so that a wrong command line fails a test. Beside itself it keeps
//   standin-state.json   products (remote and installed), servers and credentials, which the test writes first;
//   standin-runs.jsonl   one line for each run: arguments, working folder and what standard input was;
//   standin-faults.json  an array of faults, each for the runs whose first argument is its "command".
// It links nothing of the plug-in.
#include "platform/os/Directory.h"
#include "platform/os/Environment.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace Kelm::StandIn {
namespace {

using namespace std::chrono_literals;
using TArgs = std::vector<std::string>;

// Differs from the 1 that Run returns for an EFailure and the 3 that main returns for a
// std::exception, so outside of faults the exit code tells a misbuilt command line from a refused
// command.
constexpr int UsageExit = 2;
constexpr char Usage[] = "usage: tms <command> [arguments] - this command line is not one that tms accepts";

// Does not derive from std::exception, so the handler in main would not catch it; it has to be
// thrown within the try block of Run.
struct EFailure
{
    std::string Message;
};

// The folder comes from the running executable and not from the working folder, so each copy finds
// its own state wherever it is started. readlink adds no terminating zero, hence the explicit
// length; if it fails, the path is empty.
std::string OwnFolder()
{
    char path[4096];
    const auto length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    return ExtractFileDir(std::string(path, length > 0 ? static_cast<size_t>(length) : 0));
}

// Flushes each time because stdout is fully buffered on a pipe: without it, text printed before a
// hang would stay in the process, and the pieces of a split output would arrive as one.
void Print(std::string_view AText)
{
    std::fwrite(AText.data(), 1, AText.size(), stdout);
    std::fflush(stdout);
}

void PrintError(std::string_view AText)
{
    std::fwrite(AText.data(), 1, AText.size(), stderr);
    std::fflush(stderr);
}

// With AIgnoreTerm, SIGTERM has no effect and the caller needs another signal, such as SIGKILL, to
// end the process. pause returns once a handled signal has arrived, hence the loop.
[[noreturn]] void HangForever(bool AIgnoreTerm)
{
    if (AIgnoreTerm)
        std::signal(SIGTERM, SIG_IGN);
    for (;;)
        pause();
}

/// A process that inherits the output pipe and keeps it open long after its parent is gone.
void StartPipeHolder()
{
    // The child sleeps 600 times one second, about ten minutes, while the parent goes on at once.
    // If fork fails, the run continues without a holder.
    if (fork() == 0) {
        for (int i = 0; i < 600; ++i)
            std::this_thread::sleep_for(1s);
        // _exit, unlike exit, does not flush the stdio buffers copied from the parent, so no
        // output can appear twice.
        _exit(0);
    }
}

// The null device is recognised by its device number and not by a name, so it does not matter how
// the caller opened it. A pipe or a regular file counts as "other".
std::string DescribeInput()
{
    struct stat input
    {};
    struct stat null
    {};
    if (fstat(STDIN_FILENO, &input) != 0)
        return "closed";
    if (stat("/dev/null", &null) == 0 && S_ISCHR(input.st_mode) && input.st_rdev == null.st_rdev)
        return "null";
    return isatty(STDIN_FILENO) ? "terminal" : "other";
}

// Blocks until the writing side closes its end. A read error ends the text just as the end of
// input does, and what came before it is returned.
std::string ReadAllInput()
{
    std::string text;
    char buffer[4096];
    for (;;) {
        const auto count = read(STDIN_FILENO, buffer, sizeof(buffer));
        if (count <= 0)
            return text;
        text.append(buffer, static_cast<size_t>(count));
    }
}

// One object serves one run: the constructor loads the state, Run carries out a single command or
// fault on it, and the state goes back to disk only after success.
class TStandIn
{
public:
    explicit TStandIn(TArgs AArgs) : FArgs(std::move(AArgs)), FFolder(OwnFolder())
    {
        if (const auto text = TryReadFileBytes(StatePath()))
            FState = TJson::Parse(*text);
        // Installed, Server, ServerAdd, ServerRemove and Credentials dereference the result of
        // Find unchecked, so these parts must exist as objects before any command runs. A missing
        // state file therefore acts as one with nothing in it.
        for (const auto* part : {"remote", "installed", "servers", "credentials"})
            if (!FState[part].IsObject())
                FState.Set(part, TJson::Object());
    }

    // A fault replaces the command entirely: Dispatch is not reached and the state file stays as
    // it is. Without one, the run is recorded before it is dispatched, so refused command lines
    // are logged too.
    int Run()
    {
        if (const auto fault = TakeFault())
            return RunFault(*fault);
        Record("");
        try {
            const int code = Dispatch();
            // A usage error or an EFailure leaves the state file unchanged, even if some ids were
            // handled before it. Files in the product folders are written as the command goes and
            // are not rolled back.
            if (code == 0)
                SaveState();
            return code;
        } catch (const EFailure& failure) {
            // Refusals go to standard output, whereas UsageError writes to standard error.
            Print("error: " + failure.Message + "\n");
            return 1;
        }
    }

private:
    std::string StatePath() const { return CombinePath(FFolder, "standin-state.json"); }
    std::string ProductDir(const std::string& AId) const { return CombinePath(FFolder, "Products", AId); }

    void Record(const std::string& AInput) const
    {
        // Must be built before the log is opened. If standard input is closed, fopen would be
        // given the free descriptor 0, and DescribeInput would then find the log file there
        // instead of reporting "closed".
        auto run = TJson::Object(
            {{"args", TJson::ArrayOf(FArgs)}, {"cwd", CurrentFolder()}, {"stdin", DescribeInput()}, {"input", AInput}});
        // Append mode keeps the lines of earlier runs. If the log cannot be opened, the run goes
        // on unrecorded.
        auto* file = std::fopen(CombinePath(FFolder, "standin-runs.jsonl").c_str(), "a");
        if (!file)
            return;
        const auto line = run.ToString() + "\n";
        std::fwrite(line.data(), 1, line.size(), file);
        std::fclose(file);
    }

    void SaveState() const { ReplaceFileBytes(StatePath(), FState.Format(2)); }

    // ---- faults

    /// The first fault for this command; one with "times" is used up after that many runs.
    std::optional<TJson> TakeFault() const
    {
        const auto path = CombinePath(FFolder, "standin-faults.json");
        const auto text = TryReadFileBytes(path);
        // Without arguments there is no command to match, and front() must not be called on an
        // empty vector.
        if (!text || FArgs.empty())
            return std::nullopt;
        auto faults = TJson::Parse(*text);
        // Faults are tried in file order, and a used-up one is passed over so that a later one for
        // the same command can take its place. With "times" 1 on the first "list" fault and none
        // on the second, run one takes the first and each later run the second.
        for (auto& fault : faults.EditItems()) {
            if (fault["command"].AsString() != FArgs.front())
                continue;
            if (const auto* times = fault.Find("times")) {
                const int left = times->AsInt();
                if (left <= 0)
                    continue;
                // The lower count is saved before the fault is acted out, since a fault that hangs
                // may be killed and would never get to save it.
                fault.Set("times", left - 1);
                ReplaceFileBytes(path, faults.Format(2));
            }
            return fault;
        }
        return std::nullopt;
    }

    // The order is fixed: record, start the pipe holder, print the text of the mode, print
    // "output", then hang or exit. Everything printed is already flushed when the hang begins, so
    // a reader gets it before any timeout.
    int RunFault(const TJson& AFault) const
    {
        const auto mode = AFault["print"].AsString();
        // For "read-stdin" the log line appears only after the caller has closed standard input.
        // In the other modes the input is left unread and logged as empty.
        Record(mode == "read-stdin" ? ReadAllInput() : "");
        if (AFault["grandchild"].AsBool())
            StartPipeHolder();
        // The default is 64 MiB, 67,108,864 bytes; only "big" and "big-one-line" use the size.
        PrintFaultOutput(mode, static_cast<size_t>(AFault["bytes"].AsInt64(64 * 1024 * 1024)));
        if (mode == "numbered")
            PrintNumbered(static_cast<size_t>(AFault["lines"].AsInt64(0)),
                          static_cast<size_t>(AFault["width"].AsInt64(0)));
        Print(AFault["output"].AsString());
        if (AFault["hang"].AsBool())
            HangForever(AFault["ignoreTerm"].AsBool());
        return AFault["exit"].AsInt(0);
    }

    // A mode not listed here prints nothing, which is what happens for "read-stdin" and
    // "numbered", handled by RunFault itself.
    void PrintFaultOutput(const std::string& AMode, size_t ABytes) const
    {
        // Three different ways to fail a reader: text that does not parse, a document cut off
        // inside a string, and valid JSON that is an array where the list commands answer with an
        // object.
        if (AMode == "bad-json")
            Print("{this is not JSON\n");
        else if (AMode == "truncated-json")
            Print("{\"tms.biz.aurelius\": {\"version\": \"5.1\", \"name\": \"Aur");
        else if (AMode == "wrong-shape")
            Print("[\"tms.biz.aurelius\", \"tms.vcl.crypto\"]\n");
        else if (AMode == "ff-fe")
            Print("before \xFF\xFE after\n");
        else if (AMode == "a-crlf-b")
            Print("a\r\nb");
        else if (AMode == "split-utf8") {
            // C3 A9 is the UTF-8 form of one letter, é. The flush in Print and the pause make it
            // likely that a reader gets the two bytes in separate reads and has to join them
            // before decoding.
            Print("caf\xC3");
            std::this_thread::sleep_for(100ms);
            Print("\xA9 au lait\n");
        } else if (AMode == "stderr-between") {
            // Standard output and standard error may be separate pipes with no order between them;
            // the pauses spread the three writes out in time.
            Print("out one\n");
            std::this_thread::sleep_for(50ms);
            PrintError("err two\n");
            std::this_thread::sleep_for(50ms);
            Print("out three\n");
        } else if (AMode == "echo-code") {
            // Repeats what follows the six characters of "-code:", so "-code:abc" gives "checking
            // code abc with the server" and the credential turns up in the output.
            for (const auto& arg : FArgs)
                if (arg.starts_with("-code:"))
                    Print("checking code " + arg.substr(6) + " with the server\n");
        } else if (AMode == "big")
            PrintBig(ABytes, true);
        else if (AMode == "big-one-line")
            PrintBig(ABytes, false);
    }

    /// "line 1", "line 2" and so on, so that a reader can tell which lines it lacks; filled up with "x" to AWidth
    /// bytes.
    static void PrintNumbered(size_t ALines, size_t AWidth)
    {
        for (size_t i = 1; i <= ALines; ++i) {
            auto line = "line " + std::to_string(i);
            if (line.size() < AWidth)
                line.append(AWidth - line.size(), 'x');
            line += '\n';
            std::fwrite(line.data(), 1, line.size(), stdout);
        }
        std::fflush(stdout);
    }

    // Writes exactly ABytes bytes by repeating one 64 KiB block, so a large output needs little
    // memory.
    static void PrintBig(size_t ABytes, bool ALines)
    {
        std::string block(64 * 1024, 'x');
        // Each line is 79 "x" and a newline. As 65,536 is 819 times 80 plus 16, a block ends in 16
        // bytes without a newline, and the line that runs into the next block has 95 "x".
        if (ALines)
            for (size_t i = 79; i < block.size(); i += 80)
                block[i] = '\n';
        // The last write is cut to what remains: 100,000 bytes are one block of 65,536 and then
        // 34,464.
        for (size_t written = 0; written < ABytes; written += block.size())
            std::fwrite(block.data(), 1, std::min(block.size(), ABytes - written), stdout);
        std::fflush(stdout);
    }

    // ---- command lines

    int Dispatch()
    {
        const auto& args = FArgs;
        // Order and number of arguments must both match, so "list -detailed -json" is refused. The
        // size is compared first, which keeps std::equal from reading past the end of args.
        const auto is = [&](std::initializer_list<const char*> AExact) {
            return args.size() == AExact.size() && std::equal(AExact.begin(), AExact.end(), args.begin());
        };
        const auto command = args.empty() ? std::string() : args.front();
        // With no arguments the offset is 0, because begin() + 1 would lie beyond the end; the
        // command is then empty and falls through to UsageError.
        const std::span rest(args.begin() + (args.empty() ? 0 : 1), args.end());

        if (is({"info"}))
            return Info();
        if (is({"list", "-json", "-detailed"}))
            return Answer(FState["installed"]);
        if (is({"list-remote", "-json"}))
            return Answer(FState["remote"]);
        if (is({"server-list", "-json"}))
            return Answer(FState["servers"]);
        if (is({"self-update"}))
            return Say("tms is up to date.\n");
        if (is({"doctor"}))
            return Say("Checking the installation...\nNo problems found.\n");
        // No ids is valid here and means every installed product, while "install" needs at least
        // one.
        if (command == "update" && AreIds(rest, 0))
            return Update({rest.begin(), rest.end()});
        if (command == "install" && AreIds(rest, 1))
            return Install({rest.begin(), rest.end()}, {});
        // Handed over unchecked, because the trailing "-full" would not pass AreIds; Build takes
        // it off and checks the ids itself.
        if (command == "build")
            return Build(rest);
        if (command == "uninstall" && rest.size() == 1 && AreIds(rest, 1))
            return Uninstall(rest[0]);
        if (command == "sbom-generate")
            return SbomGenerate(rest);
        if ((command == "pin" || command == "unpin") && AreIds(rest, 1))
            return Pin({rest.begin(), rest.end()}, command == "pin");
        if (command == "snapshot" && rest.size() == 1 && !rest[0].empty())
            return Snapshot(rest[0]);
        if (command == "restore")
            return Restore(rest);
        if (command == "server-add" && rest.size() == 4 && IsBool(rest[3]))
            return ServerAdd(rest[0], rest[1], rest[2], rest[3] == "true");
        if (command == "server-enable" && rest.size() == 2 && IsBool(rest[1]))
            return ServerEnable(rest[0], rest[1] == "true");
        if (command == "server-remove" && rest.size() == 1)
            return ServerRemove(rest[0]);
        if (command == "credentials")
            return Credentials(rest);
        return UsageError();
    }

    static int UsageError()
    {
        PrintError(std::string(Usage) + "\n");
        return UsageExit;
    }

    // Case matters: "True" or "1" is a usage error. Dispatch relies on this check when it takes
    // anything other than "true" as false.
    static bool IsBool(const std::string& AText) { return AText == "true" || AText == "false"; }

    /// Product ids: at least AMinimum, none empty, none that looks like an option.
    static bool AreIds(std::span<const std::string> AIds, size_t AMinimum)
    {
        // This checks only the form, so an unknown id passes and fails later with exit code 1
        // instead of 2.
        return AIds.size() >= AMinimum &&
               std::none_of(AIds.begin(), AIds.end(), [](const auto& id) { return id.empty() || id[0] == '-'; });
    }

    static int Say(std::string_view AText)
    {
        Print(AText);
        return 0;
    }

    static int Answer(const TJson& AValue)
    {
        Print(AValue.Format(2) + "\n");
        return 0;
    }

    // These lines end in CR LF, while the other commands end theirs in LF, so a reader has to cope
    // with both.
    int Info() const
    {
        Print("tms stand-in 3.2.1\r\n");
        Print("Folder: " + FFolder + "\r\n");
        Print(Kelm::Format("Products installed: %d\r\n", static_cast<int>(FState["installed"].Count())));
        return 0;
    }

    // Refers into FState, so changes made through it are what SaveState writes.
    TJson& Installed() { return *FState.Find("installed"); }
    const TJson& Remote() const { return FState["remote"]; }

    const TJson& RemoteProduct(const std::string& AId) const
    {
        if (!Remote().Has(AId))
            throw EFailure{"the product " + AId + " is on no server"};
        return Remote()[AId];
    }

    void RequireInstalled(const std::string& AId) const
    {
        if (!FState["installed"].Has(AId))
            throw EFailure{"the product " + AId + " is not installed"};
    }

    // Returns copies of the names, so a caller may change the installed products while it goes
    // through the list.
    std::vector<std::string> InstalledIds() const
    {
        std::vector<std::string> ids;
        for (const auto& member : FState["installed"].Members())
            ids.push_back(member.Name);
        return ids;
    }

    void WriteProductFiles(const std::string& AId, const TJson& ARemote) const
    {
        const auto dir = ProductDir(AId);
        ForceDirectories(dir);
        // The five placeholders take id, name, url, id and id, in that order; a new placeholder
        // needs its argument at the same position.
        const auto yaml = Kelm::Format("application:\n"
                                       "  id: %s\n"
                                       "  name: \"%s\"\n"
                                       "  docs: %s\n"
                                       "  version file: version.txt\n"
                                       "help:\n"
                                       "  file: Doc/%s.chm\n"
                                       "supported frameworks:\n"
                                       "  vcl:\n"
                                       "    ide since: delphi10\n"
                                       "    platforms:\n"
                                       "      - win32intel\n"
                                       "      - win64intel\n"
                                       "packages:\n"
                                       "  - %s.Core:\n",
                                       AId, ARemote["name"].AsString(), ARemote["url"].AsString(), AId, AId);
        ReplaceFileBytes(CombinePath(dir, "tmsbuild.yaml"), yaml);
        ForceDirectories(CombinePath(dir, "Doc"));
        // Just the four bytes that a CHM file starts with, not a help file that can be opened.
        ReplaceFileBytes(CombinePath(dir, "Doc", AId + ".chm"), "ITSF");
    }

    /// AVersions: the version to install for an id, where it is not the newest.
    int Install(const std::vector<std::string>& AIds, const std::map<std::string, std::string>& AVersions)
    {
        // An id in AVersions gets that version without a check against the remote entry.
        // Installing again replaces the whole entry, so a pinned product comes out unpinned.
        for (const auto& id : AIds) {
            const auto& remote = RemoteProduct(id);
            const auto version = AVersions.contains(id) ? AVersions.at(id) : remote["version"].AsString();
            Print("Downloading " + id + " " + version + "\n");
            auto platform = TJson::Object({{"built", true}, {"registered", true}, {"registered_items", "1 package"}});
            auto ides = TJson::Object(
                {{"delphi12", TJson::Object({{"platforms", TJson::Object({{"win32intel", platform}})}})}});
            Installed().Set(id, TJson::Object({{"version", version},
                                               {"version_type", remote["version_type"]},
                                               {"name", remote["name"]},
                                               {"server", remote["server"]},
                                               {"pinned", false},
                                               {"ides", ides}}));
            WriteProductFiles(id, remote);
            Print("Installed " + id + "\n");
        }
        return 0;
    }

    int Update(std::vector<std::string> AIds)
    {
        if (AIds.empty())
            AIds = InstalledIds();
        for (const auto& id : AIds) {
            RequireInstalled(id);
            // RequireInstalled has to come first, since the result of Find is dereferenced
            // unchecked. The reference points into the state, so Set changes the stored product.
            auto& product = *Installed().Find(id);
            if (product["pinned"].AsBool()) {
                Print(id + " is pinned - left as it is\n");
                continue;
            }
            // Only the version changes; the other fields and the files on disk stay. Pinned
            // products never get here, so they need no remote entry.
            product.Set("version", RemoteProduct(id)["version"]);
            Print("Updated " + id + " to " + product["version"].AsString() + "\n");
        }
        return 0;
    }

    int Build(std::span<const std::string> AArgs)
    {
        // "-full" counts only as the last argument. "build -full" rebuilds every installed
        // product, while "build -full a" is a usage error because AreIds refuses the leading dash.
        const bool full = !AArgs.empty() && AArgs.back() == "-full";
        const auto ids = full ? AArgs.first(AArgs.size() - 1) : AArgs;
        if (!AreIds(ids, 0))
            return UsageError();
        auto targets = ids.empty() ? InstalledIds() : std::vector<std::string>(ids.begin(), ids.end());
        for (const auto& id : targets) {
            RequireInstalled(id);
            Print((full ? "Rebuilding " : "Building ") + id + "\n");
        }
        return 0;
    }

    int Uninstall(const std::string& AId)
    {
        RequireInstalled(AId);
        Installed().Remove(AId);
        DeleteTree(ProductDir(AId));
        Print("Uninstalled " + AId + "\n");
        return 0;
    }

    int SbomGenerate(std::span<const std::string> AArgs)
    {
        const bool force = !AArgs.empty() && AArgs.back() == "-force";
        const auto ids = force ? AArgs.first(AArgs.size() - 1) : AArgs;
        // "*" means all installed products only when it stands alone; next to other ids it is
        // looked up as a product id. Unlike Build, an empty list is refused.
        const bool all = ids.size() == 1 && ids[0] == "*";
        if (ids.empty() || (!all && !AreIds(ids, 1)))
            return UsageError();
        const auto targets = all ? InstalledIds() : std::vector<std::string>(ids.begin(), ids.end());
        for (const auto& id : targets) {
            RequireInstalled(id);
            const auto file = CombinePath(ProductDir(id), id + ".cdx.json");
            if (FileExists(file) && !force) {
                Print("Kept " + file + "\n");
                continue;
            }
            // A product may be listed in a state file that a test wrote without its folder ever
            // having been created.
            ForceDirectories(ProductDir(id));
            ReplaceFileBytes(file, R"({"bomFormat": "CycloneDX", "specVersion": "1.6"})");
            Print("Wrote " + file + "\n");
        }
        return 0;
    }

    // Pinning a pinned product again is accepted. If a later id is not installed, the earlier ones
    // have been reported as pinned, but nothing is saved.
    int Pin(const std::vector<std::string>& AIds, bool APin)
    {
        for (const auto& id : AIds) {
            RequireInstalled(id);
            Installed().Find(id)->Set("pinned", APin);
            Print((APin ? "Pinned " : "Unpinned ") + id + "\n");
        }
        return 0;
    }

    // Pins are not written, so a product restored from this file comes back unpinned. Restore
    // reads these lines, so the two must change together.
    int Snapshot(const std::string& AFile) const
    {
        std::string yaml = "# written by tms snapshot\nproducts:\n";
        for (const auto& member : FState["installed"].Members())
            yaml += Kelm::Format("  - %s:\n      version: \"%s\"\n      server: %s\n", member.Name,
                                 member.Value["version"].AsString(), member.Value["server"].AsString());
        ReplaceFileBytes(ExpandFileName(AFile), yaml);
        Print("Saved the state of " + std::to_string(FState["installed"].Count()) + " products to " + AFile + "\n");
        return 0;
    }

    int Restore(std::span<const std::string> AArgs)
    {
        // The size is tested first, which makes the indexing after it valid. "-latest" is accepted
        // only in third place, after one of the register options.
        const bool known = AArgs.size() >= 2 && AArgs.size() <= 3 && !AArgs[0].empty() &&
                           (AArgs[1] == "-auto-register" || AArgs[1] == "-skip-register") &&
                           (AArgs.size() == 2 || AArgs[2] == "-latest");
        if (!known)
            return UsageError();
        const bool latest = AArgs.size() == 3;
        const auto text = TryReadFileBytes(ExpandFileName(AArgs[0]));
        if (!text)
            throw EFailure{"cannot read " + AArgs[0]};
        // The file as Snapshot writes it: "  - id:" lines, each followed by its "version:" line.
        std::vector<std::string> ids;
        std::map<std::string, std::string> versions;
        for (const auto& line : SplitLines(*text)) {
            const auto trimmed = Trim(line);
            // For "- abc:", six characters long, substr(2, 3) leaves "abc". A version line belongs
            // to the id last seen: dropping the eight characters of "version:", the quotes and the
            // spaces turns version: "5.1" into 5.1. With "-latest" no versions are collected, so
            // Install takes the remote ones. "server:" lines are skipped.
            if (trimmed.starts_with("- ") && trimmed.ends_with(":"))
                ids.push_back(Trim(trimmed.substr(2, trimmed.size() - 3)));
            else if (trimmed.starts_with("version:") && !ids.empty() && !latest)
                versions[ids.back()] = Trim(ReplaceAll(trimmed.substr(8), "\"", ""));
        }
        Install(ids, versions);
        // The register option decides only this line; the stored products are the same either way.
        Print(AArgs[1] == "-auto-register" ? "Registered the packages\n" : "Registration skipped\n");
        return 0;
    }

    int ServerAdd(const std::string& AName, const std::string& AType, const std::string& AUrl, bool AEnabled)
    {
        auto& servers = *FState.Find("servers");
        // An existing name is refused and not overwritten, so its type, url and enabled flag
        // survive.
        if (servers.Has(AName))
            throw EFailure{"a server named " + AName + " exists already"};
        servers.Add(AName, TJson::Object({{"type", AType}, {"url", AUrl}, {"enabled", AEnabled}}));
        Print("Server " + AName + " added\n");
        return 0;
    }

    TJson& Server(const std::string& AName)
    {
        auto* server = FState.Find("servers")->Find(AName);
        if (!server)
            throw EFailure{"there is no server named " + AName};
        return *server;
    }

    int ServerEnable(const std::string& AName, bool AEnabled)
    {
        Server(AName).Set("enabled", AEnabled);
        Print("Server " + AName + (AEnabled ? " enabled\n" : " disabled\n"));
        return 0;
    }

    int ServerRemove(const std::string& AName)
    {
        // Called only for its check, so that removing an unknown server fails instead of reporting
        // success.
        Server(AName);
        FState.Find("servers")->Remove(AName);
        Print("Server " + AName + " removed\n");
        return 0;
    }

    // Takes two forms: "-print -json" with an optional server, or an optional server followed by
    // email, code and "-check" in that order. The whole line is parsed before the state is
    // touched.
    int Credentials(std::span<const std::string> AArgs)
    {
        const bool print = AArgs.size() >= 2 && AArgs[0] == "-print" && AArgs[1] == "-json";
        std::string server = "tms";
        std::optional<std::string> email;
        std::optional<std::string> code;
        bool check = false;
        for (size_t i = print ? 2 : 0; i < AArgs.size(); ++i) {
            const auto& arg = AArgs[i];
            // A server is accepted only as the first argument after the optional "-print -json".
            // The conditions below also enforce the order: "-code:x -email:y" is a usage error, as
            // is a repeated option. An empty "-email:" is allowed and stores an empty address, but
            // an empty "-code:" is not.
            if (arg.starts_with("-server:") && arg.size() > 8 && i == (print ? 2 : 0))
                server = arg.substr(8);
            else if (!print && arg.starts_with("-email:") && !email && !code && !check)
                email = arg.substr(7);
            else if (!print && arg.starts_with("-code:") && arg.size() > 6 && !code && !check)
                code = arg.substr(6);
            else if (!print && arg == "-check" && !check && i + 1 == AArgs.size())
                check = true;
            else
                return UsageError();
        }
        auto& all = *FState.Find("credentials");
        // A server without stored credentials gives empty strings and exit code 0, not a failure.
        if (print)
            return Answer(all.Has(server) ? all[server] : TJson::Object({{"email", ""}, {"code", ""}}));
        // "-check" or a server alone is not enough; there must be something to save.
        if (!email && !code)
            return UsageError();
        if (!all.Has(server))
            all.Add(server, TJson::Object({{"email", ""}, {"code", ""}}));
        auto& stored = *all.Find(server);
        // Only the values given are replaced, so saving a new code keeps the stored email.
        if (email)
            stored.Set("email", *email);
        if (code)
            stored.Set("code", *code);
        if (check)
            Print("The server accepted the credentials.\n");
        Print("Credentials saved for " + server + ".\n");
        return 0;
    }

    const TArgs FArgs;
    const std::string FFolder;
    // Starts as an object so that the constructor can add the four parts even when there is no
    // state file.
    TJson FState = TJson::Object();
};

} // namespace
} // namespace Kelm::StandIn

int main(int argc, char** argv)
{
    try {
        // The program name is left out, so the first element is the command. The braces build the
        // vector from a pair of iterators.
        return Kelm::StandIn::TStandIn({argv + 1, argv + argc}).Run();
    } catch (const std::exception& error) {
        // Reached by exceptions from the constructor and the fault path as well, which lie outside
        // the try block of Run.
        std::fprintf(stderr, "tms stand-in: %s\n", error.what());
        return 3;
    }
}
