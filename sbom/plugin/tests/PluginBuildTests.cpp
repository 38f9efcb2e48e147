// The built plug-in in a running workbench: Free Pascal builds of the example, and what the plug-in does after each.
#include "common/plugin/Kelm.Plugin.Services.h"
#include "host/tests/support/HostInstallation.h"
#include "platform/ide/Compile.h"
#include "platform/ide/IdeServices.h"
#include "platform/ide/Module.h"
#include "platform/ide/Project.h"
#include "platform/ide/ProjectOptions.h"
#include "platform/ide/Services.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Heap.h"
#include "platform/os/Module.h"
#include "platform/os/Path.h"
#include "platform/os/Process.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/runtime/TimeLimits.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edits.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Pages.h"
#include "platform/ui/testing/UiTest.h"
#include "sbom/engine/environment/Tools.global.DataFolder.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/plugin/SBOM.CompileNotifier.h"
#include "sbom/plugin/SBOM.MapOption.h"
#include "sbom/plugin/Tool.ProjectSettings.Ide.h"
#include "sbom/plugin/tests/IdeLookup.h"
#include "sbom/plugin/tests/PluginFixture.h"
#include "tests/support/ShownText.h"
#include "tests/support/TestSupport.h"
#include "workbench/core/Texts.h"
#include "workbench/editor/Editors.h"
#include "workbench/testing/Example.h"
#include "workbench/testing/TestWorkbench.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace Kelm::Testing {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

/// A project of the workbench that says it is written in C++, which the workbench cannot build.
class TCppBuilderProject : public TInterfacedObject<IOTAProject>
{
public:
    // Takes the reference over by move, so the wrapper holds the example's project for as long as
    // it exists itself.
    explicit TCppBuilderProject(TRef<IOTAProject> AProject) : FProject(std::move(AProject)) {}

    // The one answer that does not come from the wrapped project. Code that chooses its way by
    // personality goes the C++ way, while file name, options and configuration stay those of the
    // example.
    std::string GetPersonality() const override { return std::string(CppBuilderPersonality); }
    std::string GetFileName() const override { return FProject->GetFileName(); }
    int GetModuleFileCount() const override { return FProject->GetModuleFileCount(); }
    TRef<IOTAEditor> GetModuleFileEditor(int AIndex) const override { return FProject->GetModuleFileEditor(AIndex); }
    TRef<IOTAEditor> GetCurrentEditor() const override { return FProject->GetCurrentEditor(); }
    void Show() override { FProject->Show(); }
    bool IsModified() const override { return FProject->IsModified(); }
    void MarkModified() override { FProject->MarkModified(); }
    bool Save(bool AChangeName, bool AForceSave) override { return FProject->Save(AChangeName, AForceSave); }
    bool CloseModule(bool AForceClosed) override { return FProject->CloseModule(AForceClosed); }
    void Refresh(bool AForceRefresh) override { FProject->Refresh(AForceRefresh); }
    // The index returned is the wrapped project's own, so RemoveNotifier can pass it on without a
    // table in between.
    int AddNotifier(TRef<IOTAModuleNotifier> ANotifier) override { return FProject->AddNotifier(std::move(ANotifier)); }
    void RemoveNotifier(int AIndex) override { FProject->RemoveNotifier(AIndex); }
    TGuid GetProjectGUID() const override { return FProject->GetProjectGUID(); }
    int GetModuleCount() const override { return FProject->GetModuleCount(); }
    TOTAModuleInfo GetModule(int AIndex) const override { return FProject->GetModule(AIndex); }
    std::vector<std::string> GetCompleteFileList() const override { return FProject->GetCompleteFileList(); }
    void AddFile(const std::string& AFileName, bool AIsUnit) override { FProject->AddFile(AFileName, AIsUnit); }
    void AddFileWithParent(const std::string& AFileName, bool AIsUnit, const std::string& AParent) override
    {
        FProject->AddFileWithParent(AFileName, AIsUnit, AParent);
    }
    void RemoveFile(const std::string& AFileName) override { FProject->RemoveFile(AFileName); }
    void Rename(const std::string& AOld, const std::string& ANew) override { FProject->Rename(AOld, ANew); }
    // These are the wrapped project's own options, not a copy kept here. What the notifier sets
    // through the wrapper can therefore be read back through the fixture's Options().
    TRef<IOTAProjectOptions> GetProjectOptions() const override { return FProject->GetProjectOptions(); }
    TRef<IOTAProjectBuilder> GetProjectBuilder() override { return FProject->GetProjectBuilder(); }
    std::string GetCurrentConfiguration() const override { return FProject->GetCurrentConfiguration(); }
    std::string GetCurrentPlatform() const override { return FProject->GetCurrentPlatform(); }
    void SetCurrentPlatform(const std::string& APlatform) override { FProject->SetCurrentPlatform(APlatform); }
    std::vector<std::string> GetSupportedPlatforms() const override { return FProject->GetSupportedPlatforms(); }

private:
    // The project that answers every call except GetPersonality.
    TRef<IOTAProject> FProject;
};

