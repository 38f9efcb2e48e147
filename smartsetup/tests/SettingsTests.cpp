/*
 * Checks how the settings are stored as JSON, and how the tms folder is found in the library
 * search path of the IDE. The fixture first moves the user folders into a scratch folder, so that
 * the path functions lead there. Tests then change settings through one object and look at the
 * result in the file or through a newly made object, which reads the file again. The detection
 * test builds up its surroundings step by step: IDE services, registry value, folders on disk.
 */
#include "host/tests/support/TestHost.h"
#include "platform/ide/Services.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/os/Registry.h"
#include "platform/os/WriteSeam.h"
#include "platform/runtime/Json.h"
#include "smartsetup/engine/Kelm.SmartSetup.FolderDetect.h"
#include "smartsetup/engine/Kelm.SmartSetup.Settings.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace Kelm::SmartSetup {
namespace {

using Kelm::Testing::TScratchFolder;

class SettingsTest : public ::testing::Test
{
protected:
    SettingsTest() { Kelm::Testing::UsePrivateUserFolders(FHome); }

    // Reads the file afresh at every call, so it shows what was saved and not what a settings
    // object holds in memory.
    TJson Stored() const { return TJson::Parse(ReadAllText(SmartSetupSettingsPath())); }

    TScratchFolder FHome;
};

TEST_F(SettingsTest, StartsWithDefaultsAndSavesEveryChange)
{
    auto settings = NewSmartSetupSettings();
    EXPECT_EQ(settings->Folder(), "");
    EXPECT_FALSE(settings->RefreshOnStartup());
    EXPECT_FALSE(settings->SbomAfterBuild());
    // Making the object and reading defaults must not create a file.
    EXPECT_FALSE(FileExists(SmartSetupSettingsPath()));
    settings->SetRefreshOnStartup(true);
    EXPECT_EQ(Stored(), TJson::Parse(R"({"folder": "", "refreshOnStartup": true, "sbomAfterBuild": false})"));
    EXPECT_EQ(SmartSetupSettingsPath(), FHome.Path("APPDATA/Quarnel Systems/KELM Delphi Tools/smartsetup.json"));

    settings->SetFolder("  /opt/tms  ");
    EXPECT_EQ(NewSmartSetupSettings()->Folder(), "/opt/tms");
    // A file edited by hand may start with a UTF-8 byte order mark. Its folder is taken as it
    // stands, blanks included, while SetFolder above trimmed its value.
    Kelm::Testing::WriteBytes(SmartSetupSettingsPath(),
                              "\xEF\xBB\xBF{\"folder\": \" hand made \", \"sbomAfterBuild\": 1}");
    settings = NewSmartSetupSettings();
    EXPECT_EQ(settings->Folder(), " hand made ");
    EXPECT_FALSE(settings->SbomAfterBuild()) << "a number is no Boolean";
    EXPECT_FALSE(settings->Unreadable());
}

TEST_F(SettingsTest, SavesOnceForTheOutermostUpdate)
{
    auto settings = NewSmartSetupSettings();
    // An EndUpdate without a BeginUpdate must neither save nor upset the count of the nested
    // updates that follow.
    settings->EndUpdate();
    EXPECT_FALSE(FileExists(SmartSetupSettingsPath()));
    settings->BeginUpdate();
    settings->BeginUpdate();
    settings->SetFolder("a");
    settings->SetSbomAfterBuild(true);
    settings->EndUpdate();
    EXPECT_FALSE(FileExists(SmartSetupSettingsPath()));
    settings->EndUpdate();
    EXPECT_EQ(Stored()["folder"].AsString(), "a");
    EXPECT_TRUE(Stored()["sbomAfterBuild"].AsBool());
}

TEST_F(SettingsTest, KeepsTheOldFileWhenASaveFails)
{
    auto settings = NewSmartSetupSettings();
    settings->SetFolder("old");
    // Round n makes the nth step of a save fail. The loop ends with the first round whose fault is
    // not reached, which means that save ran through. SetFolder gets the same value in every
    // round, so it must write again after a failure, or "new" would never reach the file.
    for (int step = 1;; ++step) {
        TWriteFault fault(step);
        bool saved = true;
        try {
            settings->SetFolder("new");
        } catch (const EOSError&) {
            saved = false;
        }
        if (!fault.Fired())
            break;
        EXPECT_FALSE(saved);
        EXPECT_EQ(Stored()["folder"].AsString(), "old") << step;
    }
    EXPECT_EQ(Stored()["folder"].AsString(), "new");
}

TEST_F(SettingsTest, SaysWhenTheFileCannotBeRead)
{
    // The first text breaks off after a complete member, whose value must not be used. The second
    // is well formed but holds a byte that is not valid UTF-8.
    for (const auto* content : {"{\"folder\": \"kept\", broken", "{\"folder\": \"\xFF\"}"}) {
        Kelm::Testing::WriteBytes(SmartSetupSettingsPath(), content);
        const auto settings = NewSmartSetupSettings();
        EXPECT_EQ(settings->Folder(), "");
        EXPECT_TRUE(settings->Unreadable()) << content;
    }
    Kelm::Testing::WriteBytes(SmartSetupSettingsPath(), "[1, 2]");
    EXPECT_FALSE(NewSmartSetupSettings()->Unreadable()) << "JSON of another shape just gives the defaults";
}

class TIdeServices : public TInterfacedObject<IOTAServices>
{
public:
    int AddNotifier(TRef<IOTAIDENotifier>) override { return -1; }
    void RemoveNotifier(int) override {}
    std::string GetBaseRegistryKey() const override { return "Software\\Embarcadero\\BDS\\23.0"; }
    TWindowHandle GetParentHandle() const override { return {}; }
    std::string GetIDEPreferredUILanguages() const override { return "en"; }
};

TEST_F(SettingsTest, DetectsTheFolderInTheLibraryPath)
{
    Kelm::Testing::TTestHost host;
    EXPECT_EQ(DetectTmsFolder("Win32"), "") << "without IDE services";
    // The services supply the base registry key under which the search path is looked up.
    host.Registry().Add(MakeRef<TIdeServices>());
    EXPECT_EQ(DetectTmsFolder("Win32"), "") << "without the key";

    const TScratchFolder tms;
    tms.Write("tms.exe", "");
    tms.Write("Products/tms.biz.bcl/Lib/Win32/x.dcu", "");
    const TScratchFolder other;
    // The entries before the right one must be passed over: one with macros, one in a folder
    // without tms.exe and a blank one. From the fourth, the folder is found four levels up, above
    // Products\tms.biz.bcl\Lib\Win32.
    const auto path = "$(BDSLIB)\\$(Platform)\\release;" + other.Path("products/a/b") + ";  ;" +
                      ToBackslashes(tms.Path()) + "\\Products\\tms.biz.bcl\\Lib\\Win32;" + tms.Path("products/x");
    WriteRegistryString(TRegistryRoot::rrCurrentUser, "Software\\Embarcadero\\BDS\\23.0\\Library\\Win32", "Search Path",
                        path);
    EXPECT_EQ(ReadLibrarySearchPath("Win32"), path);
    EXPECT_EQ(DetectTmsFolder("Win32"), tms.Path());
    // The value was written for Win32 alone, so another platform finds nothing.
    EXPECT_EQ(DetectTmsFolder("Win64"), "");
    EXPECT_EQ(DetectTmsFolderInPath(other.Path("products/a")), "");
}

} // namespace
} // namespace Kelm::SmartSetup
