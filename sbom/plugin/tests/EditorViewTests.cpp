// The SBOM editor view of the built plug-in, beside the code of an open ".cdx.json" file in a running workbench.
#include "host/tests/support/HostInstallation.h"
#include "platform/ide/IdeServices.h"
#include "platform/ide/Module.h"
#include "platform/runtime/Json.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Labels.h"
#include "platform/ui/Pages.h"
#include "platform/ui/testing/UiTest.h"
#include "workbench/editor/Editors.h"
#include "workbench/modules/SourceEditor.h"
#include "workbench/testing/TestWorkbench.h"

#include <gmock/gmock.h>

namespace Kelm::Testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* Sbom =
    R"({"bomFormat":"CycloneDX","specVersion":"1.6","serialNumber":"urn:uuid:old","version":1,"metadata":{"component":)"
    R"({"type":"application","name":"App","version":"1.0","purl":"pkg:nuget/App@1.0","licenses":[{"expression":)"
    R"("MIT OR Apache-2.0"}],"externalReferences":[{"type":"security-contact","url":"mailto:sec@example.com"},)"
    R"({"type":"vcs","url":"https://git.example/app"}],"properties":[{"name":"bsi:component:filename","value":"App.exe"},)"
    R"({"name":"other","value":"kept"}]}}})";

class SbomEditorView : public TUiTest
{
protected:
    SbomEditorView() { UsePrivateUserFolders(FFolder); }

    /// Opens the file and turns to the SBOM Editor tab.
    TComponent& Show(const std::string& APath)
    {
        auto& editor = FIde.OpenEditor(APath);
        FEditor = &editor;
        auto& page = *FIde.Feature<Workbench::TEditors>().PageOf(&editor);
        auto& tabs = Named<TTabSet>(page, "ViewTabs");
        EXPECT_TRUE(tabs.Visible());
        tabs.Choose(1);
        Pump();
        return NamedComponent(page, "frmFileEditorFrame");
    }

    void ShowCode() { Named<TTabSet>(*FIde.Feature<Workbench::TEditors>().PageOf(FEditor), "ViewTabs").Choose(0); }

    TJson Buffer() const { return TJson::Parse(FEditor->GetContent()); }

    bool Save(const std::string& APath) const
    {
        return IdeService<IOTAModuleServices>()->FindModule(APath)->Save(false, true);
    }

    TScratchFolder FFolder;
    THostInstallation FHost{{"Kelm_SBOMPlugin"}};
    TTestWorkbench FIde{{.Package = FHost.Package()}};
    Workbench::TSourceEditor* FEditor = nullptr;
};

TEST_F(SbomEditorView, ShowsTheBufferAndWritesEachChangeBackFormatted)
{
    const auto path = FFolder.Write("Product.CDX.JSON", Sbom);
    auto& view = Show(path);
    EXPECT_EQ(Named<TEdit>(view, "edtName").Text(), "App");
    EXPECT_EQ(Named<TEdit>(view, "edtSecurityEmail").Text(), "sec@example.com");
    EXPECT_EQ(Named<TComboBox>(Named<TComponent>(view, "MetadataFrame"), "cmbEcosystem").Text(), "nuget");
    EXPECT_EQ(FEditor->GetContent(), Sbom) << "loading writes nothing";
    auto& pages = Named<TPageControl>(view, "pgcMain");
    for (int page = 0; page < pages.PageCount(); ++page) {
        pages.SetActivePage(&pages.Page(page));
        FIde.Screenshot("sbom-editor-" + pages.Page(page).Name());
    }
    pages.SetActivePage(&pages.Page(0));

    Named<TEdit>(view, "edtName").SetText("My App");
    const auto written = FEditor->GetContent();
    EXPECT_THAT(written, HasSubstr("\n  \"bomFormat\": \"CycloneDX\""));
    const auto main = Buffer()["metadata"]["component"];
    EXPECT_EQ(main["purl"].AsString(), "pkg:nuget/My_App@1.0");
    EXPECT_EQ(main["licenses"][0]["expression"].AsString(), "MIT OR Apache-2.0") << "an unchanged licence stays";
    EXPECT_EQ(main["externalReferences"][0]["url"].AsString(), "mailto:sec@example.com");
    EXPECT_EQ(main["externalReferences"][1]["url"].AsString(), "https://git.example/app");
    EXPECT_EQ(main["properties"].Count(), 2U);
    EXPECT_EQ(Buffer()["specVersion"].AsString(), "1.7");
    EXPECT_TRUE(IdeService<IOTAModuleServices>()->FindModule(path)->IsModified());

    ASSERT_TRUE(Save(path));
    const auto saved = TJson::Parse(ReadBytes(path));
    EXPECT_THAT(saved["serialNumber"].AsString(), ::testing::StartsWith("urn:uuid:"));
    EXPECT_NE(saved["serialNumber"].AsString(), "urn:uuid:old");
    EXPECT_EQ(saved.Members().back().Name, "serialNumber");

    ShowCode();
    FEditor->CreateUndoableWriter()->Insert(" ");
    ASSERT_TRUE(Save(path));
    EXPECT_EQ(TJson::Parse(ReadBytes(path))["serialNumber"], saved["serialNumber"]) << "saved from the code view";
}

TEST_F(SbomEditorView, FollowsEditsInTheCodeViewAndLeavesABufferThatIsNoDocumentAlone)
{
    const auto path = FFolder.Write("Product.cdx.json", Sbom);
    Show(path);
    ShowCode();
    auto text = FEditor->GetContent();
    text.replace(text.find("\"App\""), 5, "\"Renamed\"");
    FEditor->CreateUndoableWriter()->DeleteTo(std::string(Sbom).size());
    FEditor->CreateUndoableWriter()->Insert(text);
    auto& view = Show(path);
    EXPECT_EQ(Named<TEdit>(view, "edtName").Text(), "Renamed");

    const auto other = FFolder.Write("Broken.cdx.json", "[1, 2]");
    auto& broken = Show(other);
    Named<TEdit>(broken, "edtCopyright").SetText("(c) nobody");
    EXPECT_EQ(FEditor->GetContent(), "[1, 2]");

    for (const auto* name : {"example.json", "example.cdx.json.bak"}) {
        auto& editor = FIde.OpenEditor(FFolder.Write(name, "{}"));
        EXPECT_FALSE(Named<TTabSet>(*FIde.Feature<Workbench::TEditors>().PageOf(&editor), "ViewTabs").Visible())
            << name;
    }
}

} // namespace
} // namespace Kelm::Testing