/// The warning that the build switched the MAP option on.
constexpr std::string_view MapSetNowText = "MAP option was off and is set now for SBOM generation: %s. This build may "
                                           "still run without a MAP file; the next one has it.";

// Worded in the language of the run, because it is put into a longer message that is compared as a
// whole.
std::string NotSet()
{
    return ShownText("Log.NotSet", "not set");
}

/// How the lines begin that say why a build got no SBOM.
std::string NotWritten()
{
    // Cut at the first colon, the text leaves "SBOM NOT written". Other reasons, such as the one
    // for a missing MAP file, begin the same way, so one search for it covers them too.
    return ShownFormatUpTo("Log.EngineNotLoaded",
                           "SBOM NOT written: the SBOM engine %s is not loaded - see the earlier lines of this log; an "
                           "existing SBOM stays unchanged: %s",
                           ":");
}

// One build has to do everything: the MAP option is off when it starts, yet the SBOM must be on
// disk when BuildProject returns. The test therefore checks the file at once and pumps no messages
// in between.
TEST_F(SbomPlugin, TheFirstReleaseBuildGetsItsMapFileAndItsSbomBeforeTheBuildReturns)
{
    Enable();
    FIde.SelectBuild("Release", "Linux64");
    ASSERT_TRUE(Build()) << Log();
    // An assertion that ends the test, as the next line reads this file.
    ASSERT_TRUE(FileExists(Sbom())) << Log();
    EXPECT_THAT(ReadBytes(Sbom()), HasSubstr("pkg:generic/TinyMoney@1.2.0"));
    // The inner text fills the %s of the outer one. In English it reads "Release/Linux64:
    // DCC_AdditionalSwitches=-G in Cfg_2_Linux64 (was not set)", so the line tells the old value
    // as well as the new one and the group it was written to.
    EXPECT_THAT(Log(), HasSubstr(ShownFormat("Log.MapSetNow", MapSetNowText,
                                             ShownFormat("MapOption.Written", "%s/%s: %s=%s in %s (was %s)", "Release",
                                                         "Linux64", "DCC_AdditionalSwitches", "-G", "Cfg_2_Linux64",
                                                         NotSet()))));
    // The duration differs from run to run, so the text is compared only up to %d: "SBOM
    // generation for Release/Linux64 took".
    EXPECT_THAT(Log(), HasSubstr(ShownFormatUpTo("Log.Generated",
                                                 "SBOM generation for %s/%s took %d ms (main thread of the IDE)", "%d",
                                                 "Release", "Linux64")));
    EXPECT_THAT(Log(), Not(HasSubstr(NotWritten())));
}

class SbomPluginInGerman : public SbomPlugin
{
protected:
    // The language has to go through the base constructor, because FIde is created there and
    // receives it with its start options.
    SbomPluginInGerman() : SbomPlugin(Workbench::TLanguage::lgGerman) {}
};

