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
#include "platform/runtime/ScopeGuard.h"
#include "platform/runtime/TimeLimits.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edits.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Pages.h"
#include "platform/ui/testing/UiTest.h"
#include "sbom/engine/document/Tools.global.Records.h"
#include "sbom/engine/environment/Tools.global.DataFolder.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/plugin/dialogs/form.ComponentVirtualSBOM.h"
#include "sbom/plugin/dialogs/form.ExternalModuleEdit.h"
#include "sbom/plugin/tests/IdeLookup.h"
#include "sbom/plugin/tests/RecordingOpener.h"
#include "sbom/plugin/ui/Tools.DM.h"
#include "sbom/plugin/windows/DockForm.VirtualSBOMs.h"
#include "tests/support/ShownText.h"
#include "tests/support/TestSupport.h"
#include "workbench/editor/Editors.h"
#include "workbench/testing/TestWorkbench.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <cerrno>

namespace Kelm::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Joins each row's cells with "|", so that one comparison covers the whole list, its order
// included. Empty cells stay visible: "|broken|||" is a row of five cells of which the second
// alone has a text.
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

/// The dialogs run in this program, whose own copy of the plug-in's code speaks the run's language as the IDE's does.
class SbomDataFolderWindows : public TUiTest
{
protected:
    SbomDataFolderWindows()
    {
        UsePrivateUserFolders(FFolder);
        Loc::SetGerman(RunInGerman());
    }
    // The language belongs to the whole program, not to the fixture, so it goes back to English
    // for the tests that follow.
    ~SbomDataFolderWindows() override { Loc::SetGerman(false); }

    /// The package map of the data folder with these entries; "~" stands for the scratch folder.
    void WriteMap(std::string_view AEntries) const
    {
        // The entries go in as an argument, so braces of their own, as in "{version}", stay as
        // they are. The doubled braces in the pattern are fmt's escape for single ones.
        WriteData("package-map.json",
                  fmt::format(R"({{"packages": [{}]}})", ReplaceAll(AEntries, "~", FFolder.Path())));
    }
    std::string WriteData(std::string_view AName, std::string_view ABytes) const
    {
        // The name may hold a subfolder, as in "VirtualSBOM/described.cdx.json"; the folder is
        // made first, because a test may write there before the plug-in has created it.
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

    // Members go in reverse order of their declaration, so the workbench ends before the scratch
    // folder whose files it may have open.
    TScratchFolder FFolder;
    TTestWorkbench FIde;
    TIdeLookup FLookup;
};

// Runs the dialog three times: without entries, where a message takes its place, then for an entry
// with a purl, then for one with a name alone. Each file made takes its entry off the list of the
// next run.
TEST_F(SbomDataFolderWindows, AComponentEntryBecomesAVirtualSbomThatOpensInTheEditor)
{
    {
        const TMessageBoxes boxes;
        EXPECT_FALSE(Sbom::TfrmComponentVirtualSBOM::Execute());
        ASSERT_EQ(boxes.Shown.size(), 1U);
        EXPECT_THAT(boxes.Shown[0],
                    ElementsAre(ShownText("ComponentVSBOM.NoEntries",
                                          "There is no component entry without a virtual SBOM. Component entries are "
                                          "maintained under Tools > Options > Kelm > SBOM > Package Detection.")));
    }

    // The two folders sort differently as text and as versions: as text "1.9" comes last, as
    // versions 1.10 does. The row and the written document must both show 1.10 for "{version}".
    ForceDirectories(FFolder.Path("Libs/widget/1.9"));
    ForceDirectories(FFolder.Path("Libs/widget/1.10"));
    WriteMap(R"({"root": "~/Libs/widget/{version}", "purl": "pkg:github/acme/widget", "license": "MIT",
        "supplier": {"name": "Acme"}, "manufacturer": {"name": "Acme Labs"}},
        {"root": "~/Libs", "name": "Described", "version": "1"}, {"root": "~/Libs", "name": "1 beta", "version": "2 b"})");
    // The file cannot be parsed, so just its base name "described" links it to the entry
    // "Described", without regard to case. That entry is therefore missing from the rows below.
    WriteData("VirtualSBOM/described.cdx.json", "not JSON");
    std::optional<std::string> created;
    {
        // Execute returns only after the dialog has closed, so the answer must stand ready
        // beforehand. The handler runs while Execute waits, and has to close the form itself.
        const TModalAnswer dialog([&](TForm& AForm) {
            auto& list = Named<TListView>(AForm, "lvEntries");
            EXPECT_THAT(Rows(list),
                        ElementsAre("|pkg:github/acme/widget|" + FFolder.Path("Libs/widget/{version}") + "|1.10",
                                    "1 beta||" + FFolder.Path("Libs") + "|2 b"))
                << "an unreadable virtual SBOM still counts by its file's name";
            EXPECT_EQ(list.ItemIndex(), 0);
            SaveScreenshot(AForm, "sbom-component-virtual-sbom");
            // A double click does the work of OK for the selected row, here the first.
            list.OnDblClick();
        });
        created = Sbom::TfrmComponentVirtualSBOM::Execute();
    }
    // This entry has no name, so the last part of its purl, "widget", names both the file and the
    // component. The version found in the folders is appended to the purl.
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
            // Row 0 is now "1 beta", since "widget" has left the list.
            EXPECT_EQ(list.Count(), 1) << "the new file describes the entry";
            list.SetItemIndex(0);
            Named<TButton>(AForm, "btnOK").Click();
        });
        created = Sbom::TfrmComponentVirtualSBOM::Execute();
    }
    const auto spaced = TJson::Parse(ReadBytes(VirtualSbom("1 beta.cdx.json")))["metadata"]["component"];
    // Without a purl in the entry one is built from name and version. The space in "1 beta"
    // becomes an underscore, the one in "2 b" is percent-encoded, while the file name keeps its
    // space.
    EXPECT_EQ(spaced["purl"].AsString(), "pkg:generic/1_beta@2%20b");
}

// Serves both dialogs: virtual SBOMs and external modules refuse a bad name with the same text.
std::string BadName(std::string_view AName)
{
    return ShownFormat("ComponentVSBOM.BadName", "The name \"%s\" cannot be used as a file name.", AName);
}

