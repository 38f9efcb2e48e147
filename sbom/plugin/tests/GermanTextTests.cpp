// A German IDE shows the lines and messages that the engine puts together from pieces in German, every piece of them,
// while agents read the same lines in English, as the engine's files and consoles keep them.
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "host/tests/support/TestHost.h"
#include "platform/os/Files.h"
#include "platform/os/OsError.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/runtime/Text.h"
#include "sbom/engine/contract/EngineContract.h"
#include "sbom/engine/detection/imports/DLLInfo.h"
#include "sbom/engine/detection/imports/ImportReaders.h"
#include "sbom/engine/detection/packages/PackageSources.h"
#include "sbom/engine/document/ExternalReferenceTypes.h"
#include "sbom/engine/document/Tools.global.Files.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"
#include "sbom/engine/settings/SettingsBundle.h"
#include "sbom/plugin/SBOM.ConfigWordings.h"
#include "sbom/plugin/SBOM.DLLClient.h"
#include "sbom/plugin/SBOM.EngineLog.h"
#include "sbom/plugin/ui/Tools.global.StoredWords.h"
#include "sbom/plugin/windows/DockForm.Project.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WordingChecks.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

namespace Kelm::Sbom {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Sends the log through the plugin's forwarders into a test host while German is on. The host then
// holds each line twice, as shown in Log and as agents read it in EnglishLog, and the tests
// compare the two. FHost is a member, so it exists before the constructor's body connects the
// sinks.
class GermanEngineTexts : public ::testing::Test
{
protected:
    GermanEngineTexts()
    {
        Loc::SetGerman(true);
        LOG.SetSink(&ForwardEngineLog);
        LOG.SetBilingualSink(&ForwardPluginLog);
    }
    // Language and sink are global and outlive the fixture, so both are put back here, while FHost
    // still exists; the body of a destructor runs before the members go.
    ~GermanEngineTexts() override
    {
        LOG.SetSink(nullptr);
        Loc::SetGerman(false);
    }

    /// The lines that the Kelm tab shows, or that agents read, from the ASkip-th on.
    static std::string LinesFrom(const std::vector<std::string>& ALines, size_t ASkip)
    {
        return Join(
            TStringArray(ALines.begin() + static_cast<std::ptrdiff_t>(std::min(ASkip, ALines.size())), ALines.end()),
            "\n");
    }

    /// A package of the settings in a folder, whose manifest lists config.json with the wrong checksum.
    std::string DamagedPackage() const
    {
        // The file itself is present and readable. A SHA-256 has 64 hexadecimal digits, so the
        // "00" of the manifest cannot match any content, and the checksum is the reason for the
        // refusal.
        FFolder.Write("damaged/config.json", "{}");
        FFolder.Write("damaged/manifest.json",
                      R"({"format": 1, "parts": ["lists"], "files": [{"path": "config.json", "sha256": "00"}]})");
        return FFolder.Path("damaged");
    }