/// A line of kelmsbom without its level: "Warning: text" gives "text".
std::string_view WithoutLevel(std::string_view ALine)
{
    // Both prefixes are tried in this order on what is left, so "Warning: Error: text" also gives
    // "text". A line with neither comes back as it is. The result points into the caller's string
    // and must not outlive it.
    for (const std::string_view level : {"Warning: ", "Error: "})
        if (ALine.starts_with(level))
            ALine.remove_prefix(level.size());
    return ALine;
}

// The workbench and kelmsbom describe the same project, configuration and platform, so their lines
// report the same events and may differ only in language. The German words are looked for in one
// output and ruled out in the other, then each English line is checked against the whole log.
TEST_F(SbomPluginInGerman, TheKelmTabShowsTheEngineLinesInGermanWhileKelmsbomPrintsThemInEnglish)
{
    Enable();
    FIde.SelectBuild("Release", "Linux64");
    ASSERT_TRUE(Build()) << Log();
    ASSERT_TRUE(FileExists(Sbom())) << Log();
    // Runs after the build and in its own process, so the German setting of this workbench is not
    // handed to it as an argument.
    const auto console = RunAndCapture(
        {BinPath("kelmsbom"), {"-project=" + FExample.SecondProject(), "-config=Release", "-platform=Linux64"}});
    ASSERT_EQ(console.ExitCode, 0) << console.Output;

    EXPECT_THAT(console.Output, HasSubstr("SBOM written: " + Sbom()));
    EXPECT_THAT(console.Output, Not(HasSubstr("geschrieben")));
    EXPECT_THAT(Log(), HasSubstr("SBOM geschrieben: " + Sbom()));
    EXPECT_THAT(Log(), HasSubstr("Datendatei geschrieben: "));
    // Counts the lines that were really compared. With empty console output the loop would find
    // nothing wrong, and the test would pass without having looked at anything.
    size_t compared = 0;
    for (const auto& line : SplitLines(console.Output)) {
        const auto english = WithoutLevel(line);
        // An empty text must be left out: each string ends with the empty one, so it would fail
        // against every line of the log.
        if (english.empty())
            continue;
        ++compared;
        // Compares the ends, so an English line is found whatever the log puts in front of it.
        for (const auto& shown : FBuildLog)
            EXPECT_FALSE(shown.ends_with(english)) << shown;
    }
    EXPECT_GT(compared, 10u) << console.Output;
}

/// The example as a new user builds it first: its Release configuration is ready for an SBOM as it stands.
class SbomOfTheExample : public TUiTest
{
protected:
    // The body runs after all members are built. The user folders are thus redirected with the
    // workbench already there, but before the project is opened.
    SbomOfTheExample()
    {
        UsePrivateUserFolders(FFolder);
        FIde.Open(FExample.Project());
    }

    // Members are destroyed in reverse order: the workbench goes first, then the installation it
    // loaded its package from, then the example and the scratch folder. Keep FIde last when adding
    // members.
    TScratchFolder FFolder;
    const TExample FExample;
    THostInstallation FHost{{"Kelm_SBOMPlugin"}};
    TTestWorkbench FIde{{.Package = FHost.Package()}};
};

// The counterpart to the fixture's project, where the first build has to add the MAP option. No
// SBOM option is set here, so the example must bring along all that a Release build needs.
TEST_F(SbomOfTheExample, ItsReleaseBuildGetsAnSbomWithoutChangingTheProject)
{
    FIde.SelectBuild("Release", "Linux64");
    const auto project = IdeService<IOTAModuleServices>()->GetActiveProject();
    ASSERT_TRUE(project->GetProjectBuilder()->BuildProject(cmOTABuild, false));
    const auto log = Join(FIde.MessageLines("Kelm"), "\n");
    EXPECT_TRUE(FileExists(FExample.Path("Invoice/Linux64/Release/Invoice.cdx.json"))) << log;
    // Only the fixed beginning of the message is searched for, up to its %s, so no wording of the
    // details can hide that the option was set.
    EXPECT_THAT(log, Not(HasSubstr(ShownFormatUpTo("Log.MapSetNow", MapSetNowText, "%s"))));
    // Cfg_2_Linux64 is the group that receives the MAP switch when the plug-in has to add it. It
    // must not turn up in the project file on disk.
    EXPECT_THAT(ReadBytes(FExample.Project()), Not(HasSubstr("Cfg_2_Linux64")));
}