// Goes through five refusals in one open dialog: four names with a separator or a wildcard, and
// one whose file is already there. None may close the dialog or write a file.
TEST_F(SbomDataFolderWindows, AnEntryWhoseNameCannotBeAFileOrWhoseFileExistsIsRefused)
{
    WriteMap(R"({"root": "~", "name": "a\\b"}, {"root": "~", "name": "wild*"}, {"root": "~", "name": "up/../x"},
        {"root": "~", "name": "q?"}, {"root": "~", "name": "Taken"})");
    std::vector<std::vector<std::string>> warnings;
    {
        const TModalAnswer dialog([&](TForm& AForm) {
            auto& list = Named<TListView>(AForm, "lvEntries");
            ASSERT_EQ(list.Count(), 5);
            // Takes the message boxes that come up while the dialog itself is still open, so that
            // each click returns. Its texts are copied out before the handler ends, because the
            // object ends with it.
            const TMessageBoxes boxes;
            for (int row = 0; row < 4; ++row) {
                list.SetItemIndex(row);
                Named<TButton>(AForm, "btnOK").Click();
            }
            // The file comes into being after the list was filled. Had it been there earlier, the
            // entry "Taken" would not be listed at all; this way the check made on OK is the one
            // that has to notice it.
            WriteData("VirtualSBOM/Taken.cdx.json", "{}");
            list.SetItemIndex(4);
            Named<TButton>(AForm, "btnOK").Click();
            EXPECT_TRUE(AForm.Visible()) << "the dialog stays open";
            EXPECT_EQ(AForm.ModalResult(), mrNone) << "and is not about to close";
            warnings = boxes.Shown;
            Named<TButton>(AForm, "btnCancel").Click();
        });
        EXPECT_FALSE(Sbom::TfrmComponentVirtualSBOM::Execute());
    }
    ASSERT_EQ(warnings.size(), 5U);
    const char* names[] = {"a\\b", "wild*", "up/../x", "q?"};
    // The warnings stand in the order of the clicks, so the first four match the names by index
    // and the fifth is about the existing file.
    for (size_t i = 0; i < std::size(names); ++i)
        EXPECT_THAT(Join(warnings[i], "\n"), HasSubstr(BadName(names[i])));
    EXPECT_THAT(Join(warnings[4], "\n"),
                HasSubstr(ShownFormat("ComponentVSBOM.Exists", "The file %s already exists; it is not overwritten.",
                                      VirtualSbom("Taken.cdx.json"))));
    EXPECT_EQ(ReadBytes(VirtualSbom("Taken.cdx.json")), "{}");
    EXPECT_FALSE(DirectoryExists(FFolder.Path("x")));
    // "Taken.cdx.json" is the single file left, so no refused name has left anything behind in the
    // folder.
    EXPECT_EQ(ListFiles(Sbom::GetVirtualSBOMDir()).size(), 1U);
}

/// Types the text into an input box and confirms it.
std::function<void(TForm&)> Typing(std::string AText)
{
    // The handler runs later, when the box opens, so it owns its text instead of pointing to the
    // caller's.
    return [text = std::move(AText)](TForm& AForm) {
        Named<TEdit>(AForm, "Edit").SetText(text);
        Named<TButton>(AForm, "OK").Click();
    };
}

// An empty reason gives just the fixed front of the message, which is enough for HasSubstr when
// the parser's own wording does not matter.
std::string ReadFailed(const std::string& AReason)
{
    return ShownFormat("Sbom.ReadFailed", "Could not read SBOM file: %s", AReason);
}

std::string ModuleFile(std::string_view AName)
{
    return CombinePath(Sbom::GetExternalModulesDir(), AName);
}

// Follows a new module from the name box through the edit dialog to the two files and the open
// editor.
TEST_F(SbomDataFolderWindows, ANewExternalModuleIsWrittenWithItsSideFileAndOpens)
{
    std::optional<std::string> created;
    {
        // Two windows come one after the other, first the name box, then the edit dialog, and
        // their answers are set up in that order before the call.
        const TModalAnswer name(Typing(" My Lib "));
        const TModalAnswer dialog([](TForm& AForm) {
            // The blanks typed around the name are gone by the time the dialog shows it.
            EXPECT_EQ(Named<TEdit>(AForm, "edtName").Text(), "My Lib");
            Named<TEdit>(AForm, "edtVersion").SetText("1.0 beta");
            Named<TComboBox>(AForm, "cmbLicense").SetText("MIT");
            // Three inputs leave one file: the second differs from the first in case alone, and
            // the third is blank. The side file below shows the spelling that was entered first.
            for (const auto* file : {"libfoo.dll", "LIBFOO.DLL", " "}) {
                const TModalAnswer add(Typing(file));
                Named<TButton>(AForm, "btnAddFile").Click();
            }
            Named<TCheckBox>(AForm, "chkIsExternal").SetChecked(true);
            SaveScreenshot(AForm, "sbom-external-module-edit");
            const int right = Named<TEdit>(AForm, "edtName").ScreenRect().Right;
            EXPECT_EQ(Named<TButton>(AForm, "btnAddFile").ScreenRect().Right, right) << "the files reach as far";
            Named<TButton>(AForm, "btnOK").Click();
        });
        created = Sbom::TfrmExternalModuleEdit::NewModule();
    }
    ASSERT_EQ(created, ModuleFile("My Lib.cdx.json"));
    const auto main = TJson::Parse(ReadBytes(*created))["metadata"]["component"];
    // Spaces are treated differently in the two parts: "My Lib" gives "My_Lib", "1.0 beta" gives
    // "1.0%20beta".
    EXPECT_EQ(main["purl"].AsString(), "pkg:generic/My_Lib@1.0%20beta");
    EXPECT_EQ(main["type"].AsString(), "library");
    EXPECT_FALSE(main.Has("bom-ref"));
    EXPECT_EQ(Sbom::FirstLicenseText(main), "MIT");
    // Parsing and printing again evens out the file's white space, but the order of the keys still
    // counts.
    EXPECT_EQ(TJson::Parse(ReadBytes(ModuleFile("My Lib.meta.json"))).ToString(),
              R"({"module":"My Lib","files":["libfoo.dll"],"isExternal":true})");
    EXPECT_TRUE(IsOpenInIde(*created));
}

