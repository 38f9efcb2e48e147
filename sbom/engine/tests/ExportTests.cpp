// The engine as its callers see it: a loaded module and its flat exports.
#include "platform/os/Environment.h"
#include "platform/os/Files.h"
#include "platform/os/Module.h"
#include "platform/os/TempFolder.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/Unicode.h"
#include "sbom/engine/contract/EngineContract.h"
#include "tests/support/TestSupport.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <malloc.h>

// Takes the signature from the contract header and the symbol's name from the same word, so the
// two cannot drift apart. The lookup runs at each use, which matters after Reload: a pointer
// fetched earlier belongs to the unloaded module.
#define ENGINE(name) FEngine.Find<decltype(name)>(#name)

namespace Kelm::Sbom {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

// Global, because the log callback is a plain function without a context argument.
std::vector<std::string> Logged;

// Joins level and text, as in "2 Settings NOT exported: no target", so one comparison covers both.
void Record(std::int32_t ALevel, const char16_t* AMessage)
{
    Logged.push_back(fmt::format("{} {}", ALevel, ToUtf8(AMessage)));
}

// Loads the engine for each test and records its log. The order of the fields matters: the
// temporary folder comes first, since the SBOM is written into it during construction, and the
// module is released before that folder is removed.
class EngineExports : public testing::Test
{
protected:
    EngineExports()
    {
        Logged.clear();
        ENGINE(SBOM_SetLogCallback)(Record);
    }

    // Unloads the engine and loads it again. The check that it is really gone from memory is
    // essential, since a module that stays mapped would keep its state and tests of a fresh load
    // would prove nothing. The log callback is not set again here.
    void Reload()
    {
        FEngine.Unload();
        ASSERT_FALSE(IsModuleMapped(FPath));
        FEngine = TModule(FPath);
    }

    std::u16string File(std::string_view AName, std::string_view ABytes) const
    {
        return ToUtf16(FTemp.Write(AName, ABytes));
    }
    static std::vector<std::string> TakeLog() { return std::exchange(Logged, {}); }