// Two reasons are brought about in turn, first a configuration that is not listed and then a
// failed compile. Each must be named in the log of its own build.
TEST_F(SbomPlugin, SaysWhyABuildGetsNoSbom)
{
    Enable();
    // Enable() listed Release alone, so the message names "Debug" as the skipped configuration and
    // "Release" as the list.
    FIde.SelectBuild("Debug", "Linux64");
    ASSERT_TRUE(Build()) << Log();
    EXPECT_FALSE(FileExists(Sbom("Debug")));
    EXPECT_THAT(Log(), HasSubstr(ShownFormat("Log.SkippedConfiguration",
                                             "SBOM generation skipped - configuration \"%s\" is not among the SBOM "
                                             "configurations of the project (%s): %s",
                                             "Debug", "Release", FExample.SecondProject())));

    // Replaces the list with an empty one while Debug stays selected. The reason expected now is
    // the compile result, no longer the configuration.
    Enable("");
    // Overwrites the program's main source with text that Free Pascal cannot compile.
    WriteBytes(FExample.Path("InvoiceTests/InvoiceTests.dpr"), "program InvoiceTests; begin nonsense end.");
    // Has to exist before the build starts, as BuildProject does not return while the form is
    // open. The button is clicked only once its caption has become "OK"; until then the answer
    // keeps pumping messages.
    const TModalAnswer failed([](TForm& AForm) {
        auto& button = Named<TButton>(AForm, "CloseButton");
        ASSERT_TRUE(PumpUntil([&] { return button.Caption() == "OK"; }));
        button.Click();
    });
    EXPECT_FALSE(Build());
    // Build() has refilled the log, so this line is looked for in what the message group holds
    // after the failed build.
    EXPECT_THAT(Log(), HasSubstr(ShownText("Log.SkippedFailed", "SBOM generation skipped - compile result: failed")));
}

// The switch is set correctly and the compiler writes its MAP file, but a build event deletes it
// before the generation looks for it. The message must then show the option's value and where it
// comes from, so the user can see that the option is not the cause.
TEST_F(SbomPlugin, AMapFileThatTheBuildLosesFailsTheGenerationWithTheOptionAsSaved)
{
    Enable();
    FIde.SelectBuild("Release", "Linux64");
    Options()->SetOptionValue("PostBuildEvent",
                              "rm -f \"" + FExample.Path("InvoiceTests/Linux64/Release") + "\"/*.map");
    // Answers Yes to the dialog that comes up during the build, so it must be in place before
    // Build() is called.
    const TModalAnswer trust(mrYes);
    // The build itself counts as successful; only the generation fails. The build group's messages
    // are added to the failure text because the event's output is not among the "Kelm" lines.
    ASSERT_TRUE(Build()) << Log() << Join(FIde.MessageLines(FIde.Messages().BuildGroup().GetGroupName()), "\n");
    EXPECT_FALSE(FileExists(Sbom()));
    // The nested text reads "-G (from Cfg_2_Linux64)" in English, that is, the value together with
    // the group that supplies it.
    EXPECT_THAT(
        Log(),
        HasSubstr(ShownFormat(
            "Log.NoMapFile",
            "SBOM NOT written: no MAP file for %s/%s (%s) - without it the SBOM would list no units or packages; an "
            "existing SBOM stays unchanged. %s as the build reads it from the .dproj: %s. %s and build again.",
            "Release", "Linux64", FExample.Path("InvoiceTests/Linux64/Release/InvoiceTests.map"),
            "DCC_AdditionalSwitches", ShownFormat("Log.ValueFrom", "%s (from %s)", "-G", "Cfg_2_Linux64"),
            ShownText("MapOption.HintLinux", "Add -G to \"Additional options to pass to the compiler\" (Delphi "
                                             "Compiler, DCC_AdditionalSwitches) for Linux 64-bit"))));
}

