// Eight readers of every kind beside a loop of build-profile runs, in a workbench of its own. Resident memory must show
// no growth from round to round, and once the load is gone it must come back near what the idle workbench held.
#include "bench/soak/ReaderSoak.h"
#include "bench/soak/Rounds.h"

#include "bench/support/Bench.h"
#include "platform/mcp/testing/McpClient.h"
#include "workbench/testing/ChildWorkbench.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <list>
#include <thread>

namespace Kelm::Bench {
namespace {

using namespace Testing;
using namespace std::chrono_literals;
using TSteadyClock = std::chrono::steady_clock;

constexpr int ReaderCount = 8;
constexpr int RoundCount = 6;
/// Memory that the heap keeps after the load and may use again, as against growth with the calls.
constexpr double AllowedIdleRiseMiB = 10;

const char FormUnit[] = "unit Soak;\r\n\r\ninterface\r\n\r\nuses\r\n  Vcl.Forms, Vcl.StdCtrls;\r\n\r\ntype\r\n"
                        "  TSoakForm = class(TForm)\r\n    btnGo: TButton;\r\n  end;\r\n\r\nimplementation\r\n\r\n"
                        "{$R *.dfm}\r\n\r\nend.\r\n";
const char FormFile[] = "object SoakForm: TSoakForm\r\n  Caption = 'Soak'\r\n  object btnGo: TButton\r\n"
                        "    Caption = 'Go'\r\n  end\r\nend\r\n";

struct TRead
{
    const char* Tool;
    TJson Arguments;
};

std::vector<TRead> Reads(const TExample& AExample, const std::string& AForm)
{
    const auto form = TJson::Object({{"file", AForm}});
    return {{"project_get_config", TJson::Object({{"project", "Invoice"}})},
            {"buildprofile_list", TJson::Object({{"project", "Invoice"}})},
            {"designer_list_components", form},
            {"designer_get_dfm_text", form},
            {"designer_get_component_properties", TJson(form).Set("componentName", "btnGo")},
            {"sbom_get_config", TJson::Object({{"project", "Invoice"}})},
            {"file_read", TJson::Object({{"filePath", AExample.Unit()}})},
            {"text_search", TJson::Object({{"pattern", "Tax"}})}};
}

/// Each reader goes through all kinds of read, starting at its own.
void Read(TMcpClient& AClient, const std::vector<TRead>& AReads, int AFirst, TSteadyClock::time_point AEnd,
          std::atomic<int64_t>& ACalls)
{
    for (auto next = static_cast<std::size_t>(AFirst); TSteadyClock::now() < AEnd; ++next) {
        const auto& read = AReads[next % AReads.size()];
        const auto reply = AClient.CallTool(read.Tool, read.Arguments);
        EXPECT_FALSE(reply.IsError) << read.Tool << ": " << reply.Text.substr(0, 300);
        ++ACalls;
    }
}

void RunProfiles(TMcpClient& AClient, TSteadyClock::time_point AEnd, std::atomic<int64_t>& ARuns)
{
    while (TSteadyClock::now() < AEnd) {
        const auto reply = AClient.CallTool(
            "buildprofile_run",
            TJson::Object({{"project", "Invoice"}, {"profile", "Soak"}, {"mode", "Build"}, {"waitSeconds", 120}}));
        EXPECT_FALSE(reply.IsError) << reply.Text.substr(0, 300);
        ++ARuns;
    }
}

/// The workbench settles after its start, or after the load: timers fire, caches fill.
double SettledResidentMiB(int AProcessId)
{
    std::this_thread::sleep_for(10s);
    return ResidentMiB(AProcessId);
}

} // namespace

void RunReaderSoak(std::chrono::milliseconds ADuration)
{
    const TExample example;
    const auto form = example.Write("Invoice/Soak.pas", FormUnit);
    example.Write("Invoice/Soak.dfm", FormFile);
    const TScratchFolder user;
    const TChildWorkbench workbench({.Arguments = {example.Group(), form}, .UserFolder = user.Path()});
    const auto pid = workbench.ProcessId();
    TMcpClient setup(workbench.Port());
    const auto profile =
        TJson::Object({{"cells", TJson::Array({TJson::Object({{"platform", "Linux64"}, {"config", "Debug"}})})}});
    ASSERT_FALSE(setup
                     .CallTool("buildprofile_set",
                               TJson::Object({{"project", "Invoice"}, {"profile", "Soak"}, {"data", profile}}))
                     .IsError);

    const double idleBefore = SettledResidentMiB(pid);
    fmt::print("Readers: idle before the load {:.1f} MiB\n", idleBefore);
    const auto reads = Reads(example, form);
    std::vector<double> rounds;
    std::atomic<int64_t> calls = 0, runs = 0;
    // The same sessions throughout, as agents keep theirs: what the server keeps of a session is no growth.
    std::list<TMcpClient> readers;
    for (int reader = 0; reader < ReaderCount; ++reader)
        readers.emplace_back(workbench.Port());
    TMcpClient builder(workbench.Port());
    for (int round = 1; round <= RoundCount; ++round) {
        const auto end = TSteadyClock::now() + ADuration / RoundCount;
        std::vector<std::future<void>> threads;
        int first = 0;
        for (auto& reader : readers)
            threads.push_back(
                std::async(std::launch::async, [&, first = first++] { Read(reader, reads, first, end, calls); }));
        threads.push_back(std::async(std::launch::async, [&] { RunProfiles(builder, end, runs); }));
        for (auto& thread : threads)
            thread.get();
        rounds.push_back(ResidentMiB(pid));
        fmt::print("Readers, round {}: resident {:.1f} MiB, {} reads, {} profile runs\n", round, rounds.back(),
                   calls.load(), runs.load());
        std::fflush(stdout);
    }
    const double idleAfter = SettledResidentMiB(pid);
    fmt::print("Readers: idle after the load {:.1f} MiB\n", idleAfter);
    // The first half fills caches and the heap's arenas; what follows must not grow.
    ReportLimit({"Readers beside build-profile runs: growth after the first half", rounds.back() - WarmRound(rounds)},
                AllowedGrowthMiB, "MiB");
    ReportLimit({"Readers beside build-profile runs: idle after less idle before", idleAfter - idleBefore},
                AllowedIdleRiseMiB, "MiB");
    EXPECT_LE(rounds.back() - WarmRound(rounds), AllowedGrowthMiB);
    EXPECT_LE(idleAfter - idleBefore, AllowedIdleRiseMiB);
}

} // namespace Kelm::Bench