// A name can be refused at two stages. The name box turns down bad characters and an existing
// file, and the edit dialog, on OK, a name that another module bears.
TEST_F(SbomDataFolderWindows, ANewModuleNameThatIsNoPlainFileNameOrIsTakenWritesNothing)
{
    WriteBytes(ModuleFile("Foo.cdx.json"), R"({"metadata":{"component":{"name":"Foo"}}})");
    for (const auto* name : {"../evil", "sub/evil", "sub\\evil", "q?", "a:b"}) {
        const TModalAnswer answer(Typing(name));
        // The refusal comes as a message box right after the name box, and no edit dialog follows
        // that would need an answer.
        const TModalAnswer warning(mrOk);
        EXPECT_FALSE(Sbom::TfrmExternalModuleEdit::NewModule()) << name;
        EXPECT_THAT(Join(warning.Texts, "\n"), HasSubstr(BadName(name)));
    }
    {
        const TModalAnswer answer(Typing("Foo"));
        const TModalAnswer warning(mrOk);
        EXPECT_FALSE(Sbom::TfrmExternalModuleEdit::NewModule());
        EXPECT_THAT(Join(warning.Texts, "\n"), HasSubstr(ShownFormat("ExternalModuleEdit.Exists",
                                                                     "A module named \"%s\" already exists.", "Foo")));
    }
    {
        // The dialog checks the name on OK, and stays open after a refusal.
        const TModalAnswer answer(Typing("foo"));
        std::vector<std::vector<std::string>> warnings;
        // Where file names mind case, there is no foo.cdx.json, so the name box lets "foo"
        // through. On OK the name is compared with the names inside the other modules, without
        // regard to case, and meets "Foo".
        const TModalAnswer dialog([&](TForm& AForm) {
            EXPECT_EQ(AForm.Name(), "frmExternalModuleEdit");
            const TMessageBoxes boxes;
            Named<TButton>(AForm, "btnOK").Click();
            EXPECT_EQ(AForm.ModalResult(), mrNone);
            warnings = boxes.Shown;
            Named<TButton>(AForm, "btnCancel").Click();
        });
        EXPECT_FALSE(Sbom::TfrmExternalModuleEdit::NewModule()) << "names compare as names, paths as files";
        ASSERT_EQ(warnings.size(), 1U);
        EXPECT_THAT(Join(warnings[0], "\n"),
                    HasSubstr(ShownFormat("ExternalModuleEdit.NameTaken",
                                          "Another external module already uses the name \"%s\" (%s).", "foo",
                                          "Foo.cdx.json")));
    }
    EXPECT_THAT(ListFiles(Sbom::GetExternalModulesDir()), ElementsAre(ModuleFile("Foo.cdx.json")));
    // Joined to the folder of the modules without a check, "../evil" would end one level higher,
    // in the data folder, and "sub/evil" in a new subfolder.
    EXPECT_FALSE(PathExists(Sbom::GetDataDir() + "/evil.cdx.json"));
    EXPECT_FALSE(PathExists(ModuleFile("sub")));
}

// Renames a module to which its own document refers in several places, and checks which of them
// follow. The files keep their old names, as both are read again under the paths they were written
// to.
TEST_F(SbomDataFolderWindows, RenamingAModuleRepointsEveryReferenceAndKeepsTheFileNames)
{
    const auto cdx = ModuleFile("Old.cdx.json");
    const auto meta = ModuleFile("Old.meta.json");
    // The component is referred to in two ways, by its bom-ref "old-ref" and by its purl
    // "pkg:generic/Old@1". "Old-Ref" and the nested component are the counterexamples that must
    // stay as they are.
    WriteBytes(cdx, R"({"bomFormat":"CycloneDX","specVersion":"1.5","serialNumber":"urn:uuid:old","metadata":{)"
                    R"("component":{"type":"framework","name":"Old","version":"1","purl":"pkg:generic/Old@1",)"
                    R"("bom-ref":"old-ref","isExternal":"TRUE","description":"gone","licenses":[{"expression":)"
                    R"("MIT OR ISC"}]}},"components":[{"name":"x","purl":"pkg:generic/Old@1","bom-ref":"old-ref",)"
                    R"("components":[{"name":"nested","bom-ref":"old-ref"}]},{"name":"y","bom-ref":"y"}],)"
                    R"("dependencies":[{"ref":"old-ref","dependsOn":["y","pkg:generic/Old@1","old-ref","y"]},)"
                    R"({"ref":"y","dependsOn":["Old-Ref"]}],"extra":{"kept":true}})");
    WriteBytes(meta, R"({"module":"Old","files":["old.dll"],"isExternal":false})");
    TStringArray infos;
    // The sink writes into a local list by reference, so it is taken off again once the dialog is
    // done.
    Sbom::LOG.SetSink([&](Sbom::TLogLevel ALevel, std::string_view AText) {
        if (ALevel == Sbom::llInfo)
            infos.emplace_back(AText);
    });
    {
        const TModalAnswer dialog([](TForm& AForm) {
            // The two files disagree: the side file says false, the component says "TRUE", as a
            // text and in capitals. The component's value wins, and on saving it moves to the side
            // file and leaves the document.
            EXPECT_TRUE(Named<TCheckBox>(AForm, "chkIsExternal").Checked());
            EXPECT_EQ(Named<TComboBox>(AForm, "cmbLicense").Text(), "MIT OR ISC");
            EXPECT_EQ(Named<TListBox>(AForm, "lstFiles").Items().ToVector(), TStringArray{"old.dll"});
            EXPECT_EQ(Named<TComboBox>(AForm, "cmbType").Text(),
                      ShownText("Sbom.ComponentType.framework", "framework"));
            EXPECT_EQ(Named<TComboBox>(AForm, "cmbType").Items()[0],
                      ShownText("Sbom.ComponentType.library", "library"));
            Named<TEdit>(AForm, "edtName").SetText("New Name");
            // A blank type is not stored as such; the saved component falls back to "library". The
            // emptied description, in contrast, removes its member altogether.
            Named<TComboBox>(AForm, "cmbType").SetText(" ");
            Named<TMemo>(AForm, "memDescription").SetText("");
            Named<TButton>(AForm, "btnOK").Click();
        });
        EXPECT_TRUE(Sbom::TfrmExternalModuleEdit::Edit(cdx, meta));
    }
    Sbom::LOG.SetSink(nullptr);
    const auto saved = TJson::Parse(ReadBytes(cdx));
    const auto& main = saved["metadata"]["component"];
    const std::string purl = "pkg:generic/New_Name@1";
    EXPECT_EQ(main["purl"].AsString(), purl);
    // The component had a bom-ref, so it gets the new purl as its bom-ref. A new module, as tested
    // above, is written without one.
    EXPECT_EQ(main["bom-ref"].AsString(), purl);
    EXPECT_EQ(main["type"].AsString(), "library");
    EXPECT_FALSE(main.Has("description"));
    EXPECT_FALSE(main.Has("isExternal"));
    EXPECT_EQ(main["licenses"][0]["expression"].AsString(), "MIT OR ISC") << "an unchanged licence stays";
    // The listed component is called "x", so it is the matching purl and bom-ref that make it
    // follow, not its name.
    EXPECT_EQ(saved["components"][0]["purl"].AsString(), purl);
    EXPECT_EQ(saved["components"][0]["bom-ref"].AsString(), purl);
    EXPECT_EQ(saved["components"][0]["components"][0]["bom-ref"].AsString(), "old-ref") << "nested ones stay";
    // In the first dependsOn both the old purl and "old-ref" turn into the new purl. Of the four
    // items "y", purl, "old-ref", "y" two remain, because repeated ones are dropped. In the
    // second, "Old-Ref" stays, since references compare with case.
    EXPECT_EQ(saved["dependencies"].ToString(), fmt::format(R"([{{"ref":"{0}","dependsOn":["y","{0}"]}},)"
                                                            R"({{"ref":"y","dependsOn":["Old-Ref"]}}])",
                                                            purl));
    // Saving also raises the specVersion from 1.5 to 1.7, which the log mentions, and gives the
    // document a new serial number. Members the dialog does not know, such as "extra", are kept.
    EXPECT_EQ(saved["specVersion"].AsString(), "1.7");
    EXPECT_NE(saved["serialNumber"].AsString(), "urn:uuid:old");
    EXPECT_TRUE(saved["extra"]["kept"].AsBool());
    EXPECT_THAT(infos, ::testing::Contains("[External Module] Old.cdx.json: specVersion 1.5 raised to 1.7"));
    EXPECT_EQ(TJson::Parse(ReadBytes(meta)),
              TJson::Parse(R"({"module":"New Name","files":["old.dll"],"isExternal":true})"));
    EXPECT_FALSE(IsOpenInIde(cdx)) << "only a new module opens";
}

