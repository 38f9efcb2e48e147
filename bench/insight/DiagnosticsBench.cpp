// How soon after typing pauses the diagnostics of a changed unit are fresh, against the compiler run that the check
// makes, run directly.
#include "bench/support/Bench.h"
#include "platform/os/Process.h"
#include "platform/runtime/TimeLimits.h"
#include "platform/ui/Application.h"
#include "workbench/insight/CodeInsight.h"
#include "workbench/testing/TestWorkbench.h"

#include <fmt/format.h>

using namespace Kelm;
using namespace Kelm::Bench;

namespace {

constexpr int Runs = 15;

bool HasError(Testing::TTestWorkbench& AIde, const std::string& AFile, const std::string& AName)
{
    for (const auto& error : AIde.Modules().Diagnostics().Get(AFile))
        if (error.Text.find(AName) != std::string::npos)
            return true;
    return false;
}

} // namespace

void Kelm::Bench::RunBenchmark()
{
    const TApplication application({.Headless = true});
    const Testing::TExample example;
    Testing::TTestWorkbench ide;
    ide.Open(example.Group());
    const auto file = example.Path("Invoice/InvoiceReport.pas");
    auto& editor = ide.OpenEditor(file);
    const auto original = editor.GetContent();

    // The compiler's own run takes turns with the checks, so that a machine that gets busier slows both alike.
    std::vector<double> fresh, direct;
    for (int run = 0; run <= Runs; ++run) {
        const auto name = fmt::format("Undefined{}", run);
        editor.SetContent(ReplaceAll(original, "Writeln(Format(", "Writeln(" + name + "("));
        const double waited = Milliseconds([&] {
            if (!Testing::PumpUntil([&] { return HasError(ide, file, name); }))
                throw Exception("No diagnostics arrived for " + name);
        });
        if (run == 0) // The first check compiles the used units into the private folder.
            continue;
        fresh.push_back(waited);
        const auto command = Workbench::PrepareSyntaxCheck(ide.Feature<Workbench::TCodeInsight>().CheckOf(file));
        direct.push_back(Milliseconds([&] { (void)RunAndCapture(command); }));
    }

    const double pause = static_cast<double>(TimeLimits::Insight::TypingPause.Value().count());
    ReportLimit({fmt::format("fresh diagnostics after an edit; the pause is {:.0f} ms, the compiler's run {:.0f} ms",
                             pause, Median(direct)),
                 Median(fresh)},
                pause + 1.5 * Median(direct), "ms");
}
