/*
 * Loads real plug-in modules from a scratch folder and checks what the list tells about them and
 * what the host logs. TKelmPluginService reads the list it was built on, so each LoadPlugins or
 * UnloadPlugins shows in the next GetPluginInfos. The host must exist before the list, which takes
 * its logger, and LoadPlugins takes the lookup of the host's registry.
 */
#include "host/package/Kelm.Main.LoadedPluginList.h"
#include "host/package/Kelm.Main.PluginService.Impl.h"
#include "host/tests/support/TestHost.h"
#include "platform/os/FileWrite.h"
#include "tests/support/ShownText.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace Kelm::Testing {
namespace {

using testing::ElementsAre;

TEST(PluginList, ListsFactsInLoadOrderAndReportsWhatStaysLoaded)
{
    const TScratchFolder folder;
    CopyFile(BinPath("../tests/modules/RawPlugin.so"), folder.Path("Pinned.so"));
    // The extension in capitals must be accepted too. Base.SO is copied second but loaded first,
    // so the order of the list is not the order of copying.
    CopyFile(BinPath("../tests/modules/BasePlugin.so"), folder.Path("Base.SO"));
    TTestHost host;
    TLoadedPluginList list(host.Logger());
    TKelmPluginService service(list);

    list.LoadPlugins(folder.Path(), host.Registry().Lookup());
    // A copy of the facts, because the path of the second plug-in is still needed for the expected
    // log line after the unloading.
    const auto plugins = service.GetPluginInfos().Plugins;
    ASSERT_EQ(plugins.size(), 2u);
    EXPECT_EQ(std::tie(plugins[0].Name, plugins[0].Version, plugins[0].Company, plugins[0].FilePath),
              std::tuple("BasePlugin", "1.0.0.0", "Quarnel Systems", folder.Path("Base.SO")));

    list.UnloadPlugins();
    // An empty folder name loads nothing and is logged as an error; the list stays empty.
    list.LoadPlugins("", host.Registry().Lookup());
    EXPECT_TRUE(service.GetPluginInfos().Plugins.empty());
    const auto warning = ShownLevel("Warning"), error = ShownLevel("Error");
    EXPECT_THAT(
        host.Log(),
        ElementsAre(
            // The plug-in speaks English without an IDE; the host's log words the level.
            "[Journal] " + warning + " No IBorlandIDEServices available - the plugin runs without OTA services",
            "[Kelm] " + error + " " +
                ShownFormat("Log.PluginStillLoaded",
                            "%s is still loaded after unloading (%s): something in the plugin still holds the DLL, "
                            "for example a file monitor that was not released. It stays loaded until the IDE ends; a "
                            "rebuilt plugin takes effect only after a restart.",
                            "RawPlugin", plugins[1].FilePath),
            "[Kelm] " + error + " " +
                ShownText("Log.PluginDirUnknown",
                          "Could not determine the folder of the host package; no plugins are loaded.")));
}

TEST(PluginList, LoadsAPluginThatTwoNamesLinkToOnce)
{
    const TScratchFolder folder;
    CopyFile(BinPath("../tests/modules/BasePlugin.so"), folder.Path("Base.so"));
    // The folder now has two names for one file, which the system's loader maps once. A second
    // entry would initialize the same module twice, so one entry and one line in the log are
    // expected.
    std::filesystem::create_symlink(folder.Path("Base.so"), folder.Path("Again.so"));
    TTestHost host;
    TLoadedPluginList list(host.Logger());
    TKelmPluginService service(list);

    list.LoadPlugins(folder.Path(), host.Registry().Lookup());
    EXPECT_EQ(service.GetPluginInfos().Plugins.size(), 1u);
    list.UnloadPlugins();
    EXPECT_THAT(host.Log(), ElementsAre(testing::HasSubstr("the plugin runs without OTA services")))
        << "InitPlugin ran once";
}

} // namespace
} // namespace Kelm::Testing
