// The engine binding against the built engine and two engines that it must refuse.
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "host/tests/support/TestHost.h"
#include "platform/os/Directory.h"
#include "platform/os/Files.h"
#include "platform/os/Module.h"
#include "platform/os/Path.h"
#include "platform/runtime/ScopeGuard.h"
#include "sbom/engine/contract/EngineContract.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"
#include "sbom/engine/newfile/Tools.NewFile.h"
#include "sbom/engine/validation/FindingTexts.h"
#include "sbom/plugin/SBOM.DLLClient.h"
#include "sbom/plugin/SBOM.EngineLog.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WordingChecks.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace Kelm::Sbom {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Text is an owned copy because the sink gets a std::string_view, whose characters need not
// outlive the call that delivers them.
struct TLogLine
{
    TLogLevel Level;
    std::string Text;
};

// Captures what is logged during a test: the constructor puts a sink on the shared LOG that
// appends each line with its level to FLines, and the tests then compare whole lists of lines. A
// test that repeats a scenario clears FLines first, so that an exact match sees the lines of one
// round.
class EngineBinding : public ::testing::Test
{
protected:
    EngineBinding()
    {
        LOG.SetSink([this](TLogLevel ALevel, std::string_view AText) {
            FLines.push_back({ALevel, std::string(AText)});
        });
    }
    // The sink holds this fixture's pointer. It is taken off in the destructor's body, which runs
    // before FLines is destroyed; a line logged later would otherwise be appended to a vector that
    // no longer exists.
    ~EngineBinding() override { LOG.SetSink(nullptr); }

    // Keeps the order of logging and leaves out the other levels, so a test can demand an exact
    // list of errors although loading an engine also logs lines of its own.
    std::vector<std::string> Errors() const
    {
        std::vector<std::string> errors;
        for (const auto& line : FLines)
            if (line.Level == llError)
                errors.push_back(line.Text);
        return errors;
    }

    static std::string Engine() { return Testing::BinPath("Plugins/Kelm_SBOM_Engine.so"); }
    static std::string TestModule(std::string_view AName)
    {
        // The path climbs out of the binary folder with "..", so it is expanded first. The same
        // string then serves to load the module, to build the expected message and to ask whether
        // the module is mapped.
        return ExpandFileName(Testing::BinPath("../tests/modules/" + std::string(AName) + ".so"));
    }

    Testing::TScratchFolder FFolder;
    std::vector<TLogLine> FLines;
};

TEST_F(EngineBinding, WithoutAnEngineEveryCallIsRefusedAndTheProblemLoggedOnce)
{
    const auto missing = FFolder.Path("Kelm_SBOM_Engine.so");
    TSBOMEngine engine(missing);
    // Starts non-empty to show that a refused call clears its output parameter rather than leaving
    // an earlier result in it.
    std::string sbom = "stale";
    EXPECT_EQ(engine.GenerateFromProject("a.dproj", "Win64", "Release", sbom), EngineNotLoaded);
    EXPECT_EQ(sbom, "");
    EXPECT_EQ(engine.GenerateReport("a.cdx.json", "", "", "default"), EngineNotLoaded);
    EXPECT_EQ(engine.ExportSpdx("a.cdx.json", ""), EngineNotLoaded);
    EXPECT_EQ(engine.GetVersion(), "");
    // ElementsAre demands exactly one error, although the engine was missing when the binding was
    // made and for each of the calls above.
    EXPECT_THAT(Errors(), ElementsAre("SBOM Engine DLL not found: " + missing));
    // EngineNotLoaded is the binding's own answer and has no wording among the engine's results,
    // so it gets the general text.
    EXPECT_EQ(EngineResultText(EngineNotLoaded), "unknown result");
}

TEST_F(EngineBinding, RefusesAnEngineOfAnotherContractAndNeverCallsIt)
{
    const std::string rebuild = "Engine, plugin and command line tools are built and installed together: rebuild and "
                                "reload them (or run the setup again)";
    // Interface is the text expected in the message: a module that reports no contract number gets
    // a phrase in place of the number, one that reports 8 gets "8".
    const struct
    {
        std::string Module;
        std::string Interface;
    } cases[] = {{"SbomEngineWithoutContract", "none (built before the check existed)"},
                 {"SbomEngineOfContract8", "8"}};
    for (const auto& test : cases) {
        // Without this the second case would still hold the first one's error and the exact match
        // below would fail.
        FLines.clear();
        const auto path = TestModule(test.Module);
        TSBOMEngine engine(path);
        std::string sbom;
        EXPECT_EQ(engine.GenerateFromProject("a.dproj", "Win64", "Release", sbom), EngineNotLoaded) << test.Module;
        EXPECT_THAT(Errors(),
                    ElementsAre("SBOM Engine DLL NOT used: the SBOM engine does not match - engine interface " +
                                test.Interface + ", expected 9. " + rebuild + " (" + path + ")"));
        // Asked while the binding is still alive, so the refused module must have been unmapped at
        // the refusal and not by the destructor.
        EXPECT_FALSE(IsModuleMapped(path)) << test.Module;
    }
}

