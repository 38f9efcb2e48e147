// TTempFolder is what every other test keeps its files in, so it is checked here with the standard library and the
// test support's own reads.
#include "platform/os/Environment.h"
#include "platform/os/Process.h"
#include "platform/os/TempFolder.h"
#include "platform/os/WriteSeam.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <optional>

namespace Kelm {
namespace {

namespace fs = std::filesystem;
using namespace std::string_view_literals;

TEST(TempFolder, IsAFreshPrivateFolderOfTheTemporaryOne)
{
    const TTempFolder first("kelm-check");
    const TTempFolder second("kelm-check");
    EXPECT_NE(first.Path(), second.Path());
    for (const auto* folder : {&first, &second}) {
        const fs::path path(folder->Path());
        EXPECT_EQ(path.parent_path(), fs::canonical(TemporaryFolder()));
        EXPECT_TRUE(path.filename().string().starts_with("kelm-check-")) << path;
        struct stat status
        {};
        ASSERT_EQ(stat(path.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0700U);
        EXPECT_TRUE(fs::is_empty(path));
    }
}

TEST(TempFolder, WritesExactBytesBelowItselfAndTakesThemAlongWhenItGoes)
{
    std::optional<TTempFolder> folder(std::in_place);
    const auto root = folder->Path();
    constexpr auto bytes = "begin\r\nend.\0\xFF"sv;
    const auto file = folder->Write("unit dir\\Sub/a.pas", bytes);
    EXPECT_EQ(file, root + "/unit dir/Sub/a.pas");
    EXPECT_EQ(*folder / "unit dir\\Sub", root + "/unit dir/Sub");
    EXPECT_EQ(Testing::ReadBytes(file), bytes);

    // A test that makes every write fail must still leave nothing behind.
    const TScopedWriteHook refuseAll([](TWriteStep, const std::string&) { return EIO; });
    folder.reset();
    EXPECT_FALSE(fs::exists(root));
}

TEST(TestProgram, TakesItsTemporaryFilesAlongWhenKilled)
{
    // This very program, repeating a test until it is killed, as a test's time limit or a test's hard end does.
    const Testing::TScratchFolder folder;
    TChildProcess program(
        {.Program = fs::read_symlink("/proc/self/exe"),
         .Arguments = {"--gtest_filter=TempFolder.IsAFreshPrivateFolderOfTheTemporaryOne", "--gtest_repeat=-1"},
         .Environment = {"TMPDIR=" + folder.Path()}});
    // Its tests run once its folder has its watcher.
    std::string printed;
    ASSERT_TRUE(Testing::WaitUntil([&] {
        if (const auto piece = program.Read(std::chrono::milliseconds(20)))
            printed += piece->Output;
        return printed.find("[ RUN ") != std::string::npos;
    }));
    ASSERT_FALSE(fs::is_empty(folder.Path()));
    program.Kill();
    EXPECT_TRUE(Testing::WaitUntil([&] { return fs::is_empty(folder.Path()); }, std::chrono::seconds(10)));
}

} // namespace
} // namespace Kelm
