// The windows and dialogs over the shared folders of the SBOM data folder: virtual SBOMs and external modules, driven
// in this program through the component layer, with the files opened in a running workbench.
#include "host/tests/support/HostInstallation.h"
#include "platform/ide/IdeServices.h"
#include "platform/ide/Module.h"
#include "platform/ide/Services.h"
#include "platform/os/Directory.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/os/WriteSeam.h"
#include "platform/runtime/Json.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/ui/testing/UiTest.h"
#include "sbom/engine/environment/Tools.global.DataFolder.h"
#include "sbom/plugin/dialogs/form.ComponentVirtualSBOM.h"
#include "sbom/plugin/tests/IdeLookup.h"
#include "sbom/plugin/ui/Tools.DM.h"
#include "tests/support/TestSupport.h"
#include "workbench/testing/TestWorkbench.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <cerrno>

namespace Kelm::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TStringArray Rows(TListView& AList)
{
    TStringArray rows;
    for (int row = 0; row < AList.Count(); ++row) {
        TStringArray cells;
        for (int column = 0; column < AList.Columns().Count(); ++column)
            cells.push_back(AList.Item(row).Cell(column));
        rows.push_back(Join(cells, "|"));
    }
    return rows;
}

class SbomDataFolderWindows : public TUiTest
{
protected:
    SbomDataFolderWindows() { UsePrivateUserFolders(FFolder); }

    /// The package map of the data folder with these entries; "~" stands for the scratch folder.
    void WriteMap(std::string_view AEntries) const
    {
        WriteData("package-map.json",
                  fmt::format(R"({{"packages": [{}]}})", ReplaceAll(AEntries, "~", FFolder.Path())));
    }
    std::string WriteData(std::string_view AName, std::string_view ABytes) const
    {
        const auto path = CombinePath(Sbom::GetDataDir(), AName);
        ForceDirectories(ExtractFileDir(path));
        WriteBytes(path, ABytes);
        return path;
    }
    static std::string VirtualSbom(std::string_view AName) { return CombinePath(Sbom::GetVirtualSBOMDir(), AName); }
    static bool IsOpenInIde(const std::string& APath)
    {
        return IdeService<IOTAModuleServices>()->FindModule(APath) != nullptr;
    }

    TScratchFolder FFolder;
    TTestWorkbench FIde;
    TIdeLookup FLookup;
};

TEST_F(SbomDataFolderWindows, AComponentEntryBecomesAVirtualSbomThatOpensInTheEditor)
{
    {
        const TMessageBoxes boxes;
        EXPECT_FALSE(Sbom::TfrmComponentVirtualSBOM::Execute());
        ASSERT_EQ(boxes.Shown.size(), 1U);
        EXPECT_THAT(Join(boxes.Shown[0], "\n"), HasSubstr("There is no component entry without a virtual SBOM."));
    }

    ForceDirectories(FFolder.Path("Libs/widget/1.9"));
    ForceDirectories(FFolder.Path("Libs/widget/1.10"));
    WriteMap(R"({"root": "~/Libs/widget/{version}", "purl": "pkg:github/acme/widget", "license": "MIT",
        "supplier": {"name": "Acme"}, "manufacturer": {"name": "Acme Labs"}},
        {"root": "~/Libs", "name": "Described", "version": "1"}, {"root": "~/Libs", "name": "1 beta", "version": "2 b"})");
    WriteData("VirtualSBOM/described.cdx.json", "not JSON");
    std::optional<std::string> created;
    {
        const TModalAnswer dialog([&](TForm& AForm) {
            auto& list = Named<TListView>(AForm, "lvEntries");
            EXPECT_THAT(Rows(list),
                        ElementsAre("|pkg:github/acme/widget|" + FFolder.Path("Libs/widget/{version}") + "|1.10",
                                    "1 beta||" + FFolder.Path("Libs") + "|2 b"))
                << "an unreadable virtual SBOM still counts by its file's name";
            EXPECT_EQ(list.ItemIndex(), 0);
            SaveScreenshot(AForm, "sbom-component-virtual-sbom");
            list.OnDblClick();
        });
        created = Sbom::TfrmComponentVirtualSBOM::Execute();
    }
    ASSERT_EQ(created, VirtualSbom("widget.cdx.json"));
    const auto document = TJson::Parse(ReadBytes(*created));
    const auto& main = document["metadata"]["component"];
    EXPECT_EQ(main["name"].AsString(), "widget");
    EXPECT_EQ(main["type"].AsString(), "library");
    EXPECT_EQ(main["version"].AsString(), "1.10");
    EXPECT_EQ(main["purl"].AsString(), "pkg:github/acme/widget@1.10");
    EXPECT_EQ(main["supplier"]["name"].AsString(), "Acme");
    EXPECT_EQ(main["manufacturer"]["name"].AsString(), "Acme Labs");
    EXPECT_THAT(main["licenses"].ToString(), HasSubstr("MIT"));
    EXPECT_THAT(main["licenses"].ToString(), ::testing::Not(HasSubstr("declared")));
    EXPECT_TRUE(IsOpenInIde(*created));

    {
        const TModalAnswer dialog([&](TForm& AForm) {
            auto& list = Named<TListView>(AForm, "lvEntries");
            EXPECT_EQ(list.Count(), 1) << "the new file describes the entry";
            list.SetItemIndex(0);
            Named<TButton>(AForm, "btnOK").Click();
        });
        created = Sbom::TfrmComponentVirtualSBOM::Execute();
    }
    const auto spaced = TJson::Parse(ReadBytes(VirtualSbom("1 beta.cdx.json")))["metadata"]["component"];
    EXPECT_EQ(spaced["purl"].AsString(), "pkg:generic/1_beta@2%20b");
}

