// The tms runner against the OS layer's own capture of the same child, the catalog against parsing its two answers,
// and a search keystroke in the products window with 20,000 products against one with 2,000.
#include "bench/support/Bench.h"
#include "platform/os/Process.h"
#include "platform/runtime/Json.h"
#include "platform/ui/Application.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Form.h"
#include "smartsetup/engine/Kelm.SmartSetup.Cli.h"
#include "smartsetup/engine/Kelm.SmartSetup.Model.h"
#include "smartsetup/tests/support/TmsStandInFolder.h"
#include "smartsetup/window/Kelm.SmartSetup.UIHost.h"
#include "smartsetup/window/form.SmartSetupProducts.h"

#include <fmt/core.h>

#include <algorithm>
#include <iterator>
#include <vector>

using namespace Kelm;
using namespace Kelm::SmartSetup;

namespace {

constexpr int Runs = 5;
/// A run of tms over 64 MB takes a fifth of a second, which a busy machine stretches now and then by half.
constexpr int TmsRuns = 9;
/// A keystroke takes milliseconds, so each list can afford the median of more of them than the runs of tms.
constexpr int SearchKeystrokes = 20;
constexpr long long OutputBytes = 64LL * 1024 * 1024;

void RunnerAgainstCapture(const char* AMode, const char* ALabel)
{
    SmartSetup::Testing::TTmsStandInFolder folder;
    folder.AddFault(TJson::Object({{"command", "doctor"}, {"print", AMode}, {"bytes", OutputBytes}}));
    const auto cli = NewTmsCli(folder.Path());
    size_t lines = 0;
    // Taking turns, so that a machine that gets busier meanwhile slows both alike.
    const auto [ours, capture] = Bench::MedianMillisecondsInTurns(
        [&] {
            const auto result = cli->Run({"doctor"}, {}, [&](const std::string&) { ++lines; });
            if (result.Output.size() != OutputBytes)
                throw Exception("the run lost output");
        },
        [&] {
            const auto result = RunAndCapture(
                {.Program = folder.ProgramPath(), .Arguments = {"doctor"}, .WorkingFolder = folder.Path()});
            if (result.Output.size() != OutputBytes)
                throw Exception("the capture lost output");
        },
        TmsRuns);
    Bench::ReportAtMost({ALabel, ours}, 1.5, {"RunAndCapture of the same child", capture});
}

std::pair<std::string, std::string> Answers(int ACount)
{
    auto installed = TJson::Object();
    auto remote = TJson::Object();
    for (int i = 0; i < ACount; ++i) {
        const auto id = fmt::format("tms.group{}.product{:05}", i % 40, i);
        remote.Add(id, TJson::Object({{"version", "2.10.1"},
                                      {"version_type", "stable"},
                                      {"name", fmt::format("Product {}", i)},
                                      {"license_status", "registered"},
                                      {"vendor_id", "tms"},
                                      {"server", i % 3 ? "tms" : "community"},
                                      {"description", "A component library with a description of some length."},
                                      {"url", "https://example.com/" + id}}));
        if (i % 2 == 0) {
            auto platform = TJson::Object({{"built", true}, {"registered", true}, {"registered_items", "2 packages"}});
            installed.Add(
                id,
                TJson::Object(
                    {{"version", "2.9"},
                     {"version_type", "stable"},
                     {"name", fmt::format("Product {}", i)},
                     {"server", "tms"},
                     {"pinned", i % 10 == 0},
                     {"ides",
                      TJson::Object({{"delphi12",
                                      TJson::Object({{"platforms", TJson::Object({{"win32intel", platform},
                                                                                  {"win64intel", platform}})}})}})}}));
        }
    }
    return {installed.Format(2), remote.Format(2)};
}

void CatalogAgainstParsing()
{
    const auto [installed, remote] = Answers(20000);
    // Taking turns, so that a machine that gets busier meanwhile slows both alike.
    const auto [ours, parse] =
        Bench::MedianMillisecondsInTurns([&] { NewSmartSetupCatalog()->LoadFromJson(installed, remote); },
                                         [&] {
                                             TJson::Parse(installed);
                                             TJson::Parse(remote);
                                         },
                                         Runs);
    Bench::ReportAtMost({"a catalog of 20,000 products", ours}, 3, {"parsing both answers", parse});
}

std::vector<double> Keystrokes(int ACount)
{
    const auto loader = NewSmartSetupUILoader();
    loader->Open("en");
    const auto [installed, remote] = Answers(ACount);
    loader->ShowCatalog(installed, remote, "now");
    auto& search = *dynamic_cast<TEdit*>(ProductsWindow()->FindComponent("edtSearch"));
    std::vector<double> samples;
    for (int key = 1; key <= SearchKeystrokes; ++key)
        samples.push_back(Bench::Milliseconds([&] {
            search.SetText(key % 2 ? "product1" : "product");
            Application().ProcessMessages();
        }));
    loader->CloseWindow();
    return samples;
}

} // namespace

void Kelm::Bench::RunBenchmark()
{
    RunnerAgainstCapture("big", "Run with a line callback over 64 MB of lines");
    RunnerAgainstCapture("big-one-line", "Run with a line callback over 64 MB in one line");
    CatalogAgainstParsing();
    TApplication application({.Headless = true});
    // The short catalog before and after the long one, so that a machine that gets busier meanwhile slows both alike.
    auto small = Keystrokes(2000);
    const auto large = Keystrokes(20000);
    std::ranges::copy(Keystrokes(2000), std::back_inserter(small));
    Bench::ReportAtMost({"a search keystroke with 20,000 products", Bench::Median(large)}, 15,
                        {"one with 2,000", Bench::Median(small)});
}