// Imports into an open module, once ending in Cancel and once in OK. Two unusable files come first
// and must leave the fields alone.
TEST_F(SbomDataFolderWindows, AnImportFillsTheDialogAndIsWrittenOnlyOnOk)
{
    const auto cdx = ModuleFile("Lib.cdx.json");
    const auto meta = ModuleFile("Lib.meta.json");
    const std::string original = R"({"specVersion":"1.7","metadata":{"component":{"name":"Lib"}}})";
    WriteBytes(cdx, original);
    const auto vendor = FFolder.Write(
        "bom.json", R"({"specVersion":"1.6","metadata":{"component":{"name":"Vendor","version":"3"}},"components":[)"
                    R"({"name":" libcrypto.DLL "},{"name":"readme.txt"}],"dependencies":[{"ref":"a"}]})");
    /// Imports the file and answers the box that this brings, if any; its texts.
    const auto import = [&](TForm& AForm, const std::string& APath, bool ABox) {
        const TModalAnswer chooser([APath](TForm& AChooser) {
            Named<TEdit>(AChooser, "edtFileName").SetText(APath);
            Named<TButton>(AChooser, "btnOk").Click();
        });
        // The box's answer is made only when a box is due, and must exist before the click that
        // brings the box. As an optional declared outside the condition it lives on until its
        // texts are read.
        std::optional<TModalAnswer> box;
        if (ABox)
            box.emplace(mrOk);
        Named<TButton>(AForm, "btnImport").Click();
        return box ? Join(box->Texts, "\n") : std::string();
    };
    {
        const TModalAnswer dialog([&](TForm& AForm) {
            EXPECT_THAT(import(AForm, FFolder.Write("broken.json", "{"), true), HasSubstr(ReadFailed("")));
            EXPECT_THAT(
                import(AForm, FFolder.Write("bare.json", R"({"components":[]})"), true),
                HasSubstr(ShownFormat("ExternalModuleEdit.NoMetaComponent",
                                      "Not a CycloneDX SBOM with metadata.component: %s", FFolder.Path("bare.json"))));
            // Both failed imports have left the module's own name in place.
            EXPECT_EQ(Named<TEdit>(AForm, "edtName").Text(), "Lib");
            import(AForm, vendor, false);
            EXPECT_EQ(Named<TEdit>(AForm, "edtName").Text(), "Vendor");
            // Component names that end in ".dll", in whatever case, become the module's files,
            // with the blanks around them removed. So " libcrypto.DLL " enters as "libcrypto.DLL",
            // and "readme.txt" does not.
            EXPECT_EQ(Named<TListBox>(AForm, "lstFiles").Items().ToVector(), TStringArray{"libcrypto.DLL"});
            Named<TButton>(AForm, "btnCancel").Click();
        });
        EXPECT_FALSE(Sbom::TfrmExternalModuleEdit::Edit(cdx, meta));
    }
    // Cancel leaves the document as it was, byte for byte, and makes no side file, although the
    // import had already filled the fields.
    EXPECT_EQ(ReadBytes(cdx), original);
    EXPECT_FALSE(FileExists(meta));
    {
        const TModalAnswer dialog([&](TForm& AForm) {
            import(AForm, vendor, false);
            Named<TButton>(AForm, "btnOK").Click();
        });
        EXPECT_TRUE(Sbom::TfrmExternalModuleEdit::Edit(cdx, meta));
    }
    const auto saved = TJson::Parse(ReadBytes(cdx));
    // The purl is built from the imported name and version, but the module stays in Lib.cdx.json.
    EXPECT_EQ(saved["metadata"]["component"]["purl"].AsString(), "pkg:generic/Vendor@3");
    EXPECT_EQ(saved["components"].Count(), 2U) << "the vendor's document is the basis";
    EXPECT_EQ(saved["dependencies"][0]["ref"].AsString(), "a");
}