// The two messages have different lifetimes: the reason for the failed load belongs to the session
// and appears once, while the missing SBOM belongs to each build and appears twice.
TEST_F(SbomPlugin, WithoutTheEngineEachBuildFailsAndTheLoadProblemIsLoggedOnce)
{
    // The fixture has already started the workbench with the plug-in, so only the engine is gone.
    // The builds must still succeed without it.
    std::remove(FHost.Path("Plugins/Kelm_SBOM_Engine.so").c_str());
    Enable();
    FIde.SelectBuild("Release", "Linux64");
    ASSERT_TRUE(Build());
    ASSERT_TRUE(Build());
    // Counts lines, not occurrences, so a line that held the text twice would count once. The
    // message group keeps the first build's lines, and the log that the second Build() reads
    // therefore covers both builds.
    const auto count = [&](std::string_view AText) {
        return std::count_if(FBuildLog.begin(), FBuildLog.end(),
                             [&](const std::string& ALine) { return ALine.find(AText) != std::string::npos; });
    };
    const auto engine = FHost.Path("Plugins/Kelm_SBOM_Engine.so");
    EXPECT_EQ(count(ShownFormat("Log.EngineMissing", "SBOM Engine DLL not found: %s", engine)), 1) << Log();
    // The text is cut before the last ": %s", which leaves the SBOM's path out of the comparison;
    // the engine's path fills the first %s.
    EXPECT_EQ(
        count(ShownFormatUpTo("Log.EngineNotLoaded",
                              "SBOM NOT written: the SBOM engine %s is not loaded - see the earlier lines of this "
                              "log; an existing SBOM stays unchanged: %s",
                              ": %s", engine)),
        2)
        << Log();
}

// The second build changes nothing in the sources, but the SBOM is open in the editor without
// changes of its own. It is closed before the new file is written and then opened again.
TEST_F(SbomPlugin, AnUnchangedOpenSbomIsClosedAndOpenedAgain)
{
    Enable();
    FIde.SelectBuild("Release", "Linux64");
    ASSERT_TRUE(Build()) << Log();
    const auto actions = IdeService<IOTAActionServices>();
    ASSERT_TRUE(actions->OpenFile(Sbom()));
    ASSERT_TRUE(Build()) << Log();
    EXPECT_THAT(Log(), HasSubstr(ShownFormat("Log.SbomClosed", "SBOM file closed before regeneration: %s", Sbom())));
    // Opening again may wait for the message loop and come after the build has returned, hence the
    // pumping. As the log line above has shown that the file was closed, a module found here is
    // one opened again.
    ASSERT_TRUE(PumpUntil([&] { return IdeService<IOTAModuleServices>()->FindModule(Sbom()) != nullptr; }));
}

// A build saves only what it compiles, so the SBOM's unsaved change stays in its buffer and off the disk.
TEST_F(SbomPlugin, AnSbomWithUnsavedChangesStaysOpenWithThemWhenItIsRegenerated)
{
    Enable();
    FIde.SelectBuild("Release", "Linux64");
    ASSERT_TRUE(Build()) << Log();
    ASSERT_TRUE(IdeService<IOTAActionServices>()->OpenFile(Sbom()));
    // This reference is kept over the build, to be compared with the module found afterwards.
    // Closing and reopening the file would give a different module and lose the typed text.
    const auto module = IdeService<IOTAModuleServices>()->FindModule(Sbom());
    const auto editor = Supports<IOTASourceEditor>(module->GetModuleFileEditor(0));
    ASSERT_TRUE(editor);
    // Two JSON values in a row are no valid document. Should the buffer reach the disk, the file
    // would contain "typed" and also fail to parse, so the two checks at the end support each
    // other.
    editor->CreateUndoableWriter()->Insert("{\"typed\": true} ");

    ASSERT_TRUE(Build()) << Log();
    EXPECT_THAT(Log(), HasSubstr(ShownFormat("Log.SbomModified",
                                             "SBOM file has unsaved changes and stays open with them; the new SBOM is "
                                             "written to disk: %s",
                                             Sbom())));
    EXPECT_TRUE(module->IsModified());
    EXPECT_EQ(IdeService<IOTAModuleServices>()->FindModule(Sbom()), module);
    EXPECT_THAT(ReadBytes(Sbom()), Not(HasSubstr("typed")));
    EXPECT_TRUE(TJson::TryParse(ReadBytes(Sbom())));
}