    Testing::TTestHost FHost;
    Testing::TScratchFolder FFolder;
};

TEST_F(GermanEngineTexts, TheLogShowsNoEnglishPieceOfAComposedLine)
{
    // Each case runs an action that logs lines built from several parts and lists English pieces
    // of them. A piece has to occur in the English log and be absent from the German one.
    const struct
    {
        const char* Run;
        std::function<void(const Testing::TScratchFolder&)> Action;
        std::vector<const char*> EnglishPieces;
    } cases[] = {
        {"an SPDX export that fails",
         [](const auto& AFolder) {
             TSBOMEngine engine(Testing::BinPath("Plugins/Kelm_SBOM_Engine.so"));
             // "[1]" is valid JSON but an array, so the export gets past parsing and fails on the
             // missing object.
             EXPECT_EQ(engine.ExportSpdx(AFolder.Write("List.cdx.json", "[1]"), ""), erEngineError);
         },
         {"NOT written", "is no JSON object"}},
        {"an SPDX export of an SBOM that lacks what SPDX needs",
         [](const auto& AFolder) {
             TSBOMEngine engine(Testing::BinPath("Plugins/Kelm_SBOM_Engine.so"));
             // The SBOM has a name and little else. The gaps are logged while the export still
             // ends with erDone, so this case covers lines that accompany a success.
             const auto sbom = AFolder.Write(
                 "Bare.cdx.json",
                 R"({"bomFormat": "CycloneDX", "specVersion": "1.7", "metadata": {"component": {"name": "A"}}})");
             EXPECT_EQ(engine.ExportSpdx(sbom, ""), erDone);
         },
         {"has no valid serialNumber", "has no usable", "names no manufacturer", "the time of the export"}},
        {"what a package's build file adds",
         [](const auto& AFolder) {
             AFolder.Write("Pack/tmsbuild.yaml", "application:\n  description: Parts\n  url: https://a.example\n"
                                                 "  docs: https://docs.example\n");
             // Only the name and the folder are set, which leaves description, website and
             // documentation to be taken from the build file and reported as added.
             TPackage package;
             package.PackageName = "Pack";
             package.BasePath = AFolder.Path("Pack");
             CompleteFromTmsBuildYaml(package);
         },
         {"description", "website", "documentation", " from "}},
        {"an export and a merge of the settings",
         [](const auto& AFolder) {
             const TSettingsBundle bundle(AFolder.Path("data"));
             bundle.ExportTo(AFolder.Path("package"), {stDetection, stScanner, stPackageMap, stVirtualSboms});
             // A second bundle on the same data folder merges back what the first one exported, so
             // the log names the outcome for the single parts, the mode and the parts that the
             // package lacks.
             TSettingsBundle(AFolder.Path("data")).ImportFrom(AFolder.Path("package"), {}, simMerge, false);
         },
         {"Settings import", "detection", "scanner", "unchanged", "the package has none", "added", "merge",
          "virtualsboms"}},
        {"the imports of damaged Windows programs",
         [](const auto& AFolder) {
             // An empty file and one of 12 bytes that starts with the "MZ" signature: both are
             // shorter than the 64 bytes of a DOS header, so neither can be read as a program.
             for (const auto* bytes : {"", "MZ too short"}) {
                 TDLLList list;
                 ReadPEImportsMemMap(AFolder.Write("App.exe", bytes), list);
             }
         },
         {"failed", "File too small"}},
    };
    for (const auto& [run, action, pieces] : cases) {
        // The host is shared by the cases and its logs keep growing. The sizes taken before the
        // action let the checks see the lines of this case alone; a piece left by an earlier one
        // could otherwise satisfy or break them.
        const auto shownBefore = FHost.Log().size();
        const auto englishBefore = FHost.EnglishLog().size();
        action(FFolder);
        const auto shown = LinesFrom(FHost.Log(), shownBefore);
        const auto english = LinesFrom(FHost.EnglishLog(), englishBefore);
        for (const auto* piece : pieces) {
            // This check gives the next one its worth: a piece that the engine no longer writes
            // would be absent from the German log too and would pass there unnoticed.
            EXPECT_THAT(english, HasSubstr(piece)) << run;
            EXPECT_THAT(shown, Not(HasSubstr(piece))) << run;
        }
    }
}

TEST_F(GermanEngineTexts, AReasonThatTheEngineRaisesReadsInGerman)
{
    try {
        TSettingsBundle(FFolder.Path("data")).ImportFrom(DamagedPackage(), {}, simReplace, false);
        // Reached when nothing is thrown; without it an import that accepts the package would let
        // the test pass with no check made.
        FAIL() << "a package whose checksum does not match was imported";
    } catch (const ESettingsBundleInvalid& error) {
        const auto text = EngineErrorText(error);
        // The English side has to equal the exception's own message exactly, since that is what
        // agents read. The German side is checked by the part that names the cause.
        EXPECT_EQ(text.English, error.what());
        EXPECT_THAT(text.English, HasSubstr("checksum of \"config.json\" does not match"));
        EXPECT_THAT(text.Shown, HasSubstr("Die Prüfsumme von \"config.json\" stimmt nicht"));
    }
}

TEST_F(GermanEngineTexts, TheJsonParsersReasonInsideAnEngineReasonReadsInGerman)
{
    const auto path = FFolder.Write("broken.cdx.json", R"({"bomFormat":)");
    try {
        LoadJsonObject(path);
        FAIL() << "a broken file was read";
    } catch (const EJSONException& error) {
        const auto text = EngineErrorText(error);
        EXPECT_EQ(text.English, path + " is not valid JSON: Expected a value (line 1, column 14)");
        // Two wordings are nested here: the engine's sentence around the path and the parser's
        // reason inside it. Both have to be translated, down to the words for line and column,
        // while the path and the numbers stay.
        EXPECT_EQ(text.Shown, path + " ist kein gültiges JSON: Wert erwartet (Zeile 1, Spalte 14)");
    }
}

TEST_F(GermanEngineTexts, ACaughtErrorShowsTheGermanFormItCarriesOrTheEnginesWording)
{
    // The German form leaves out the reason that the English one gives, so the two cannot be taken
    // for translations of each other: the expected text can come only from the form that the
    // exception carries.
    const EOSError platform("Cannot lock /data/a.json: the lock is held", EAGAIN, "Kann /data/a.json nicht sperren");
    // The system's reason inside the engine's sentence reads in German with it.
    const auto reason = [&] {
        // A real failed read supplies the system's reason in both languages, so the test does not
        // depend on how the platform words it.
        try {
            ReadFileBytes(FFolder.Path("missing.json"));
        } catch (const EOSError& error) {
            return Loc::TBilingual{error.GermanMessage, error.what()};
        }
        return Loc::TBilingual{};
    }();
    // Stops the test both when the read threw nothing, which leaves the pair empty, and when the
    // error came without a German form.
    ASSERT_FALSE(reason.Shown.empty());
    // A plain Exception has no German form of its own. Its English message has to be recognised as
    // the CannotWrite wording, and the reason inserted in it translated as well.
    const Exception engine(Format(LogLines::CannotWrite.English, "/data/b.json", reason.English));
    const struct
    {
        // A reference, because a copy into std::exception would cut off the derived part and with
        // it the German message of EOSError. Both errors are locals declared before the table, so
        // they outlive it.
        const std::exception& Error;
        std::string Shown;
    } cases[] = {
        {platform, "Kann /data/a.json nicht sperren"},
        {engine, "/data/b.json lässt sich nicht schreiben: " + reason.Shown},
    };
    for (const auto& [error, shown] : cases) {
        const auto text = EngineErrorText(error);
        EXPECT_EQ(text.English, error.what());
        EXPECT_EQ(text.Shown, shown);
    }
}

/// A word that files store or a command line takes stays what it is; a German window names it by its caption.
TEST_F(GermanEngineTexts, AStoredWordShowsItsGermanCaption)
{
    // Four words have a caption that differs from what is stored; "github" stands for a word
    // without a German form, which is shown as it is.
    const struct
    {
        std::string Shown, Stored, German;
    } cases[] = {
        {EngineText(DefinitionOf(stDetection).Name).Shown, "detection", "Paketerkennung"},
        {EngineText(ImportModeName(simMerge)).Shown, "merge", "Zusammenführen"},
        {EngineText(EngineResultText(erNoMapFile)).Shown, "no MAP file", "keine MAP-Datei"},
        {PackageKindCaption("component"), "component", "Komponente"},
        {PackageKindCaption("github"), "github", "github"},
    };
    for (const auto& [shown, stored, german] : cases)
        EXPECT_EQ(shown, german) << stored;
    // German is still on here, yet the names come back in English: the caption is made for display
    // and does not replace the word that is stored.
    EXPECT_EQ(DefinitionOf(stDetection).Name, "detection");
    EXPECT_EQ(ImportModeName(simMerge), "merge");
}

TEST_F(GermanEngineTexts, EveryReferenceTypeHasAGermanCaptionThatReadsBackAsTheType)
{
    TStringArray captions;
    for (const auto& word : ExternalReferenceTypeWords()) {
        // Goes from the stored word to the caption and back. The way back uses the caption in
        // capitals, which shows that reading a caption ignores case.
        const auto caption = CaptionOfWord(ExternalReferenceTypeWords(), word.Stored);
        EXPECT_NE(caption, word.Stored);
        EXPECT_EQ(WordOfCaption(ExternalReferenceTypeWords(), UpperCase(caption)), word.Stored) << caption;
        captions.push_back(UpperCase(caption));
    }
    // Sorted first because adjacent_find compares neighbours only. The captions are compared in
    // capitals since two that differ just in case could not be told apart when read back.
    std::ranges::sort(captions);
    EXPECT_EQ(std::ranges::adjacent_find(captions), captions.end()) << "two types share a caption";
    // Compares with the engine's own list of types, so a type added there without a caption makes
    // the counts differ.
    EXPECT_EQ(captions.size(), std::size(ExternalReferenceTypes));
}

/// Each refusal of a change of the SBOM settings, as the dialogs and sbom_set_config give it, has its German text with
/// the same values and is read back by its own wording rather than by a wider one that would also fit it.
TEST(SbomConfigErrors, EveryOneReadsBackInGerman)
{
    // Needs neither the host nor the fixture's sinks: the table of refusals is checked directly
    // against ConfigErrorText, the function that finds the wording of a finished English text.
    Testing::ExpectEachWordingReadsBackInGerman(ConfigErrors::All, ConfigErrorText);
}

} // namespace
} // namespace Kelm::Sbom