// Covers three kinds of failure: a document that is no JSON object, a side file that cannot be
// parsed, and a save that breaks off. The first two keep the dialog from opening; in the third it
// stays open.
TEST_F(SbomDataFolderWindows, AModuleThatCannotBeReadOrSavedSaysSo)
{
    const auto cdx = ModuleFile("Bad.cdx.json");
    // An array is valid JSON, so it passes the parser and is refused for not being an object, with
    // a message of its own.
    WriteBytes(cdx, "[1]");
    {
        const TModalAnswer error(mrOk);
        EXPECT_FALSE(Sbom::TfrmExternalModuleEdit::Edit(cdx, ModuleFile("Bad.meta.json")));
        EXPECT_THAT(Join(error.Texts, "\n"),
                    HasSubstr(ReadFailed(ShownFormat("Engine.IsNotAJsonObject", "%s is not a JSON object", cdx))));
    }
    const auto sideFile = ModuleFile("Side.meta.json");
    WriteBytes(ModuleFile("Side.cdx.json"), R"({"metadata":{"component":{"name":"Side"}}})");
    // The text breaks off in the middle of the list. The module does not open with an empty file
    // list instead, and the side file is left byte for byte.
    WriteBytes(sideFile, R"({"files": ["a.dll",)");
    {
        const TModalAnswer error(mrOk);
        EXPECT_FALSE(Sbom::TfrmExternalModuleEdit::Edit(ModuleFile("Side.cdx.json"), sideFile));
        EXPECT_THAT(Join(error.Texts, "\n"),
                    HasSubstr(ShownFormatUpTo("Engine.NotValidJson", "%s is not valid JSON: %s", ": %s", sideFile)));
    }
    EXPECT_EQ(ReadBytes(sideFile), R"({"files": ["a.dll",)");
    const auto good = ModuleFile("Good.cdx.json");
    WriteBytes(good, R"({"metadata":{"component":{"name":"Good"}}})");
    bool failing = true;
    // The hook gives an error number to make a write step fail, or 0 to let it pass. It hits just
    // the rename of the side file, and the flag is held by reference, so the handler can end the
    // failure while the dialog is open.
    const TScopedWriteHook hook([&](TWriteStep AStep, const std::string& APath) {
        return failing && AStep == TWriteStep::wsRename && APath.find("Good.meta.json") != std::string::npos ? EIO : 0;
    });
    std::vector<std::vector<std::string>> refusals;
    const TModalAnswer dialog([&](TForm& AForm) {
        const TMessageBoxes boxes;
        // The blank name is refused before anything is written; "Good" passes the check and then
        // meets the failing rename. Keeping its own name does not count as a name taken by another
        // module.
        for (const auto* name : {" ", "Good"}) {
            Named<TEdit>(AForm, "edtName").SetText(name);
            Named<TButton>(AForm, "btnOK").Click();
            EXPECT_EQ(AForm.ModalResult(), mrNone) << "the dialog stays open for another try";
        }
        refusals = boxes.Shown;
        failing = false;
        // The third click repeats the save with the same input, now without the failure, and
        // closes the dialog.
        Named<TButton>(AForm, "btnOK").Click();
    });
    EXPECT_TRUE(Sbom::TfrmExternalModuleEdit::Edit(good, ModuleFile("Good.meta.json")));
    ASSERT_EQ(refusals.size(), 2U);
    EXPECT_THAT(Join(refusals[0], "\n"),
                HasSubstr(ShownText("ExternalModuleEdit.NameRequired", "Please enter a package name.")));
    EXPECT_THAT(Join(refusals[1], "\n"), HasSubstr(ShownFormat("ExternalModuleEdit.SaveFailed",
                                                               "The external module could not be saved: %s", "")));
    EXPECT_TRUE(FileExists(ModuleFile("Good.meta.json")));
}

TEST_F(SbomDataFolderWindows, TheVirtualSbomListReloadsOnceForABurstAndOnlyForItsFiles)
{
    // Each reload reads the folder anew and warns once of the damaged file in it.
    WriteData("VirtualSBOM/damaged.cdx.json", "{");
    int reloads = 0;
    Sbom::LOG.SetSink(
        [&](Sbom::TLogLevel, std::string_view AText) { reloads += AText.starts_with("[VirtualSBOM] cannot read"); });
    // The sink counts into a local variable, so it must go even when an ASSERT leaves the test
    // early; the guard sees to that.
    const TScopeGuard quiet([] { Sbom::LOG.SetSink(nullptr); });
    // A reload waits 300 ms for further changes. The three files below are written in quick
    // succession, so they end in one reload, not three.
    const TScopedTimeLimit debounce(TimeLimits::Sbom::ListReload, std::chrono::milliseconds(300));
    TForm form;
    auto& frame = form.Make<Sbom::TfrmStaticEditorFrame>();
    // Making the frame reads the folder once already, so the count starts from 1.
    EXPECT_EQ(reloads, 1);
    for (const auto* name : {"a", "b", "c"})
        WriteData(fmt::format("VirtualSBOM/{}.cdx.json", name), "{}");
    // Four rows are the three new files and the damaged one, which is listed too.
    ASSERT_TRUE(PumpUntil([&] { return frame.lvVirtualSBOM.Count() == 4; }));
    EXPECT_EQ(reloads, 2);
    WriteData("config.json", "{}");
    WriteData("VirtualSBOM/notes.txt", "");
    // Waits twice as long as the reload is held back, so that a reload set off by either of the
    // two files would have shown up by then.
    EXPECT_FALSE(PumpUntil([&] { return reloads > 2; }, std::chrono::milliseconds(600)));
    // The package map lies outside the watched folder's own files, yet it fills the last column
    // with the entry a file serves, so a change to it has to reload the list.
    WriteData("package-map.json", R"({"packages": [{"root": "/opt/a", "name": "a"}]})");
    ASSERT_TRUE(PumpUntil([&] { return reloads == 3; }));
    EXPECT_EQ(Rows(frame.lvVirtualSBOM)[0], "|a|||a (/opt/a)");
}