// The workbench cannot build C++, so the test calls the notifier itself, first as at the start of
// a compile and then as at its end. The wrapped project supplies real options, whose values can be
// checked.
TEST_F(SbomPlugin, ACppBuilderProjectGetsTheLinkerMapOptionsButNoSbom)
{
    Enable();
    FIde.SelectBuild("Release", "Linux64");
    const auto project = MakeRef<TCppBuilderProject>(Project());
    std::vector<std::string> lines;
    Sbom::LOG.SetSink([&](Sbom::TLogLevel, std::string_view AText) { lines.emplace_back(AText); });
    // Declared after the vector, so it is destroyed before it. The sink writes into that vector by
    // reference and has to be taken away first, also when an assertion ends the test early.
    const TScopeGuard quiet([] { Sbom::LOG.SetSink(nullptr); });
    const TIdeLookup lookup;
    const auto notifier = MakeRef<Sbom::TSBOMCompileNotifier>();

    notifier->ProjectCompileStarted(*project, cmOTABuild);
    const auto configurations = Supports<IOTAProjectOptionsConfigurations>(Options());
    // The options are read from the Linux64 level of the active configuration, Release, because
    // the notifier sets them for the built target and not for the whole project.
    const auto target = configurations->GetActiveConfiguration()->GetPlatformConfiguration("Linux64");
    EXPECT_EQ(target->GetValue("ILINK_MapFileType"), "DetailedSegments");
    EXPECT_EQ(target->GetValue("ILINK_GenerateMapFile"), "true");
    // The Delphi switch for the same purpose must stay untouched in a C++ project.
    EXPECT_EQ(target->GetValue("DCC_AdditionalSwitches"), "");
    EXPECT_THAT(lines, ::testing::Contains("MAP options set for C++Builder (Release/Linux64): "
                                           "ILINK_MapFileType=DetailedSegments, ILINK_GenerateMapFile=true"));
    lines.clear();
    // A second start finds both values already set and must neither write nor log anything, or
    // each build would repeat the message.
    notifier->ProjectCompileStarted(*project, cmOTABuild);
    EXPECT_TRUE(lines.empty()) << Join(lines, "\n");

    // The compile is reported as successful, so the personality is the only reason left for
    // skipping the SBOM.
    notifier->ProjectCompileFinished(*project, crOTASucceeded);
    EXPECT_THAT(lines, ::testing::Contains("SBOM generation skipped - CPlusPlusBuilder.Personality projects are not "
                                           "enabled yet in the engine (SBOM_ERR_UNSUPPORTED_PROJECT): " +
                                           FExample.SecondProject()));
    EXPECT_FALSE(FileExists(Sbom()));
    auto settings = Sbom::LoadSBOMSettings(project.Get());
    // The Delphi option is asked directly, with SBOM generation enabled in the settings. An empty
    // answer means that it set nothing for this personality.
    EXPECT_TRUE(Sbom::TDelphiMapOption(project).EnsureForSettings(settings).empty());
}