    TTempFolder FTemp;
    std::string FPath = Testing::BinPath("Plugins/Kelm_SBOM_Engine.so");
    TModule FEngine{FPath};
    // The name is not plain ASCII, so tests that pass this path also cover its way through UTF-16.
    std::u16string FSbom =
        File("Größe.cdx.json", ReadFileBytes(Testing::SourcePath("sbom/engine/tests/fixtures/Stock.cdx.json")));
};

TEST_F(EngineExports, TextsAreCutButAlwaysTerminated)
{
    EXPECT_EQ(ENGINE(SBOM_GetContractVersion)(), 9);
    // Without a buffer the call just returns the length, which does not count the terminator.
    const auto length = ENGINE(SBOM_GetVersion)(nullptr, 0);
    for (const auto capacity : {-1, 0, 1, length, length + 1}) {
        std::u16string buffer(64, u'#');
        // The buffer is full of "#", so what was written can be told from what was not. With
        // capacity 1 the zero stands at 0 and the first "#" at 1; with -1 or 0 nothing may be
        // written. The result is the full length in each case.
        EXPECT_EQ(ENGINE(SBOM_GetVersion)(buffer.data(), capacity), length);
        EXPECT_EQ(buffer.find(u'\0'), capacity > 0 ? capacity - 1 : buffer.npos) << capacity;
        EXPECT_EQ(buffer.find(u'#'), std::max(capacity, 0)) << capacity;
    }
}

TEST_F(EngineExports, ValidationSaysHowMuchRoomItNeeds)
{
    const auto validate = ENGINE(SBOM_ValidateFileEx);
    std::int32_t needed = 0;
    // Spaces around the path and the profile, and the profile's case, must not matter. The call
    // has no room for the result but still returns the number of errors and the length needed.
    const auto errors = validate((u" " + FSbom).c_str(), u" BSI ", nullptr, 0, &needed);
    EXPECT_GT(errors, 0);
    EXPECT_THAT(TakeLog(), ElementsAre(StartsWith("0 SBOM_ValidateFile: Größe.cdx.json -> ")));

    std::u16string buffer(static_cast<std::size_t>(needed) + 1, u'#');
    // The capacity is one short, because the length needed leaves out the terminator. The count of
    // errors stays right although the text is cut.
    EXPECT_EQ(validate(FSbom.c_str(), u"bsi", buffer.data(), needed, nullptr), errors);
    EXPECT_EQ(TakeLog().at(0), fmt::format("1 SBOM_ValidateFile: result truncated - needs {} chars, buffer holds {}",
                                           needed + 1, needed));
    EXPECT_EQ(ENGINE(SBOM_ValidateFile)(FSbom.c_str(), u"bsi", buffer.data(), needed + 1), errors);
    EXPECT_TRUE(TJson::Parse(ToUtf8(buffer.c_str())).Has("findings"));
}

/// A caller that comes again with room for a result that did not fit gets the first call's answer, not a second
/// validation: a file that changed in place but kept its size and time would otherwise read as broken JSON now.
TEST_F(EngineExports, TheCallForAResultThatDidNotFitTakesTheFirstValidationsAnswer)
{
    const auto validate = ENGINE(SBOM_ValidateFileEx);
    const auto path = ToUtf8(FSbom);
    const auto original = ReadFileBytes(path);
    const auto overwrite = [&](const std::string& ABytes) { std::ofstream(path, std::ios::binary) << ABytes; };
    // Replaces the first character by another of the same length and sets the old time again, so
    // neither size nor time gives the change away.
    const auto breakInPlace = [&] {
        const auto modified = std::filesystem::last_write_time(path);
        overwrite("[" + original.substr(1));
        std::filesystem::last_write_time(path, modified);
    };
    const auto restore = [&] { overwrite(original); };
    std::int32_t needed = 0;
    const auto errors = validate(FSbom.c_str(), u"bsi", nullptr, 0, &needed);
    // An unreadable file counts as 1 finding, so more than 1 is needed to tell the first answer
    // from a new validation.
    ASSERT_GT(errors, 1);
    std::u16string small(16, u'#');
    std::u16string whole(static_cast<std::size_t>(needed) + 1, u'#');

    const struct
    {
        const char* Case;
        std::function<void()> Between;
        std::int32_t Capacity;
        const char16_t* Profile;
        // The rows build on each other, so their order counts. The first leaves the answer
        // waiting, the second collects it, and the third therefore validates the broken file. The
        // fourth leaves a new answer waiting, which the fifth must not get because it asks for
        // another profile.
        std::int32_t Expected;
    } cases[] = {
        {"unchanged, again without room", [] {}, 16, u"BSI", errors},
        {"changed in place, with its size and time", breakInPlace, needed + 1, u" bsi ", errors},
        {"answered once only", [] {}, needed + 1, u"bsi", 1},
        {"changed", restore, 16, u"bsi", errors},
        {"for another profile", breakInPlace, needed + 1, u"cyclonedx", 1},
    };
    for (const auto& [name, between, capacity, profile, expected] : cases) {
        between();
        // Picks the buffer that really has the stated room. The capacities were computed before
        // the loop, so a call that changes needed does not alter them.
        auto& buffer = capacity == 16 ? small : whole;
        EXPECT_EQ(validate(FSbom.c_str(), profile, buffer.data(), capacity, &needed), expected) << name;
    }
    restore();
    EXPECT_EQ(validate(FSbom.c_str(), u"bsi", nullptr, 0, &needed), errors);
    breakInPlace();
    EXPECT_EQ(validate(FSbom.c_str(), u"bsi", whole.data(), static_cast<std::int32_t>(whole.size()), nullptr), errors);
    EXPECT_TRUE(TJson::Parse(ToUtf8(whole.c_str())).Has("findings")) << "the whole first answer";
}

TEST_F(EngineExports, AnUnreadableSbomIsOneFinding)
{
    // An array, an object that is not closed, a byte that is not UTF-8, and nesting deep enough to
    // exhaust a careless parser. Each must come back as a finding with an error in the log and not
    // as a failure code.
    for (const auto& content : {std::string("[]"), std::string("{"), std::string("\xFF"), std::string(100'000, '[')}) {
        std::u16string buffer(4096, u'\0');
        EXPECT_EQ(ENGINE(SBOM_ValidateFile)(File("bad", content).c_str(), nullptr, buffer.data(), 4096), 1);
        EXPECT_THAT(ToUtf8(buffer.c_str()), testing::HasSubstr("CDX001"));
        EXPECT_THAT(TakeLog(), ElementsAre(StartsWith("2 SBOM_ValidateFile: ")));
    }
}

TEST_F(EngineExports, GenerationHandsOutThePathAlwaysAndTheGapsOnSuccess)
{
    const auto generate = ENGINE(SBOM_GenerateFromProject);
    std::u16string path(1024, u'\0');
    // Old content in both outputs shows that a refused call clears them, so a caller cannot take
    // them for a result.
    std::u16string gaps = u"old";
    std::int32_t needed = 7;
    EXPECT_EQ(generate(nullptr, nullptr, nullptr, path.data(), 1024, gaps.data(), 3, &needed), erInvalidArguments);
    EXPECT_EQ(gaps[0], 0);
    EXPECT_EQ(needed, 0);
    EXPECT_EQ(generate(u"missing.dproj", nullptr, nullptr, nullptr, 0, nullptr, 0, nullptr), erFileNotFound);

    const auto project = File("Größe.dproj", R"(<Project><PropertyGroup Condition="'$(Base)'!=''">
        <SBOM_Enabled>True</SBOM_Enabled></PropertyGroup></Project>)");
    EXPECT_EQ(generate(project.c_str(), u"Linux64", nullptr, path.data(), 1024, nullptr, 0, nullptr), erNoMapFile);
    // The path is filled in although the generation failed. It equals that of the stock SBOM
    // because project and SBOM share folder and base name.
    EXPECT_EQ(path.c_str(), FSbom);

    // A real program serves as the project's output. With the map file first empty and then
    // filled, the calls get one stage further each time.
    File("Größe", ReadFileBytes("/bin/true"));
    File("Größe.map", "");
    EXPECT_EQ(generate(project.c_str(), u"Linux64", nullptr, path.data(), 1024, nullptr, 0, nullptr), erMapUnreadable);
    File("Größe.map", "Detailed map of segments\n 0001:0 M=Größe\n");
    TakeLog();
    gaps.resize(50);
    EXPECT_EQ(generate(project.c_str(), u"Linux64", nullptr, path.data(), 0, gaps.data(), 50, &needed), erDone);
    // Room for 50 means 49 characters and the terminator, so the cut falls inside the escape of
    // "ö". A shortened list is therefore not valid JSON, and a caller has to come again with more
    // room.
    EXPECT_EQ(ToUtf8(gaps.c_str()), R"({"gaps":[{"kind":"unresolved-unit","name":"Gr\u00)");
    EXPECT_THAT(
        TakeLog(),
        testing::IsSupersetOf(
            {StartsWith("1 SBOM_GenerateFromProject: output path truncated - "),
             StartsWith(fmt::format("1 SBOM_GenerateFromProject: gap list truncated - needs {} chars", needed + 1))}));
    // A full generation must not leave anything behind that keeps the module in memory.
    Reload();
}

TEST_F(EngineExports, FailuresBecomeCodes)
{
    const auto validate = ENGINE(SBOM_ValidateFile);
    const auto report = ENGINE(SBOM_GenerateReport);
    const auto spdx = ENGINE(SBOM_ExportSpdx);
    EXPECT_EQ(validate(u" ", nullptr, nullptr, 0), erInvalidArguments);
    EXPECT_EQ(report(nullptr, nullptr, nullptr, nullptr), erInvalidArguments);
    EXPECT_EQ(report(u"missing", nullptr, nullptr, nullptr), erFileNotFound);
    EXPECT_EQ(spdx(nullptr, nullptr), erInvalidArguments);
    EXPECT_EQ(spdx(u"missing", nullptr), erFileNotFound);
    // The failures so far are reported by their code alone. Those below also leave a line in the
    // log.
    EXPECT_THAT(TakeLog(), IsEmpty());

    const auto list = File("list", "[]");
    // With both a missing file and an unknown profile, validation reports the file, while the
    // report in the next line rejects the profile.
    EXPECT_EQ(validate(u"missing", u"foo", nullptr, 0), erFileNotFound);
    EXPECT_EQ(report(u"missing", nullptr, u"foo", nullptr), erInvalidArguments);
    // The file is valid JSON but an array, which ends in an exception inside the engine. It must
    // arrive here as a code and a log line.
    EXPECT_EQ(report(list.c_str(), nullptr, nullptr, nullptr), erEngineError);
    EXPECT_EQ(spdx(list.c_str(), nullptr), erEngineError);
    EXPECT_EQ(ENGINE(SBOM_ExportSettings)(u" ", nullptr), erInvalidArguments);
    EXPECT_EQ(ENGINE(SBOM_ImportSettings)(nullptr, nullptr, nullptr, 0), erInvalidArguments);
    EXPECT_THAT(TakeLog(), ElementsAre("2 SBOM_ValidateFile: file not found: missing",
                                       "2 SBOM_GenerateReport: unknown profile \"foo\"", StartsWith("2 SBOMReport: "),
                                       StartsWith("2 SBOM_GenerateReport: EJSONException - "),
                                       StartsWith("2 SPDX NOT written: EJSONException - "),
                                       "2 Settings NOT exported: no target", "2 Settings NOT imported: no package"));
}

TEST_F(EngineExports, UnloadingForgetsTheCallbackAndTheDataFolder)
{
    const auto target = ToUtf16(FTemp / "out.zip");
    // The space in front, the one at the end and the backslash must all go: the log names the
    // folder without them.
    ENGINE(SBOM_SetDataDir)(ToUtf16(" " + FTemp / "data\\ ").c_str());
    ASSERT_EQ(ENGINE(SBOM_ExportSettings)(target.c_str(), u"packagemap"), erDone);
    EXPECT_THAT(TakeLog(), testing::Contains(StartsWith("0 Settings exported from " + FTemp / "data to ")));

    Reload();
    ASSERT_EQ(ENGINE(SBOM_ExportSettings)(target.c_str(), u"packagemap"), erDone);
    // The export succeeds, but the callback was forgotten with the old module, so nothing arrives.
    EXPECT_THAT(TakeLog(), IsEmpty());
    ENGINE(SBOM_SetLogCallback)(Record);
    ASSERT_EQ(ENGINE(SBOM_ExportSettings)(target.c_str(), u"packagemap"), erDone);
    // The folder set before is forgotten too, so the default below the program data folder applies
    // again.
    EXPECT_THAT(TakeLog(), testing::Contains(StartsWith("0 Settings exported from " + ProgramDataFolder())));
}

TEST_F(EngineExports, LoadingReportingAndUnloadingDoesNotGrowMemory)
{
    const auto heapAfter = [this](int cycles) {
        for (int i = 0; i < cycles; ++i) {
            Reload();
            // Reload drops the callback, so no log lines pile up in this process and distort the
            // measurement.
            EXPECT_EQ(ENGINE(SBOM_GenerateReport)(FSbom.c_str(), nullptr, u"bsi", nullptr), erDone);
        }
        const auto heap = mallinfo2();
        // Adds the blocks that malloc maps separately, since large ones are not part of the first
        // number.
        return heap.uordblks + heap.hblkhd;
    };
    // Ten rounds first, so that memory taken once and kept is not counted as growth. The 100
    // rounds after them may then add 200,000 bytes, which is 2,000 per round.
    const auto warm = heapAfter(10);
    EXPECT_LE(heapAfter(100), warm + 200'000);
}

} // namespace
} // namespace Kelm::Sbom
