// The windows and dialogs over the shared folders of the SBOM data folder: virtual SBOMs and external modules, driven
// in this program through the component layer, with the files opened in a running workbench.
#include "platform/ide/IdeServices.h"
#include "platform/ide/Module.h"
#include "platform/os/Directory.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Json.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ListView.h"
#include "platform/ui/testing/UiTest.h"
#include "sbom/engine/environment/Tools.global.DataFolder.h"
#include "sbom/plugin/dialogs/form.ComponentVirtualSBOM.h"
#include "sbom/plugin/tests/IdeLookup.h"
#include "tests/support/TestSupport.h"
#include "workbench/testing/TestWorkbench.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace Kelm::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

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

    static TStringArray Rows(TListView& AList)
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

} // namespace
} // namespace Kelm::Testing