// With the folder missing and its creation refused, the frame must still come up, with an empty
// list and exactly one warning.
TEST_F(SbomDataFolderWindows, AVirtualSbomFolderThatCannotBeMadeIsLoggedAndLeftUnwatched)
{
    TStringArray warnings;
    Sbom::LOG.SetSink([&](Sbom::TLogLevel ALevel, std::string_view AText) {
        if (ALevel == Sbom::llWarning)
            warnings.emplace_back(AText);
    });
    const TScopeGuard quiet([] { Sbom::LOG.SetSink(nullptr); });
    const TScopedWriteHook refused(
        [](TWriteStep AStep, const std::string&) { return AStep == TWriteStep::wsMakeDirectory ? EACCES : 0; });
    TForm form;
    auto& frame = form.Make<Sbom::TfrmStaticEditorFrame>();
    EXPECT_EQ(frame.lvVirtualSBOM.Count(), 0);
    // The warning is compared up to the reason, whose wording comes from the system.
    EXPECT_THAT(warnings, ElementsAre(::testing::StartsWith("VirtualSBOM watch: cannot create directory " +
                                                            Sbom::GetVirtualSBOMDir() + ": ")));
}

/// The built plug-in in a workbench that can be started again on the same desktop.
class SbomDataFolderDocks : public TUiTest
{
protected:
    SbomDataFolderDocks()
    {
        // The workbench is an optional that is still empty here, so it first starts when the user
        // folders already point to the scratch folder.
        UsePrivateUserFolders(FFolder);
        Start();
    }

    void Start(Workbench::TStartup AStartup = {})
    {
        // The old workbench ends completely before the next begins. Both use the same private
        // folders, so the new one finds what the windows of the old one stored.
        FIde.reset();
        AStartup.Package = FHost.Package();
        FIde.emplace(AStartup);
    }

    /// Shows the window through its item of the "SBOM" menu, named as the window.
    static void ShowWindow(const std::string& AMenuItem)
    {
        auto* item = FindMenuItemNamed(IdeService<INTAServices>()->GetMainMenu()->Items(), AMenuItem);
        ASSERT_TRUE(item) << AMenuItem;
        item->Click();
        Pump();
    }
    static TForm& Main() { return *Application().MainForm(); }
    static TListView& List(std::string_view AName) { return Named<TListView>(Main(), AName); }
    static TMenuItem& Item(std::string_view AName) { return Named<TMenuItem>(Main(), AName); }
    /// The tab in front on the editor's current page: 0 is the code, 1 the SBOM Editor.
    int FrontViewTab() const
    {
        // Without an open page the result is -1, which matches neither tab.
        auto* page = FIde->Feature<Workbench::TEditors>().CurrentPage();
        return page ? Named<TTabSet>(*page, "ViewTabs").TabIndex() : -1;
    }
    /// Opens the list's menu as a right click on the row would.
    static void Popup(TListView& AList, int ARow)
    {
        // A row of -1 clears the selection, as for a click beside the rows. Opening the menu lets
        // it set which items are visible; they keep that state after closing, so tests check and
        // click them afterwards.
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
    // Takes the members of the component without their outer braces. The doubled braces are fmt's
    // escapes; those at the end close the component, the metadata and the document.
    return fmt::format(R"({{"bomFormat":"CycloneDX","specVersion":"1.7","metadata":{{"component":{{{}}}}}}})",
                       AComponent);
}

// Goes through the window's life: listing, the menu with and without a selection, reloading after
// changes in the folder, and deleting with No, with a locked file and with Yes.
TEST_F(SbomDataFolderDocks, VirtualSbomsAreListedWithTheEntryTheyServeAndFollowTheFolder)
{
    const auto folder = Sbom::GetVirtualSBOMDir();
    // The file's purl carries the version 2.0 while the entries in the map have none, so entry and
    // file are matched without it.
    WriteBytes(folder + "/grid.cdx.json",
               SbomWith(R"("type":"library","name":"Acme Grid","version":"2.0","purl":"pkg:acme/grid@2.0")"));
    WriteBytes(folder + "/broken.cdx.json", "{");
    WriteBytes(Sbom::GetDataDir() + "/package-map.json",
               R"({"packages": [{"root": "/opt/grid", "purl": "pkg:acme/grid"}, {"root": "/opt/x", "name": "Grid X",
               "purl": "pkg:acme/grid"}]})");
    ShowWindow("VirtualSBOMs");
    auto& list = List("lvVirtualSBOM");
    EXPECT_THAT(Rows(list), ElementsAre("|broken|||", "|Acme Grid|2.0|pkg:acme/grid@2.0|Grid X (/opt/x)"))
        << "the later of two entries names the file; an unreadable one is listed by its base name";
    EXPECT_EQ(list.Item(0).ImageIndex(), Sbom::siLink);
    FIde->Screenshot("sbom-virtual-sboms");

    Popup(list, -1);
    EXPECT_FALSE(Item("miViewSBOM").Visible());
    EXPECT_FALSE(Item("miDelete").Visible());
    EXPECT_TRUE(Item("miNewFromComponent").Visible());
    {
        // Records the path that would be opened, so that no file manager starts during the run.
        const TRecordingOpener opener;
        Item("miShowInExplorer").Click();
        EXPECT_THAT(opener.Seen(1), ElementsAre(folder)) << "without a selection, the folder";
    }
    Popup(list, 1);
    EXPECT_TRUE(Item("miDelete").Visible());
    Item("miViewSBOM").Click();
    EXPECT_NE(IdeService<IOTAModuleServices>()->FindModule(folder + "/grid.cdx.json"), nullptr);
    EXPECT_EQ(FrontViewTab(), 1) << "an SBOM opens on its SBOM Editor tab";

    for (const auto* name : {"a", "b", "c"})
        WriteBytes(fmt::format("{}/{}.cdx.json", folder, name), SbomWith(fmt::format(R"("name":"{}")", name)));
    ASSERT_TRUE(PumpUntil([&] { return list.Count() == 5; }));
    WriteBytes(Sbom::GetDataDir() + "/package-map.json", R"({"packages": [{"root": "/opt/b", "name": "b"}]})");
    // Rows follow the file names, not the names shown: "broken" stood before "grid", which shows
    // as "Acme Grid". Now the order is a, b, broken, c, grid, and b is row 1.
    ASSERT_TRUE(PumpUntil([&] { return list.Item(1).Cell(4) == "b (/opt/b)"; })) << Join(Rows(list), "\n");

    {
        const TModalAnswer no(mrNo);
        Popup(list, 0);
        Item("miDelete").Click();
    }
    EXPECT_TRUE(FileExists(folder + "/a.cdx.json"));
    {
        // Only the deletion of this one file fails, as if another program held it. The message
        // lists the file on a line of its own, followed by the reason.
        const TScopedWriteHook locked([&](TWriteStep AStep, const std::string& APath) {
            return AStep == TWriteStep::wsDelete && APath == folder + "/a.cdx.json" ? EBUSY : 0;
        });
        const TModalAnswer yes(mrYes);
        const TModalAnswer error(mrOk);
        Popup(list, 0);
        Item("miDelete").Click();
        EXPECT_THAT(Join(error.Texts, "\n"),
                    HasSubstr(ShownFormat("VirtualSBOMs.DeleteFailed", "The virtual SBOM could not be deleted:%s",
                                          "\r\n" + folder + "/a.cdx.json: ")));
    }
    EXPECT_EQ(list.Count(), 5) << "the list reloads all the same";
    {
        const TModalAnswer yes(mrYes);
        Popup(list, 0);
        Item("miDelete").Click();
    }
    EXPECT_FALSE(FileExists(folder + "/a.cdx.json"));
    EXPECT_EQ(list.Count(), 4);
}