// Each generation has to load the engine and let go of it again. The build before supplies the
// output that the generation reads, and only then does the counting start.
TEST_F(SbomPlugin, AHundredGenerationsUnloadTheEngineEachTimeAndLeaveTheHeapAsItWas)
{
    Enable();
    FIde.SelectBuild("Release", "Linux64");
    ASSERT_TRUE(Build()) << Log();
    // This path differs from the one inside FHost from which the plug-in takes its engine, so the
    // check for a mapped module concerns the engine object of this test.
    const auto path = BinPath("Plugins/Kelm_SBOM_Engine.so");
    Sbom::TSBOMEngine engine(path);
    // A sink that drops every line, so that no stored log text counts as heap growth.
    Sbom::LOG.SetSink([](Sbom::TLogLevel, std::string_view) {});
    const TScopeGuard quiet([] { Sbom::LOG.SetSink(nullptr); });
    const auto generate = [&] {
        std::string sbom;
        EXPECT_EQ(engine.GenerateFromProject(FExample.SecondProject(), "Linux64", "Release", sbom), 0);
        // The engine object lives on through all rounds, yet the library must be unmapped after
        // each single call.
        EXPECT_FALSE(IsModuleMapped(path));
    };
    // Five rounds before the first measurement let one-time allocations settle. Without them these
    // would look like a leak.
    for (int round = 0; round < 5; ++round)
        generate();
    const auto before = AllocatedHeapBytes();
    for (int round = 0; round < 100; ++round)
        generate();
    const auto after = AllocatedHeapBytes();
    // The allowance is 262,144 bytes for 100 rounds, about 2,600 bytes a round. A generation that
    // lost 3 KB each time would add some 300 KB and fail, while small variations of the heap pass.
    EXPECT_LT(after, before + 256 * 1024) << before << " bytes in use before, " << after << " after";
}

TEST_F(SbomPlugin, FileOpenOffersSbomFiles)
{
    std::vector<std::string> filters;
    // Reads the filters while the dialog is open and then cancels it, so no file is opened. It has
    // to stand ready beforehand, since the command returns only when the dialog has closed.
    const TModalAnswer open([&](TForm& ADialog) {
        const auto& items = Named<TComboBox>(ADialog, "cmbFilter").Items();
        for (int index = 0; index < items.Count(); ++index)
            filters.push_back(items[index]);
        ADialog.SetModalResult(mrCancel);
    });
    FIde.Execute("FileOpenCommand");
    EXPECT_THAT(filters, ::testing::Contains(ShownText("Filter.SbomFiles", "SBOM Files") + " (*.cdx.json)"));
    // The plug-in's filter must not push the general one from its last place.
    EXPECT_EQ(filters.back(), Workbench::Tr("All files", "Alle Dateien"));
}

// The two names differ in the letter case of the extension only, which makes them two files on
// Linux. The upper-case extension must count as one, so that nothing is appended to the name and
// the existing file keeps its "{}".
TEST_F(SbomPlugin, ANewSbomFileIsWrittenUnderTheNameTypedAndOpened)
{
    const auto other = FExample.Write("Product.cdx.json", "{}");
    const auto typed = FExample.Path("Product.CDX.JSON");
    const TModalAnswer save([&](TForm& ADialog) {
        Named<TEdit>(ADialog, "edtFileName").SetText(typed);
        Named<TButton>(ADialog, "btnOk").Click();
    });
    // The click returns once the dialog has been answered, so the files can be checked right after
    // it.
    auto* item = FindMenuItemNamed(IdeService<INTAServices>()->GetMainMenu()->Items(), "NewFile");
    ASSERT_TRUE(item);
    item->Click();
    EXPECT_EQ(ReadBytes(other), "{}");
    const auto written = TJson::Parse(ReadBytes(typed));
    // The component takes its name from the file without the extension: Product.CDX.JSON gives
    // "Product".
    EXPECT_EQ(written["metadata"]["component"]["name"].AsString(), "Product");
    EXPECT_EQ(written["metadata"]["component"]["version"].AsString(), "0.0.0");
    EXPECT_TRUE(IdeService<IOTAModuleServices>()->FindModule(typed));
}