TEST_F(EngineBinding, LoadsTheEngineForEachCallAndUnloadsItAfterwards)
{
    TSBOMEngine engine(Engine());
    ASSERT_TRUE(engine.IsLoaded());
    // Making the binding already maps the engine. This check gives the later ones their meaning: a
    // false after a call then shows an unload rather than a module that was never there.
    EXPECT_TRUE(IsModuleMapped(Engine()));
    EXPECT_THAT(engine.GetVersion(), ::testing::MatchesRegex("[0-9]+\\.[0-9]+.*"));
    // The first call uses the engine that the binding loaded when it was made.
    EXPECT_EQ(engine.ExportSpdx(FFolder.Path("none.cdx.json"), ""), erFileNotFound);
    EXPECT_FALSE(IsModuleMapped(Engine()));
    // Two rounds, because the second has to load an engine that the first has unloaded.
    for (int round = 0; round < 2; ++round) {
        // An unknown profile makes the engine refuse, and its own reason reaches our log before the call returns.
        FLines.clear();
        // The SBOM is missing as well, yet the expected result is erInvalidArguments and not
        // erFileNotFound: the unknown profile is what decides.
        EXPECT_EQ(engine.GenerateReport(FFolder.Path("none.cdx.json"), "", "", "no-such-profile"), erInvalidArguments);
        EXPECT_FALSE(IsModuleMapped(Engine()));
        // An assertion that ends the test, since front() and back() on an empty vector are
        // undefined.
        ASSERT_FALSE(FLines.empty());
        EXPECT_THAT(FLines.front().Text, StartsWith("SBOM Engine DLL loaded: " + Engine() + " (version "));
        EXPECT_THAT(FLines.front().Text, HasSubstr(", interface 9)"));
        EXPECT_THAT(FLines.back().Text, HasSubstr("unknown profile \"no-such-profile\""));
    }
}

TEST_F(EngineBinding, LogsAProblemAgainThatComesBackAfterASuccessfulLoad)
{
    // The engine finds the platform's libraries in the folder above its own.
    const auto path = FFolder.Path("Plugins/Kelm_SBOM_Engine.so");
    // Builds the layout that the engine needs out of links: the libraries go into the scratch
    // folder and the engine into Plugins below it, so the engine can appear and vanish without
    // touching the built files.
    for (const auto& library : ListFiles(Testing::BinPath(""), "*.so"))
        std::filesystem::create_symlink(library, FFolder.Path(ExtractFileName(library)));
    std::filesystem::create_directory(FFolder.Path("Plugins"));
    TSBOMEngine engine(path);
    // The engine's link does not exist yet. This failure and the one at construction count as one
    // problem and leave one error.
    EXPECT_FALSE(engine.IsLoaded());
    std::filesystem::create_symlink(Engine(), path);
    // The same binding object succeeds now, so IsLoaded tries again after a failure instead of
    // remembering it.
    ASSERT_TRUE(engine.IsLoaded()) << ::testing::PrintToString(Errors());
    std::string sbom;
    // The result does not matter here. The call is made because the engine is unloaded after it,
    // so the next IsLoaded has to go back to the file.
    engine.GenerateFromProject("a.dproj", "Win64", "Release", sbom);
    // Removes the link, not the built engine that it points to.
    std::remove(path.c_str());
    EXPECT_FALSE(engine.IsLoaded());
    // Two in total: one for the absence before the successful load, one for the absence after it.
    // Contains with Times leaves room for other errors, such as those of the call for a project
    // that is not there.
    EXPECT_THAT(Errors(), ::testing::Contains("SBOM Engine DLL not found: " + path).Times(2));
}

TEST_F(EngineBinding, TheEditorsHooksTellAWrittenReportAndExportFromAFailedOne)
{
    TSBOMEngine engine(Engine());
    const auto sbom = FFolder.Path("Product.cdx.json");
    // A newly created SBOM saved to disk is enough input for both hooks to succeed.
    ASSERT_TRUE(TSBOMNewFile(sbom).Save());
    EXPECT_TRUE(EditorReportHook(sbom, "", "", engine)) << ::testing::PrintToString(Errors());
    // The report lands beside the SBOM, with just the last extension replaced: Product.cdx.json
    // gives Product.cdx.pdf.
    EXPECT_TRUE(FileExists(FFolder.Path("Product.cdx.pdf")));
    EXPECT_TRUE(EditorSpdxHook(sbom, engine)) << ::testing::PrintToString(Errors());

    const auto missing = FFolder.Path("Missing.cdx.json");
    EXPECT_FALSE(EditorReportHook(missing, "", "", engine));
    EXPECT_FALSE(EditorSpdxHook(missing, engine));
    // The exact list also proves that the two successful hooks above logged no error and that each
    // failed one logged a single line.
    EXPECT_THAT(Errors(), ElementsAre("SBOM report NOT generated (code -1): " + missing,
                                      "SPDX NOT written (code -1, project file not found): " + missing));
    // The SBOM passed here exists, so the refusal can come from nothing but the missing engine.
    TSBOMEngine none(FFolder.Path("none.so"));
    EXPECT_FALSE(EditorReportHook(sbom, "", "", none));
}