// Goes through the same steps for external modules, where one row stands for two files, the
// document and its side file.
TEST_F(SbomDataFolderDocks, ExternalModulesAreListedAddedEditedAndDeleted)
{
    WriteBytes(ModuleFile("A.cdx.json"), SbomWith(R"("name":"Alpha","version":"2","purl":"pkg:generic/Alpha@2")"));
    WriteBytes(ModuleFile("A.meta.json"), R"({"module":"Alpha","files":["a.dll","b.dll"]})");
    WriteBytes(ModuleFile("B.cdx.json"), SbomWith(R"("name":"Beta")"));
    WriteBytes(ModuleFile("Broken.cdx.json"), "{");
    ShowWindow("ExternalModules");
    auto& list = List("lvModules");
    // The third column with a text is the number of files in the side file: two for Alpha, 0 for
    // Beta, which has no side file. A document that cannot be read is listed by its base name.
    EXPECT_THAT(Rows(list), ElementsAre("|Alpha|2|2|pkg:generic/Alpha@2", "|Beta||0|", "|Broken||0|"));
    FIde->Screenshot("sbom-external-modules");

    WriteBytes(ModuleFile("C.cdx.json"), SbomWith(R"("name":"Gamma")"));
    Pump();
    EXPECT_EQ(list.Count(), 3) << "the window does not watch its folder";
    Item("miRefresh").Click();
    EXPECT_EQ(list.Count(), 4);

    {
        const TModalAnswer dialog([](TForm& AForm) {
            EXPECT_EQ(Named<TEdit>(AForm, "edtName").Text(), "Alpha");
            Named<TEdit>(AForm, "edtVersion").SetText("3");
            Named<TButton>(AForm, "btnOK").Click();
        });
        list.SetItemIndex(0);
        list.OnDblClick();
    }
    // The list shows the new purl without a refresh by hand, since saving from the dialog reloads
    // it.
    EXPECT_EQ(list.Item(0).Cell(4), "pkg:generic/Alpha@3");
    Popup(list, 0);
    Item("miView").Click();
    EXPECT_NE(IdeService<IOTAModuleServices>()->FindModule(ModuleFile("A.cdx.json")), nullptr);
    EXPECT_EQ(FrontViewTab(), 1) << "an SBOM opens on its SBOM Editor tab";
    {
        // The answers are ready before the menu item is clicked, because the click returns only
        // after the name box and the dialog have closed.
        const TModalAnswer name(Typing("Delta"));
        const TModalAnswer dialog([](TForm& AForm) { Named<TButton>(AForm, "btnOK").Click(); });
        Popup(list, -1);
        EXPECT_FALSE(Item("miEdit").Visible());
        Item("miAdd").Click();
    }
    {
        const TRecordingOpener opener;
        Popup(list, -1);
        Item("miShowInExplorer").Click();
        EXPECT_THAT(opener.Seen(1), ElementsAre(Sbom::GetExternalModulesDir()));
    }
    EXPECT_EQ(list.Count(), 5);
    EXPECT_NE(IdeService<IOTAModuleServices>()->FindModule(ModuleFile("Delta.cdx.json")), nullptr);
    EXPECT_EQ(FrontViewTab(), 1) << "a new module opens on its SBOM Editor tab";
    {
        // The document cannot be deleted but the side file can, so the pair is split. The module
        // stays in the list, now with 0 files.
        const TScopedWriteHook locked([&](TWriteStep AStep, const std::string& APath) {
            return AStep == TWriteStep::wsDelete && APath == ModuleFile("A.cdx.json") ? EBUSY : 0;
        });
        const TModalAnswer yes(mrYes);
        const TModalAnswer error(mrOk);
        Popup(list, 0);
        Item("miDelete").Click();
        EXPECT_EQ(yes.Texts.front(),
                  ShownFormat("ExternalModules.ConfirmDelete", "Delete external module \"%s\" (cdx + meta)?", "Alpha"));
        EXPECT_THAT(Join(error.Texts, "\n"),
                    HasSubstr(ShownFormat("ExternalModules.DeleteFailed",
                                          "The external module could not be deleted completely:%s",
                                          "\r\n" + ModuleFile("A.cdx.json") + ": ")));
    }
    EXPECT_TRUE(FileExists(ModuleFile("A.cdx.json")));
    EXPECT_FALSE(FileExists(ModuleFile("A.meta.json"))) << "the side file goes all the same";
    EXPECT_EQ(list.Item(0).Cell(3), "0");
    EXPECT_NE(IdeService<IOTAModuleServices>()->FindModule(ModuleFile("A.cdx.json")), nullptr)
        << "a file that stayed stays open";
    Popup(list, 1);
    Item("miView").Click();
    const auto beta = IdeService<IOTAModuleServices>()->FindModule(ModuleFile("B.cdx.json"));
    ASSERT_NE(beta, nullptr);
    // Marks the open document as changed, so that closing it in the usual way would ask about
    // saving. The one box counted below is the question about deleting, which covers that.
    beta->MarkModified();
    {
        const TModalAnswer yes(mrYes);
        Popup(list, 1);
        Item("miDelete").Click();
        EXPECT_EQ(yes.Texts.size(), 1U) << "no question about the unsaved change";
    }
    EXPECT_FALSE(FileExists(ModuleFile("B.cdx.json")));
    EXPECT_EQ(IdeService<IOTAModuleServices>()->FindModule(ModuleFile("B.cdx.json")), nullptr)
        << "a deleted module's editor closes";
    EXPECT_EQ(list.Count(), 4);
}

