// A plug-in that installs a hook of the whole process, as the MCP plug-in's write guard is, loaded and unloaded
// through the host while other threads write.
#include "common/plugin/Kelm.Plugin.SettingsFiles.h"
#include "host/package/Kelm.Main.LoadedPluginList.h"
#include "host/tests/support/HostInstallation.h"
#include "host/tests/support/TestHost.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Module.h"
#include "platform/os/Path.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

namespace Kelm::Testing {
namespace {

constexpr std::string_view QuietSettings = R"({"autoStart": false})";

/// Threads that write all the time, each asking the write guard at every write.
class TWriters
{
public:
    explicit TWriters(const TScratchFolder& AFolder)
    {
        for (int writer = 0; writer < 4; ++writer)
            FThreads.emplace_back([this, path = AFolder.Path(fmt::format("absent{}", writer))](std::stop_token AStop) {
                while (!AStop.stop_requested()) {
                    // Asks the guard and finds nothing to delete, so that almost all of the time is spent inside it.
                    EXPECT_FALSE(DeleteFile(path));
                    ++FWrites;
                }
            });
    }

    /// Whether every thread got on with its writes, by many writes in all.
    [[nodiscard]] bool GoOn() const
    {
        const int before = FWrites;
        return WaitUntil([&] { return FWrites > before + 1000; });
    }

private:
    std::atomic<int> FWrites = 0;
    std::vector<std::jthread> FThreads;
};

TEST(PluginUnload, WritersOnOtherThreadsOutliveTheWriteGuardOfTheMcpPlugin)
{
    const auto settings = SuiteSettingsFile("mcp-config.json");
    ForceDirectories(ExtractFileDir(settings));
    WriteBytes(settings, QuietSettings);
    const TScratchFolder scratch;
    std::filesystem::create_symlink(settings, scratch.Path("settings.json"));
    const THostInstallation installation({"Kelm_McpPlugin"});
    const auto plugin = installation.Path("Plugins/Kelm_McpPlugin.so");
    TTestHost host;
    const TWriters writers(scratch);

    // Each unload catches some writers inside the guard, and the next write of each comes after it.
    for (int round = 0; round < 3; ++round) {
        TLoadedPluginList plugins(host.Logger());
        plugins.LoadPlugins(installation.Path("Plugins"), host.Registry().Lookup());
        ASSERT_TRUE(IsModuleMapped(plugin));
        EXPECT_THROW(ReplaceFileBytes(scratch.Path("settings.json"), QuietSettings), EOSError)
            << "the guard is installed";
        ASSERT_TRUE(writers.GoOn());

        plugins.UnloadPlugins();
        EXPECT_FALSE(IsModuleMapped(plugin));
        ASSERT_TRUE(writers.GoOn());
        ReplaceFileBytes(scratch.Path("settings.json"), QuietSettings); // no guard any more
    }
}

} // namespace
} // namespace Kelm::Testing
