// What a build-profile run adds to the builds it makes: four cells of the example (both platforms, Debug and
// Release) as one run, against the same four builds through the IDE's builder directly; and counting the compiler's
// messages in a full message view, against one pass of the same expression over the lines held in an array.
#include "bench/support/Bench.h"
#include "buildprofiles/build/Kelm.Anvilor.Messages.h"
#include "buildprofiles/build/Kelm.Anvilor.Plan.h"
#include "buildprofiles/build/Kelm.Anvilor.Runner.h"
#include "platform/ide/Compile.h"
#include "platform/ide/IdeServices.h"
#include "platform/ide/Messages.h"
#include "platform/ide/Module.h"
#include "platform/runtime/Regex.h"
#include "platform/ui/Application.h"
#include "platform/ui/testing/UiTest.h"
#include "tests/support/TestSupport.h"
#include "workbench/testing/TestWorkbench.h"

#include <fmt/format.h>

using namespace Kelm;
using namespace Kelm::Anvilor;
using namespace Kelm::Bench;
using namespace Kelm::Testing;

namespace {

constexpr int Runs = 5;
/// Counting takes milliseconds where a build takes a second, so it can afford the median of more turns.
constexpr int CountingRuns = 15;
constexpr int MessageLines = MaxMessageLines - 1;
const std::vector<TBuildCell> Cells = {
    {"Linux64", "Debug"}, {"Linux64", "Release"}, {"Win64", "Debug"}, {"Win64", "Release"}};

IOTAProject& Project()
{
    return *IdeService<IOTAModuleServices>()->GetMainProjectGroup()->GetProject(0);
}

void BuildDirectly()
{
    auto& project = Project();
    TBuildProject cell(&project);
    const auto configs = cell.Configurations();
    for (const auto& [platform, config] : Cells) {
        for (int index = 0; const auto node = configs->GetConfiguration(index); ++index)
            if (node->GetName() == config)
                configs->SetActiveConfiguration(*node);
        project.SetCurrentPlatform(platform);
        if (!project.GetProjectBuilder()->BuildProject(cmOTABuild, false, true))
            throw Exception("a direct build failed");
    }
    for (int index = 0; const auto node = configs->GetConfiguration(index); ++index)
        if (node->GetName() == "Debug")
            configs->SetActiveConfiguration(*node);
    project.SetCurrentPlatform("Linux64");
}

void BuildAsRun()
{
    const auto plan = TBuildPlanner().PlanProject(Project(), "All", TBuildMode::bmBuild);
    TBuildRun run;
    run.Start(*plan, true, nullptr);
    if (!PumpUntil([&] { return !run.Running(); }, std::chrono::minutes(5)))
        throw Exception("the run did not end");
    for (const auto& result : run.Results())
        if (result.Status != TStepStatus::ssSucceeded)
            throw Exception("a step failed: " + result.Message.English);
}

void MeasureBuilds()
{
    TProjectSettings settings;
    auto& profile = settings.AddProfile("All");
    for (const auto& cell : Cells)
        profile.SetCell(cell.Platform, cell.Config, true);
    TSettingsStore().SaveProject(Project(), settings);
    BuildDirectly(); // The first builds prepare the runtime units of each configuration.

    std::vector<double> direct, asRun;
    for (int run = 0; run < Runs; ++run) { // Taking turns, so that a busier machine slows both alike.
        direct.push_back(MedianMilliseconds(BuildDirectly, 1));
        asRun.push_back(MedianMilliseconds(BuildAsRun, 1));
    }
    const double perStep = (Median(asRun) - Median(direct)) / static_cast<double>(Cells.size());
    fmt::print("four Build steps: {:.0f} ms as a run, {:.0f} ms through BuildProject directly\n", Median(asRun),
               Median(direct));
    ReportLimit({"a run's cost per step", perStep}, 100, "ms");
}

void MeasureCounting()
{
    const auto messages = IdeService<IOTAMessageServices>();
    const auto build = messages->GetMessageGroup(0);
    messages->ClearMessageGroup(build);
    std::vector<std::string> lines;
    for (int index = 0; index < MessageLines; ++index) {
        const auto line = fmt::format("[dcc64 {}] Unit{}.pas({}): a message of the compiler",
                                      index % 3 == 0   ? "Error"
                                      : index % 3 == 1 ? "Warning"
                                                       : "Hint",
                                      index, index);
        messages->AddTitleMessage(line, build);
        lines.push_back(line);
    }
    Pump();
    if (const auto counts = TBuildMessageReader().ReadCounts(); !counts.Known || counts.Errors != MessageLines / 3 + 1)
        throw Exception(fmt::format("the view gave {} errors", counts.Errors));

    const TRegex tag(R"(\[dcc\w*\s+(Fataler Fehler|Fatal Error|Fehler|Error|Warnung|Warning|Hinweis|Hint)\])",
                     {.IgnoreCase = true});
    int matched = 0;
    // Taking turns, so that a machine that gets busier meanwhile slows both alike.
    const auto [onePass, reading] = MedianMillisecondsInTurns(
        [&] {
            for (const auto& line : lines)
                matched += tag.Match(line).has_value();
        },
        [] { (void)TBuildMessageReader().ReadCounts(); }, CountingRuns);
    fmt::print("{} lines: counted from the message view in {:.1f} ms, one pass over the array {:.1f} ms ({} matched)\n",
               MessageLines, reading, onePass, matched);
    ReportAtMost({"counting the message view", reading}, 4, {"one pass of the expression", onePass});
}

} // namespace

void Kelm::Bench::RunBenchmark()
{
    // Made here, it goes before the program's static objects do.
    const TApplication application({.Headless = true});
    const TExample example;
    TTestWorkbench workbench;
    workbench.Open(example.Group());
    MeasureBuilds();
    MeasureCounting();
}