TEST_F(SbomDataFolderWindows, AnEntryWhoseNameCannotBeAFileOrWhoseFileExistsIsRefused)
{
    WriteMap(R"({"root": "~", "name": "a\\b"}, {"root": "~", "name": "wild*"}, {"root": "~", "name": "up/../x"},
        {"root": "~", "name": "q?"}, {"root": "~", "name": "Taken"})");
    std::vector<std::vector<std::string>> warnings;
    {
        const TModalAnswer dialog([&](TForm& AForm) {
            auto& list = Named<TListView>(AForm, "lvEntries");
            ASSERT_EQ(list.Count(), 5);
            const TMessageBoxes boxes;
            for (int row = 0; row < 4; ++row) {
                list.SetItemIndex(row);
                Named<TButton>(AForm, "btnOK").Click();
            }
            WriteData("VirtualSBOM/Taken.cdx.json", "{}");
            list.SetItemIndex(4);
            Named<TButton>(AForm, "btnOK").Click();
            EXPECT_TRUE(AForm.Visible()) << "the dialog stays open";
            warnings = boxes.Shown;
            Named<TButton>(AForm, "btnCancel").Click();
        });
        EXPECT_FALSE(Sbom::TfrmComponentVirtualSBOM::Execute());
    }
    ASSERT_EQ(warnings.size(), 5U);
    const char* names[] = {"a\\b", "wild*", "up/../x", "q?"};
    for (size_t i = 0; i < std::size(names); ++i)
        EXPECT_THAT(Join(warnings[i], "\n"), HasSubstr(fmt::format("The name \"{}\" cannot be used", names[i])));
    EXPECT_THAT(Join(warnings[4], "\n"), HasSubstr("already exists; it is not overwritten."));
    EXPECT_EQ(ReadBytes(VirtualSbom("Taken.cdx.json")), "{}");
    EXPECT_FALSE(DirectoryExists(FFolder.Path("x")));
    EXPECT_EQ(ListFiles(Sbom::GetVirtualSBOMDir()).size(), 1U);
}

/// The built plug-in in a workbench that can be started again on the same desktop.
class SbomDataFolderDocks : public TUiTest
{
protected:
    SbomDataFolderDocks()
    {
        UsePrivateUserFolders(FFolder);
        Start();
    }

    void Start(Workbench::TStartup AStartup = {})
    {
        FIde.reset();
        AStartup.Package = FHost.Package();
        FIde.emplace(AStartup);
    }

    /// Shows the window through its item of the "SBOM" menu.
    static void ShowWindow(const std::string& AMenuItem)
    {
        auto* item = FindMenuItem(IdeService<INTAServices>()->GetMainMenu()->Items(), AMenuItem);
        ASSERT_TRUE(item) << AMenuItem;
        item->Click();
        Pump();
    }
    static TForm& Main() { return *Application().MainForm(); }
    static TListView& List(std::string_view AName) { return Named<TListView>(Main(), AName); }
    static TMenuItem& Item(std::string_view AName) { return Named<TMenuItem>(Main(), AName); }
    /// Opens the list's menu as a right click on the row would.
    static void Popup(TListView& AList, int ARow)
    {
        AList.SetItemIndex(ARow);
        AList.PopupMenu()->DoPopup();
        AList.PopupMenu()->DoClose();
    }

    TScratchFolder FFolder;
    THostInstallation FHost{{"Kelm_SBOMPlugin"}};
    std::optional<TTestWorkbench> FIde;
};

std::string SbomWith(std::string_view AComponent)
{
    return fmt::format(R"({{"bomFormat":"CycloneDX","specVersion":"1.7","metadata":{{"component":{{{}}}}}}})",
                       AComponent);
}

