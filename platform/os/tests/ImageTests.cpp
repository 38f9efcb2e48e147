/*
 * Reads exports and version resources from real binaries, whole and damaged. BuildLibrary makes a
 * Windows library out of a resource script, and the last test uses a stripped copy of a sample
 * module. ForEachDamage hands cut and overwritten copies to a reader, and the tests collect the
 * distinct answers, which shows that the damage reached the parts it was meant to reach. The MinGW
 * windres and ld for both machines, and strip, must be installed.
 */
#include "platform/os/ElfFile.h"
#include "platform/os/Files.h"
#include "platform/os/PeFile.h"
#include "platform/os/Process.h"
#include "platform/os/TempFolder.h"
#include "platform/os/VersionResource.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>

#include <fstream>
#include <set>

namespace Kelm {
namespace {

using enum TVersionResourceState;
using Testing::SourcePath;

struct Images : testing::Test
{
    TTempFolder Folder;

    // The tools run inside Folder, so bare names such as version.o land there. ASSERT_TRUE leaves
    // only Run, so a caller goes on to its next step after a failure.
    void Run(const std::string& AProgram, const std::vector<std::string>& AArguments) const
    {
        const auto result =
            RunAndCapture({.Program = AProgram, .Arguments = AArguments, .WorkingFolder = Folder.Path()});
        ASSERT_TRUE(result.Succeeded()) << result.Output;
    }

    /// A library with nothing in it but a version resource, made by the real Windows tool chain.
    std::string BuildLibrary(const std::string& AMachine, const std::string& ADefine) const
    {
        Run(AMachine + "-w64-mingw32-windres",
            {"-D" + ADefine, SourcePath("platform/os/tests/fixtures/version.rc"), "version.o"});
        // The library has no code, hence the entry address 0. Each build overwrites sample.dll, so
        // a path from an earlier call then names the newer library.
        Run(AMachine + "-w64-mingw32-ld", {"--dll", "-e0", "-s", "-o", "sample.dll", "version.o"});
        return Folder / "sample.dll";
    }

    /// Cuts the file at many lengths, and overwrites each word of its start and end with extreme values.
    void ForEachDamage(const std::string& AOriginal, const std::function<void(const std::string&)>& ARead) const
    {
        const auto bytes = ReadFileBytes(AOriginal);
        // The step grows with the length: every size up to 16 is tried, then 18 and 20, and near
        // 1600 the step is about 100. Headers are cut finely, while long files need few rounds.
        for (std::size_t size = 0; size < bytes.size(); size += 1 + size / 16)
            ARead(Folder.Write("damaged", bytes.substr(0, size)));

        constexpr std::size_t margin = 3000;
        const auto path = Folder.Write("damaged", bytes);
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        for (std::size_t offset = 0; offset + 4 <= bytes.size(); offset += 2) {
            // With 10,000 bytes, offsets 0 to 3000 and from 7000 on are tested, and the middle is
            // skipped.
            if (offset > margin && offset + margin < bytes.size())
                continue;
            // The original word comes last and repairs the file before the next offset. The flush
            // is needed because ARead gets the path and not this stream.
            for (const char* word : {"\xFF\xFF\xFF\xFF", "\0\0\0\0", "\0\0\0\x80", bytes.data() + offset}) {
                file.seekp(static_cast<std::streamoff>(offset)).write(word, 4).flush();
                ARead(path);
            }
        }
    }
};

TEST_F(Images, VersionResourcesOfWindowsFilesAreRead)
{
    for (const std::string machine : {"i686", "x86_64"}) {
        const auto path = BuildLibrary(machine, "LANGUAGE_ID=0x407");
        EXPECT_EQ(TPeFile(path).Is64Bit(), machine == "x86_64");
        const auto version = ReadVersionResource(path);
        EXPECT_EQ(version.State, vrComplete);
        EXPECT_EQ(version.FileVersionText(), "1.13.0.42");
        EXPECT_EQ(version.ProductVersion, (TVersionResource::TNumbers{5, 6, 7, 8}));
        EXPECT_EQ(version.Value("productname"), "Größe");
        EXPECT_EQ(version.Value("FileVersion"), "any text ");
        EXPECT_EQ(version.Value("Comments"), "");
    }
}

TEST_F(Images, TheStateTellsHowFarReadingGot)
{
    const auto otherLanguage = ReadVersionResource(BuildLibrary("x86_64", "LANGUAGE_ID=0x40C"));
    EXPECT_EQ(otherLanguage.State, vrComplete);
    EXPECT_THAT(otherLanguage.Strings, testing::IsEmpty());

    const auto path = BuildLibrary("x86_64", "NO_LANGUAGE");
    EXPECT_EQ(ReadVersionResource(path).State, vrNoTranslation);
    EXPECT_EQ(ReadVersionResource(path).FileVersionText(), "1.13.0.42");

    // The cut keeps everything up to the first 100 bytes of the resources, so the reader finds
    // them and then runs out of data.
    const auto resources = TPeFile(path).OffsetOfRva(TPeFile(path).Directory(TPeDirectory::Resources).value().Rva);
    EXPECT_EQ(ReadVersionResource(Folder.Write("cut.dll", ReadFileBytes(path).substr(0, *resources + 100))).State,
              vrDamaged);
    for (const auto& other : {Folder / "missing", Folder.Write("text", "MZ"), std::string("/bin/sh")})
        EXPECT_EQ(ReadVersionResource(other).State, vrMissing) << other;
}

TEST_F(Images, ADamagedWindowsFileGivesAStateNeverACrash)
{
    std::set<TVersionResourceState> states;
    ForEachDamage(BuildLibrary("x86_64", "LANGUAGE_ID=0x407"),
                  [&](auto& path) { states.insert(ReadVersionResource(path).State); });
    // A set is sorted, so the expected states stand in the order of their enum values.
    EXPECT_THAT(states, testing::ElementsAre(vrMissing, vrDamaged, vrNoTranslation, vrComplete));
}

TEST_F(Images, ADamagedModuleGivesAnErrorNeverACrash)
{
    Run("strip", {"-o", "module.so", SAMPLE_MODULE});
    std::set<std::pair<bool, bool>> answers;
    ForEachDamage(Folder / "module.so", [&](auto& path) {
        answers.emplace(ModuleFileExports(path, "CountCall"), ReadVersionResource(path).State == vrComplete);
    });
    EXPECT_EQ(answers.size(), 4u) << "the damage should reach the symbols and the resources, apart and together";
}

} // namespace
} // namespace Kelm
