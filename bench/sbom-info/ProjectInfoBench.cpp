// The Project Info window over a build-data file of 50,000 units: from a switch of configuration to the window showing
// that build's units, against parsing the file alone.
#include "bench/support/Bench.h"
#include "host/tests/support/HostInstallation.h"
#include "platform/ide/IdeServices.h"
#include "platform/ide/Module.h"
#include "platform/ide/ProjectOptions.h"
#include "platform/ide/Services.h"
#include "platform/os/Files.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Labels.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Pages.h"
#include "platform/ui/Timer.h"
#include "platform/ui/testing/UiTest.h"
#include "sbom/engine/document/Tools.global.Files.h"
#include "tests/support/TestSupport.h"
#include "workbench/testing/Example.h"
#include "workbench/testing/MainMenu.h"
#include "workbench/testing/TestWorkbench.h"

#include <fmt/format.h>

using namespace Kelm;
using namespace Kelm::Bench;
using namespace Kelm::Testing;

namespace {

// Unit i belongs to package i % Packages, so 50,000 units over 200 packages give each package 250
// of them. Names pad the unit to five digits and the package to three, which fits both counts.
constexpr int Units = 50000;
constexpr int Packages = 200;
constexpr int Runs = 11;

/// As a build writes it: every unit with its file and package, the packages with their purls.
TJson BuildData(const std::string& AConfiguration)
{
    auto packages = TJson::Array();
    for (int i = 0; i < Packages; ++i)
        packages.Append(TJson::Object({{"basePath", fmt::format("/src/vendor/lib{:03}", i)},
                                       {"packageType", 8},
                                       {"sbomStatus", i % 3},
                                       {"packageName", fmt::format("Vendor.Lib{:03}", i)},
                                       {"version", fmt::format("1.{}.0", i % 9)},
                                       {"kind", "generic"},
                                       {"license", "MIT"},
                                       {"publisher", "Vendor"},
                                       {"purl", fmt::format("pkg:generic/Vendor.Lib{:03}@1.{}.0", i, i % 9)}}));
    auto modules = TJson::Array();
    // Unit 12345 falls to package 145 and becomes Vendor.Lib145.Unit12345 in /src/vendor/lib145.
    // Its packageName has to be spelled as in the packages above, since that text is what ties the
    // two arrays together. Every fiftieth unit, beginning with 0, is marked as not found, 1,000 in
    // all; the last one, 49999, is marked as found.
    for (int i = 0; i < Units; ++i)
        modules.Append(TJson::Object({{"moduleName", fmt::format("Vendor.Lib{:03}.Unit{:05}", i % Packages, i)},
                                      {"filePath", fmt::format("/src/vendor/lib{:03}/Unit{:05}.pas", i % Packages, i)},
                                      {"found", i % 50 != 0},
                                      {"packageName", fmt::format("Vendor.Lib{:03}", i % Packages)},
                                      {"packageType", 8}}));
    auto dlls = TJson::Array();
    for (int i = 0; i < 20; ++i)
        dlls.Append(TJson::Object({{"dllName", fmt::format("lib{}.so", i)}, {"category", 6}, {"delayed", false}}));
    // The configuration goes into projectName and nowhere else, so the files of two configurations
    // have the same units and weigh practically the same.
    return TJson::Object({{"version", 1},
                          {"timestamp", "2026-12-29T05:00:00Z"},
                          {"sbomEnabled", true},
                          {"outputFile", "/build/InvoiceTests"},
                          {"sbomFile", ""},
                          {"metadata", TJson::Object({{"projectName", AConfiguration}})},
                          {"packages", std::move(packages)},
                          {"modules", std::move(modules)},
                          {"dlls", std::move(dlls)}});
}

} // namespace

void Kelm::Bench::RunBenchmark()
{
    const TScratchFolder folder;
    UsePrivateUserFolders(folder);
    const TExample example;
    const THostInstallation host({"Kelm_SBOMPlugin"});
    TTestWorkbench ide({.Package = host.Package()});
    ide.Open(example.SecondProject());
    const auto project = IdeService<IOTAModuleServices>()->GetActiveProject();
    project->GetProjectOptions()->SetOptionValue("SBOM_Enabled", "True");
    project->GetProjectOptions()->SetOptionValue("SBOM_Configurations", "Debug;Release");
    project->SetCurrentPlatform("Linux64");
    // No build runs here: the files are put where the Linux64 builds of the two configurations
    // would have theirs, before the window is opened.
    for (const auto* configuration : {"Debug", "Release"})
        WriteBytes(example.Path(fmt::format("InvoiceTests/Linux64/{}/InvoiceTests.sbomdata", configuration)),
                   Sbom::FormatJson(BuildData(configuration)));
    // One file serves as the yardstick for both configurations, as they differ only in the project
    // name.
    const auto data = example.Path("InvoiceTests/Linux64/Release/InvoiceTests.sbomdata");
    fmt::print("build-data file of {} units, {:.1f} MB\n", Units, double(GetFileFacts(data)->Size) / 1e6);

    ClickMenuEntryNamed("ProjectInfo");
    if (!PumpUntil([&] { return FindNamedComponent(*Application().MainForm(), "frmEditorDPKFrame"); }))
        throw Exception("The Project Info window did not open");
    // These references are looked up once and used in every round, so the frame and its controls
    // have to outlive the switches.
    auto& frame = NamedComponent(*Application().MainForm(), "frmEditorDPKFrame");
    auto& header = Named<TLabel>(frame, "lblProjectName");
    auto& units = Named<TListView>(frame, "lvModules");
    auto& poll = Named<TTimer>(frame, "tmrIdeState");
    Named<TPageControl>(frame, "pgcMain").Choose(1);

    // Selects a build and calls the timer's handler directly, so that waiting for its interval is
    // no part of the measured time. Both builds have 50,000 units, so the count alone could not
    // tell a finished switch from a list left as it was; the header tells which build is shown,
    // and a filled cell in the last row that the list has content to its end.
    const auto show = [&](const std::string& AConfiguration) {
        ide.SelectBuild(AConfiguration);
        poll.OnTimer();
        Pump();
        // The header is worded in the windows' language; the configuration's name stands in it in either.
        if (!ContainsText(header.Caption(), AConfiguration) || units.Count() != Units ||
            units.Item(Units - 1).Cell(1).empty())
            throw Exception("The window shows " + header.Caption() + " with " + std::to_string(units.Count()) +
                            " units");
    };
    // Shown once outside the measurement, which also leaves Release selected, so that the first
    // measured round is a real switch.
    show("Release");
    int run = 0;
    // Even runs show Debug and odd ones Release: run 0 leaves Release, run 1 comes back to it.
    // Showing the same configuration twice running would time a window that has nothing to change.
    const auto [shown, parsing] = MedianMillisecondsInTurns([&] { show(run++ % 2 == 0 ? "Debug" : "Release"); },
                                                            [&] { (void)Sbom::LoadJsonObject(data); }, Runs);
    // The bound is a ratio, not a time: if parsing takes 100 ms, the window may take 200 ms, its
    // own reading of the data included.
    ReportAtMost({"Project Info shows 50,000 units", shown}, 2, {"parsing the build-data file", parsing});
}