// A plain test without the fixture, because the workbench has to be destroyed inside the body and
// the plug-in looked for afterwards.
TEST(SbomPluginShell, LeavesNothingBehindOnceItsWindowsAndEditorViewWereShown)
{
    const TScratchFolder folder;
    UsePrivateUserFolders(folder);
    const THostInstallation host({"Kelm_SBOMPlugin"});
    const auto module = host.Path("Plugins/Kelm_SBOMPlugin.so");
    {
        TTestWorkbench ide({.Package = host.Package()});
        const auto& menu = *IdeService<INTAServices>()->GetMainMenu();
        for (const auto* window : {"ProjectInfo", "VirtualSBOMs", "ExternalModules"}) {
            auto* item = FindMenuItemNamed(menu.Items(), window);
            ASSERT_TRUE(item) << window;
            item->Click();
            // Lets the window finish opening before the next one is asked for.
            Pump();
        }
        auto& editor = ide.OpenEditor(folder.Write("Product.cdx.json", R"({"bomFormat":"CycloneDX"})"));
        // Index 1 is the tab of the SBOM editor, so the plug-in's own view is created as well.
        Named<TTabSet>(*ide.Feature<Workbench::TEditors>().PageOf(&editor), "ViewTabs").Choose(1);
        Pump();
        // Shows that the plug-in was loaded from this path at all. Otherwise the check at the end
        // would hold for a library that never was there.
        ASSERT_TRUE(IsModuleMapped(module));
    }
    // The workbench is gone here while its installation still exists. A library that is still
    // mapped would mean that the plug-in had not been unloaded with it.
    EXPECT_FALSE(IsModuleMapped(module));
}

// With folder watching put off for ten minutes, the list can only change because the import tells
// it to. The round trip is: write two files, export them, delete one, open the list, import.
TEST(SbomPluginShell, AnImportReloadsTheFolderWindowsAtOnce)
{
    const TScratchFolder folder;
    UsePrivateUserFolders(folder);
    const THostInstallation host({"Kelm_SBOMPlugin"});
    const TTestWorkbench ide({.Package = host.Package()});
    // The windows also follow their folders, but only once this time has passed since the last change.
    const TScopedTimeLimit late(TimeLimits::Sbom::ListReload, std::chrono::minutes(10));
    const auto menu = [](const std::string& AName) {
        auto* item = FindMenuItemNamed(IdeService<INTAServices>()->GetMainMenu()->Items(), AName);
        // Throws instead of asserting, as an assertion would leave only this lambda and let the
        // test go on without the window.
        if (!item)
            throw std::runtime_error("no menu item " + AName);
        item->Click();
        Pump();
    };
    // Export and import ask for the path with the same control names, so one helper serves both.
    // Both use the same archive, which makes the import read what the export has written.
    const auto transfer = [&](const std::string& ACaption) {
        const TModalAnswer answer([&](TForm& AForm) {
            Named<TEdit>(AForm, "edtPath").SetText(folder.Path("all.zip"));
            Named<TButton>(AForm, "btnOK").Click();
        });
        menu(ACaption);
    };
    const TMessageBoxes boxes;
    const auto sbom = CombinePath(Sbom::GetVirtualSBOMDir(), "grid.cdx.json");
    WriteBytes(sbom, R"({"bomFormat":"CycloneDX","specVersion":"1.7","metadata":{"component":{"name":"Grid"}}})");
    WriteBytes(CombinePath(Sbom::GetDataDir(), "package-map.json"), R"({"packages": []})");
    transfer("ExportSettings");
    ASSERT_TRUE(FileExists(folder.Path("all.zip"))) << Join(boxes.Shown.back(), "\n");
    // Removed after the export, so only the import can bring it back.
    DeleteFile(sbom);
    menu("VirtualSBOMs");
    auto& list = Named<TListView>(*Application().MainForm(), "lvVirtualSBOM");
    // The window must already be open and empty before the import; a window opened later would
    // read the folder anyway.
    ASSERT_EQ(list.Count(), 0);

    transfer("ImportSettings");
    ASSERT_TRUE(FileExists(sbom)) << Join(boxes.Shown.back(), "\n");
    // Read without waiting, because the list must be up to date as soon as the import is over.
    EXPECT_EQ(list.Count(), 1);
}

} // namespace
} // namespace Kelm::Testing