TEST_F(SbomDataFolderDocks, VirtualSbomsAreListedWithTheEntryTheyServeAndFollowTheFolder)
{
    const auto folder = Sbom::GetVirtualSBOMDir();
    WriteBytes(folder + "/grid.cdx.json",
               SbomWith(R"("type":"library","name":"Acme Grid","version":"2.0","purl":"pkg:acme/grid@2.0")"));
    WriteBytes(folder + "/broken.cdx.json", "{");
    WriteBytes(Sbom::GetDataDir() + "/package-map.json",
               R"({"packages": [{"root": "/opt/grid", "purl": "pkg:acme/grid"}, {"root": "/opt/x", "name": "Grid X",
               "purl": "pkg:acme/grid"}]})");
    ShowWindow("Virtual SBOMs");
    auto& list = List("lvVirtualSBOM");
    EXPECT_THAT(Rows(list), ElementsAre("|broken|||", "|Acme Grid|2.0|pkg:acme/grid@2.0|Grid X (/opt/x)"))
        << "the later of two entries names the file; an unreadable one is listed by its base name";
    EXPECT_EQ(list.Item(0).ImageIndex(), Sbom::siLink);
    FIde->Screenshot("sbom-virtual-sboms");

    Popup(list, -1);
    EXPECT_FALSE(Item("miViewSBOM").Visible());
    EXPECT_FALSE(Item("miDelete").Visible());
    EXPECT_TRUE(Item("miNewFromComponent").Visible());
    Popup(list, 1);
    EXPECT_TRUE(Item("miDelete").Visible());
    Item("miViewSBOM").Click();
    EXPECT_NE(IdeService<IOTAModuleServices>()->FindModule(folder + "/grid.cdx.json"), nullptr);

    for (const auto* name : {"a", "b", "c"})
        WriteBytes(fmt::format("{}/{}.cdx.json", folder, name), SbomWith(fmt::format(R"("name":"{}")", name)));
    ASSERT_TRUE(PumpUntil([&] { return list.Count() == 5; }));
    WriteBytes(Sbom::GetDataDir() + "/package-map.json", R"({"packages": [{"root": "/opt/b", "name": "b"}]})");
    ASSERT_TRUE(PumpUntil([&] { return list.Item(1).Cell(4) == "b (/opt/b)"; })) << Join(Rows(list), "\n");

    {
        const TModalAnswer no("No");
        Popup(list, 0);
        Item("miDelete").Click();
    }
    EXPECT_TRUE(FileExists(folder + "/a.cdx.json"));
    {
        const TScopedWriteHook locked([&](TWriteStep AStep, const std::string& APath) {
            return AStep == TWriteStep::wsDelete && APath == folder + "/a.cdx.json" ? EBUSY : 0;
        });
        const TModalAnswer yes("Yes");
        const TModalAnswer error("OK");
        Popup(list, 0);
        Item("miDelete").Click();
        EXPECT_THAT(Join(error.Texts, "\n"),
                    HasSubstr("The virtual SBOM could not be deleted:\r\n" + folder + "/a.cdx.json: "));
    }
    EXPECT_EQ(list.Count(), 5) << "the list reloads all the same";
    {
        const TModalAnswer yes("Yes");
        Popup(list, 0);
        Item("miDelete").Click();
    }
    EXPECT_FALSE(FileExists(folder + "/a.cdx.json"));
    EXPECT_EQ(list.Count(), 4);
}

TEST_F(SbomDataFolderDocks, TheFolderWindowsKeepTheirColumnsAndSortAcrossARestart)
{
    const auto folder = Sbom::GetVirtualSBOMDir();
    for (const auto* name : {"b", "c", "a"})
        WriteBytes(fmt::format("{}/{}.cdx.json", folder, name), SbomWith(fmt::format(R"("name":"{}")", name)));
    ShowWindow("Virtual SBOMs");
    auto* list = &List("lvVirtualSBOM");
    list->OnColumnClick(list->Columns()[1]);
    list->OnColumnClick(list->Columns()[1]);
    list->Columns()[3].SetWidth(321);
    const auto names = [&] {
        TStringArray texts;
        for (int row = 0; row < list->Count(); ++row)
            texts.push_back(list->Item(row).Cell(1));
        return texts;
    };
    EXPECT_THAT(names(), ElementsAre("c", "b", "a"));
    Start();
    ShowWindow("Virtual SBOMs");
    list = &List("lvVirtualSBOM");
    EXPECT_EQ(list->Columns()[3].Width(), 321);
    EXPECT_THAT(names(), ElementsAre("c", "b", "a"));
}

} // namespace
} // namespace Kelm::Testing