TEST(EngineLog, ClampsUnknownLevelsToInformation)
{
    for (const auto level : {0, 1, 2})
        EXPECT_EQ(ClampLogLevel(level), level);
    // Values out of range fall back to 0 and not to the nearest bound: 3 and 100 give 0, not 2.
    for (const auto level : {-1, 3, 100})
        EXPECT_EQ(ClampLogLevel(level), 0) << level;
}

/// Each wording of the engine, of its log lines and of its validation findings, has its German text, with the same
/// values in it, and an English text made from it is found again by that wording rather than by a wider one that
/// would also fit.
TEST(EngineLog, EveryLineOfTheEngineReadsInGerman)
{
    // As many values as the numbered ones, each "1", for the second pass below, in which every
    // count asks for the singular.
    const std::vector<TFormatArg> ones(Testing::NumberedValues.size(), "1");
    // The tables are turned into spans so that arrays of different lengths can share one loop.
    for (const auto table :
         {std::span<const Loc::TWording>(LogLines::All), std::span<const Loc::TWording>(FindingTexts::All)}) {
        // Looks a text up in its own table alone, so a log line cannot be satisfied by a finding's
        // wording or the other way round.
        const auto reading = [table](std::string_view AEnglish) { return Loc::TextOf(table, AEnglish); };
        Testing::ExpectEachWordingReadsBackInGerman(table, reading);
        // A word that follows a count names a value that the line has.
        Testing::ExpectEachWordingReadsBackInGerman(table, reading, ones);
    }
}

TEST(EngineLog, AnEngineLineShowsInGermanWhileAgentsReadItAsWritten)
{
    Testing::TTestHost host;
    Loc::SetGerman(true);
    // The language is a global setting, so the guard puts English back however the test ends;
    // later tests in the process would otherwise run in German.
    const TScopeGuard english([] { Loc::SetGerman(false); });
    // Each value names its own position, so a translation that swaps or drops one gives a
    // different line.
    const std::vector<TFormatArg> values = {"<0>", "<1>", "<2>", "<3>", "<4>", "<5>", "<6>", "<7>"};
    const auto& wording = LogLines::All[0];
    const auto line = FormatList(wording.English, values);
    ForwardEngineLog(llWarning, line);
    EXPECT_THAT(host.Log(), ElementsAre("[PLUGIN] [Warnung] " + FormatList(Loc::Text(wording.Key, ""), values)));
    // The level's tag follows the language too: one forwarded line is "[Warnung]" in the shown log
    // and "[Warning]" in the English one.
    EXPECT_THAT(host.EnglishLog(), ElementsAre("[PLUGIN] [Warning] " + line));
}

/// The engine writes its counts hedged, "edge(s)"; the Kelm tab shows each noun in the number that it counts.
TEST(EngineLog, AGermanLineNamesEachCountInItsOwnNumber)
{
    Testing::TTestHost host;
    Loc::SetGerman(true);
    const TScopeGuard english([] { Loc::SetGerman(false); });
    const auto dependencies = [](int AProject, int APackages, int AComponents) {
        return FormatList(LogLines::DependenciesDirectEdgeSOf.English, {AProject, APackages, AComponents});
    };
    // The numbers of these two calls are chosen so that each of the three nouns appears in both
    // forms. With 1, 3, 1 the line reads Kante, Kanten, Komponente; with 0, 1, 2 it reads Kanten,
    // Kante, Komponenten, zero taking the plural.
    ForwardEngineLog(llInfo, dependencies(1, 3, 1));
    ForwardEngineLog(llInfo, dependencies(0, 1, 2));
    // Here the count governs more than its noun: with 1 the verb "hat" and the pronouns "ihr" and
    // "sie" are singular as well.
    ForwardEngineLog(llInfo, FormatList(LogLines::UsesLinkedUnitSHave.English, {1}));
    EXPECT_THAT(
        host.Log(),
        ElementsAre("[PLUGIN] [Info] Abhängigkeiten: 1 direkte Kante des Projekts, 3 Kanten zwischen Paketen; "
                    "1 Komponente ohne bekannten Pfad direkt am Projekt",
                    "[PLUGIN] [Info] Abhängigkeiten: 0 direkte Kanten des Projekts, 1 Kante zwischen Paketen; "
                    "2 Komponenten ohne bekannten Pfad direkt am Projekt",
                    "[PLUGIN] [Info] Uses: 1 gelinkte Unit hat keine lesbare Quelle (nur DCU oder nicht lesbar) "
                    "- die Kanten von ihr fehlen; was nur sie linkt, hängt direkt am Projekt"));
    // The English log keeps the hedged "edge(s)" even where the number is 1.
    EXPECT_THAT(host.EnglishLog()[0], HasSubstr("1 direct edge(s) of the project, 3 edge(s) between packages"));
}

} // namespace
} // namespace Kelm::Sbom