// Arranges both windows, starts the workbench again on the same folders and expects widths and
// sort order to be back.
TEST_F(SbomDataFolderDocks, TheFolderWindowsKeepTheirColumnsAndSortAcrossARestart)
{
    // The names are written out of order, so that the expected c, b, a cannot come from the order
    // in which the files were made.
    for (const auto* name : {"b", "c", "a"}) {
        WriteBytes(fmt::format("{}/{}.cdx.json", Sbom::GetVirtualSBOMDir(), name),
                   SbomWith(fmt::format(R"("name":"{}")", name)));
        WriteBytes(ModuleFile(fmt::format("{}.cdx.json", name)), SbomWith(fmt::format(R"("name":"{}")", name)));
    }
    const auto names = [](TListView& AList) {
        TStringArray texts;
        for (int row = 0; row < AList.Count(); ++row)
            texts.push_back(AList.Item(row).Cell(1));
        return texts;
    };
    /// Sorts the list by Name, descending, and widens a column.
    const auto arrange = [](TListView& AList, int AWidth) {
        // The first click on a column sorts upwards, the second one turns the order round.
        AList.OnColumnClick(AList.Columns()[1]);
        AList.OnColumnClick(AList.Columns()[1]);
        AList.Columns()[3].SetWidth(AWidth);
    };
    ShowWindow("VirtualSBOMs");
    arrange(List("lvVirtualSBOM"), 321);
    EXPECT_THAT(names(List("lvVirtualSBOM")), ElementsAre("c", "b", "a"));
    ShowWindow("ExternalModules");
    arrange(List("lvModules"), 77);
    // Each window gets a width of its own, 321 and 77, so a mix-up of their stored settings would
    // show.
    Start();
    for (const auto& [window, list, width] :
         {std::tuple{"VirtualSBOMs", "lvVirtualSBOM", 321}, std::tuple{"ExternalModules", "lvModules", 77}}) {
        ShowWindow(window);
        EXPECT_EQ(List(list).Columns()[3].Width(), width) << window;
        EXPECT_THAT(names(List(list)), ElementsAre("c", "b", "a")) << window;
    }
}

TEST_F(SbomDataFolderDocks, TheWindowsAndDialogsSpeakGermanAndFollowTheTheme)
{
    WriteBytes(Sbom::GetVirtualSBOMDir() + "/grid.cdx.json",
               SbomWith(R"("name":"Acme Grid","version":"2.0","purl":"pkg:acme/grid@2.0")"));
    // The grid and the widget are described by files, which leaves Gauge as the one entry to
    // offer. Without it the command below would bring a message instead of the dialog.
    WriteBytes(Sbom::GetDataDir() + "/package-map.json",
               R"({"packages": [{"root": "/opt/grid", "purl": "pkg:acme/grid"}, {"root": "/opt/widget",
               "name": "Widget", "version": "1.4"}, {"root": "/opt/gauge", "name": "Gauge", "version": "0.9"}]})");
    WriteBytes(
        ModuleFile("Client.cdx.json"),
        SbomWith(
            R"("name":"DB Client","version":"8.0","purl":"pkg:generic/DB_Client@8.0","description":"The vendor's client library")"));
    WriteBytes(ModuleFile("Client.meta.json"), R"({"module":"DB Client","files":["libclient.dll"],"isExternal":true})");
    WriteBytes(Sbom::GetVirtualSBOMDir() + "/widget.cdx.json",
               SbomWith(R"("name":"Widget","version":"1.4","purl":"pkg:generic/Widget@1.4")"));
    WriteBytes(ModuleFile("Runtime.cdx.json"), SbomWith(R"("name":"Runtime","version":"2")"));
    for (const auto language : {Workbench::TLanguage::lgEnglish, Workbench::TLanguage::lgGerman})
        for (const auto theme : {thLight, thDark}) {
            const bool german = language == Workbench::TLanguage::lgGerman;
            const auto suffix = std::string(german ? "-de" : "-en") + (theme == thDark ? "-dark" : "-light");
            // Language and theme are given at the start, so each of the four combinations runs in
            // a workbench of its own. The suffix, such as "-de-dark", keeps their screenshots
            // apart.
            Start({.Language = language, .Theme = theme});
            ShowWindow("VirtualSBOMs");
            auto& virtualSboms = List("lvVirtualSBOM");
            EXPECT_EQ(virtualSboms.Columns()[4].Caption(), german ? "Komponente" : "Component");
            EXPECT_EQ(virtualSboms.Owner()->ClassName(), "TfrmStaticEditorFrame");
            virtualSboms.SetItemIndex(0);
            FIde->Screenshot("sbom-virtual-sboms" + suffix);
            {
                const TModalAnswer dialog([&](TForm& AForm) {
                    EXPECT_EQ(AForm.Caption(), german ? "Neue virtuelle SBOM aus Komponenteneintrag"
                                                      : "New Virtual SBOM from Component Entry");
                    EXPECT_EQ(AForm.ClassName(), "TfrmComponentVirtualSBOM");
                    SaveScreenshot(AForm, "sbom-component-virtual-sbom" + suffix);
                    // Both dialogs end in Cancel, so nothing is written and the next combination
                    // finds the same files.
                    Named<TButton>(AForm, "btnCancel").Click();
                });
                Item("miNewFromComponent").Click();
            }
            ShowWindow("ExternalModules");
            auto& modules = List("lvModules");
            EXPECT_EQ(modules.Columns()[3].Caption(), german ? "Dateien" : "Files");
            EXPECT_EQ(modules.Owner()->ClassName(), "TfrmExternalModulesFrame");
            modules.SetItemIndex(0);
            FIde->Screenshot("sbom-external-modules" + suffix);
            {
                const TModalAnswer dialog([&](TForm& AForm) {
                    EXPECT_EQ(Named<TButton>(AForm, "btnImport").Caption(),
                              german ? "SBOM importieren..." : "Import SBOM...");
                    EXPECT_EQ(AForm.ClassName(), "TfrmExternalModuleEdit");
                    SaveScreenshot(AForm, "sbom-external-module-edit" + suffix);
                    Named<TButton>(AForm, "btnCancel").Click();
                });
                modules.OnDblClick();
            }
        }
}

} // namespace
} // namespace Kelm::Testing
