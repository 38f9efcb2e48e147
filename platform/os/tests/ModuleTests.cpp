/*
 * Loads and unloads shared libraries for real and checks what can be learnt about a library
 * without loading it. The tests work on the sample module behind SAMPLE_MODULE or on copied,
 * stripped and cut-short variants in a temporary folder. Functions that the module exports, found
 * by name, report back from inside it: whether its static data is fresh, which path it takes for
 * its own and which texts it carries.
 */
#include "platform/os/ElfFile.h"
#include "platform/os/Environment.h"
#include "platform/os/FileReader.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Module.h"
#include "platform/os/Path.h"
#include "platform/os/Process.h"
#include "platform/os/Resources.h"
#include "platform/os/TempFolder.h"
#include "platform/os/VersionResource.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace Kelm {
namespace {

using testing::HasSubstr;
using testing::Not;

TEST(Module, IsInUseWhileMappedOrRunButNotForBeingOpen)
{
    const TTempFolder folder;
    const auto program = folder / "sleeper";
    std::filesystem::copy_file("/bin/sleep", program);
    const auto library = folder / "Sample.so";
    std::filesystem::copy_file(SAMPLE_MODULE, library);
    // A file that its owner may only read and a file that does not exist both have to count as not
    // in use.
    const auto readOnly = folder.Write("read-only.txt", "x");
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);
    for (const auto& path : {program, library, readOnly, folder / "missing"})
        EXPECT_FALSE(IsFileInUse(path)) << path;

    TChildProcess running({.Program = program, .Arguments = {"30"}});
    EXPECT_TRUE(IsFileInUse(program));
    running.Kill();
    // Without this wait the next check could run while the killed process still has the program
    // mapped.
    running.Wait(std::chrono::seconds(10));
    EXPECT_FALSE(IsFileInUse(program));

    {
        // The inner scope unloads the library at its end, before the last check opens the file
        // again.
        const TModule module(library);
        EXPECT_TRUE(IsFileInUse(library));
        const TFileReader open(library);
        EXPECT_TRUE(IsFileInUse(library));
    }
    const TFileReader open(library);
    EXPECT_FALSE(IsFileInUse(library)) << "an open file alone does not count";
}

TEST(Module, IsReallyGoneAfterUnloading)
{
    // CountCall adds one to a static counter inside the module. A library that stayed mapped after
    // the first round would answer 2 in the second, so 1 in each round proves a fresh load.
    for (int round = 0; round < 3; ++round) {
        TModule module(SAMPLE_MODULE);
        EXPECT_EQ(module.Find<int()>("CountCall")(), 1) << "state survived the unloading";
        EXPECT_STRNE(module.Find<const char*(const char*)>("Text")("DE.Menu.About"), "(none)");
        EXPECT_TRUE(IsModuleMapped(SAMPLE_MODULE));
        EXPECT_THAT(ReadFileBytes("/proc/self/maps"), HasSubstr("OsSampleModule.so"));

        module.Unload();
        EXPECT_FALSE(IsModuleMapped(SAMPLE_MODULE));
        EXPECT_THAT(ReadFileBytes("/proc/self/maps"), Not(HasSubstr("OsSampleModule.so")));
    }
}

TEST(Module, KnowsItsOwnFileExportsAndTexts)
{
    const TModule module(SAMPLE_MODULE);
    std::string path;
    module.Find<void(std::string&)>("GetPath")(path);
    EXPECT_EQ(path, ExpandFileName(SAMPLE_MODULE));
    EXPECT_EQ(OwnModulePath(), ProgramPath());
    // The module calls into the C library, but a function that it merely imports is not one of its
    // own.
    EXPECT_EQ(module.FindAddress("malloc"), nullptr);

    // Text answers with a pointer into one static string of the module, so each answer is compared
    // before the next call.
    const auto text = module.Find<const char*(const char*)>("Text");
    EXPECT_STREQ(text("de.menu.ABOUT"), "Über Kelm...");
    EXPECT_STREQ(text("DE.Form.Hint"), " a=b\\nzwei ");
    EXPECT_STREQ(text("DE.Empty"), "");
    EXPECT_STREQ(text("DE.Library.Text"), "Aus der Bücherei");
    EXPECT_FALSE(OwnResources().Find("DE.Menu.About"));
}

TEST(Module, AStrippedFileAnswersWithoutRunning)
{
    const TTempFolder folder;
    // A constructor in the module appends to this file as soon as the library is loaded, so the
    // file's absence proves that nothing below has run it.
    const TScopedEnvironmentVariable mark("KELM_SAMPLE_MARK", folder / "mark");
    const auto path = folder / "Stripped.so";
    ASSERT_TRUE(RunAndCapture({.Program = "strip", .Arguments = {"-o", path, SAMPLE_MODULE}}).Succeeded());

    EXPECT_THAT(TElfFile(path).Exports(), testing::IsSupersetOf({"CountCall", "GetPath", "Text"}));
    EXPECT_FALSE(ModuleFileExports(path, "__cxa_throw")) << "an import is no export";
    const auto resources = TResources::OfFile(path);
    // The length is given because the data holds a zero byte: a, zero, b, octal 377 and c make
    // five bytes.
    EXPECT_EQ(resources.Find("KELMPLUGINICON"), std::string_view("a\0b\377c", 5));
    EXPECT_THAT(resources.Names("DE."),
                testing::ElementsAre("DE.Empty", "DE.Form.Hint", "DE.Library.Text", "DE.Menu.About"));
    const auto version = ReadVersionResource(path);
    EXPECT_EQ(version.Value("ProductName"), "Sample");
    EXPECT_EQ(version.Value("FileDescription"), "Shows what a module carries");
    EXPECT_EQ(version.FileVersionText(), version.Value("FileVersion"));
    EXPECT_FALSE(FileExists(folder / "mark"));

    // Loading comes last and proves that the mark works at all; otherwise the check above would
    // pass for nothing.
    const TModule module(path);
    EXPECT_TRUE(FileExists(folder / "mark"));
}

TEST(Module, RefusesWhatIsNoWholeModule)
{
    const TTempFolder folder;
    const std::pair<std::string, int> cases[] = {
        {folder / "Missing.so", ErrorModuleNotFound},
        {"libkelm-missing.so", ErrorModuleNotFound},
        {"", ErrorModuleNotFound},
        {folder.Write("Text.so", "text"), ErrorBadImageFormat},
        {folder.Write("Half.so", ReadFileBytes(SAMPLE_MODULE).substr(0, 5000)), ErrorBadImageFormat},
    };
    for (const auto& [path, code] : cases)
        EXPECT_THAT([&] { TModule{path}; }, testing::Throws<EOSError>(testing::Field(&EOSError::ErrorCode, code)))
            << path;
    EXPECT_NE(TModule("libz.so.1").FindAddress("inflate"), nullptr);
}

} // namespace
} // namespace Kelm
