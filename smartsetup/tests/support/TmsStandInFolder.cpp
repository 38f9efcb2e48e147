#include "smartsetup/tests/support/TmsStandInFolder.h"

#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Process.h"
#include "platform/runtime/Text.h"

#include <filesystem>

namespace Kelm::SmartSetup::Testing {

std::string TmsStandInProgram()
{
    return KELM_TMS_STANDIN;
}

TTmsStandInFolder::TTmsStandInFolder(std::string_view AProgramName) : FProgramName(AProgramName)
{
    CopyFile(TmsStandInProgram(), ProgramPath());
    // The four parts must exist from the start, even empty: Edit looks a part up and uses the
    // result unchecked. No faults file is written here, so AddFault has to cope with its absence.
    FScratch.Write("standin-state.json", TJson::Object({{"remote", TJson::Object()},
                                                        {"installed", TJson::Object()},
                                                        {"servers", TJson::Object()},
                                                        {"credentials", TJson::Object()}})
                                             .Format(2));
}

TJson TTmsStandInFolder::State() const
{
    return TJson::Parse(FScratch.Read("standin-state.json"));
}

// Reads the state from disk on each call instead of keeping a copy, so whatever else was written
// to the file since the last edit survives. APart must be one of the four names that the
// constructor seeds.
void TTmsStandInFolder::Edit(std::string_view APart, std::string_view AName, TJson AValue)
{
    auto state = State();
    state.Find(APart)->Set(AName, std::move(AValue));
    FScratch.Write("standin-state.json", state.Format(2));
}

void TTmsStandInFolder::AddRemote(std::string_view AId, TJson AFields)
{
    auto product = TJson::Object({{"version", "1.0.0"},
                                  {"version_type", "release"},
                                  {"name", std::string(AId)},
                                  {"license_status", "registered"},
                                  {"vendor_id", "tms"},
                                  {"server", "tms"},
                                  {"description", "A product"},
                                  {"url", "https://example.com/" + std::string(AId)}});
    // The given fields go in after the defaults, so they win: {"version": "2.0.0"} changes the
    // version and leaves "license_status" at "registered". Names without a default are added.
    for (const auto& member : AFields.Members())
        product.Set(member.Name, member.Value);
    Edit("remote", AId, std::move(product));
}

void TTmsStandInFolder::AddInstalled(std::string_view AId, TJson AFields)
{
    auto product = TJson::Object({{"version", "1.0.0"},
                                  {"version_type", "release"},
                                  {"name", std::string(AId)},
                                  {"server", "tms"},
                                  {"pinned", false},
                                  {"ides", TJson::Object()}});
    for (const auto& member : AFields.Members())
        product.Set(member.Name, member.Value);
    Edit("installed", AId, std::move(product));
}

void TTmsStandInFolder::AddServer(std::string_view AName, std::string_view AType, std::string_view AUrl, bool AEnabled)
{
    Edit("servers", AName, TJson::Object({{"type", AType}, {"url", AUrl}, {"enabled", AEnabled}}));
}

void TTmsStandInFolder::SetCredentials(std::string_view AServer, std::string_view AEmail, std::string_view ACode)
{
    Edit("credentials", AServer, TJson::Object({{"email", AEmail}, {"code", ACode}}));
}

// Replaces the whole list, including any counts in the file that have already run down.
void TTmsStandInFolder::SetFaults(const TJson& AFaults)
{
    FFaults = AFaults;
    FScratch.Write("standin-faults.json", FFaults.Format(2));
}

void TTmsStandInFolder::AddFault(TJson AFault)
{
    // The stand-in counts down the faults that it may use only so often.
    FFaults = TJson::Parse(TryReadFileBytes(Path("standin-faults.json")).value_or("[]"));
    // Appends to the list just read from disk, not to the one last set here; otherwise the write
    // below would give used-up faults their old counts back.
    FFaults.Append(std::move(AFault));
    FScratch.Write("standin-faults.json", FFaults.Format(2));
}

std::vector<TRecordedRun> TTmsStandInFolder::Runs() const
{
    std::vector<TRecordedRun> runs;
    // Before the first recorded run there is no file; that reads as empty text instead of failing.
    const auto text = TryReadFileBytes(Path("standin-runs.jsonl")).value_or("");
    for (const auto& line : SplitLines(text)) {
        const auto run = TJson::Parse(line);
        // The initialisers follow the field order of TRecordedRun; Args starts empty and is filled
        // from "args" below.
        TRecordedRun recorded{{}, run["cwd"].AsString(), run["stdin"].AsString(), run["input"].AsString()};
        for (const auto& arg : run["args"].Items())
            recorded.Args.push_back(arg.AsString());
        runs.push_back(std::move(recorded));
    }
    return runs;
}

int TTmsStandInFolder::RunningCopies() const
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::error_code error;
        const auto target = std::filesystem::read_symlink(entry.path() / "exe", error);
        // The order of the tests matters. Entries without a readable "exe" link, such as plain
        // files or processes that have just ended, drop out first, and the path test then drops
        // names like "self", on which std::stoi would throw.
        count += !error && target == ProgramPath() && IsProcessAlive(std::stoi(entry.path().filename()));
    }
    return count;
}

std::vector<std::string> TTmsStandInFolder::RunLines() const
{
    std::vector<std::string> lines;
    for (const auto& run : Runs())
        lines.push_back(Join(run.Args, " "));
    return lines;
}

} // namespace Kelm::SmartSetup::Testing
