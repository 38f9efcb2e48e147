#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/ide/EditView.h"
#include "platform/ide/IdeServices.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/ui/Desktop.h"
#include "todo/plugin/Kelm.Drav.LinkActions.h"
#include "workbench/testing/TestWorkbench.h"

#include <gmock/gmock.h>

namespace Kelm::Drav {
namespace {

using namespace testing;

class LinkActions : public Testing::TUiTest
{
protected:
    const Testing::TScratchFolder Project;
    const std::string Unit = Project.Write(
        "src/Main.pas", "\xEF\xBB\xBFunit Main;\r\ntype TMain = class procedure Run; end;\r\nprocedure TMain.Run;\r\n");
    const TDravLinkActions Actions{Project.Path()};
    Testing::TTestWorkbench Ide;
};

TEST_F(LinkActions, OpensFilesAndSymbolsAtTheirLineAndCapturesThePlace)
{
    EXPECT_EQ(Actions.CaptureFromIde().Kind, iskNone);
    const std::tuple<TDravLink, int, const char*> cases[] = {
        {{"", "symbol", "TMain.Run", "", "SRC\\main.pas"}, 3, "procedure"},
        {{"", "symbol", "TOther.Run", "", "src/Main.pas"}, 2, "type"},
        {{"", "File", "src/Main.pas", "", "", 1}, 1, "unit"}};
    for (const auto& [link, line, word] : cases) {
        EXPECT_TRUE(Actions.OpenAndReport(link));
        EXPECT_THAT(Actions.CaptureFromIde(), FieldsAre(iskEditor, Unit, line, word, "", "", ""));
    }
    IdeService<IOTAEditorServices>()->GetTopView()->SetCursorPos({.Col = 20, .Line = 3});
    EXPECT_EQ(Actions.CaptureFromIde().Word, "TMain.Run");
}

TEST_F(LinkActions, AFormLinkOpensItsUnit)
{
    Project.Write("src/Main.dfm", "object Main: TMain\r\nend");
    Actions.Open({"", "form", "TMain", "", "src/Main.dfm"});
    EXPECT_EQ(Actions.CaptureFromIde().FileName, Unit);
}

TEST_F(LinkActions, OnlyWebAddressesReachTheDesktop)
{
    TStringArray opened;
    SetDesktopOpener([&](const std::string& ATarget) { return opened.push_back(ATarget), !ATarget.ends_with("down"); });
    const TScopeGuard restore([] { SetDesktopOpener({}); });

    EXPECT_THAT(Actions.Open({"", "vcs", " HTTPS://a.example/1 "}), FieldsAre(true, ""));
    EXPECT_THAT(Actions.Open({"", "url", "http://down"}),
                FieldsAre(false, "The browser could not be started for http://down."));
    EXPECT_THAT(Actions.Open({"", "url", "file:///bin/sh"}),
                FieldsAre(true, StartsWith("Only http and https addresses")));
    EXPECT_EQ(ClipboardText(), "file:///bin/sh");
    EXPECT_THAT(Actions.Open({"", "project", "src/Main.pas"}), FieldsAre(true, StartsWith("This link has no place")));
    EXPECT_EQ(ClipboardText(), "src/Main.pas");
    EXPECT_THAT(opened, ElementsAre("HTTPS://a.example/1", "http://down"));
}

TEST_F(LinkActions, AMissingTargetIsReportedInTheUsersLanguage)
{
    Loc::SetGerman(true);
    const TScopeGuard restore([] { Loc::SetGerman(false); });
    const Testing::TModalAnswer box("OK");
    EXPECT_FALSE(Actions.OpenAndReport({"", "log", "gone.log"}));
    EXPECT_THAT(box.Texts, testing::Contains("Die Verknuepfung laesst sich nicht oeffnen: Datei nicht gefunden: " +
                                             Project.Path("gone.log")));
}

TEST(WordAtColumn, TakesTheQualifiedNameAtOrBeforeTheCursor)
{
    const std::pair<int, const char*> cases[] = {{1, ""},  {4, "Self.Größe"}, {14, "Self.Größe"}, {15, ""},
                                                 {18, ""}, {22, "_x"},        {25, "_x"},         {26, ""}};
    for (const auto& [column, word] : cases)
        EXPECT_EQ(WordAtColumn("😀 Self.Größe := 1; ._x.", column), word) << column;
}

} // namespace
} // namespace Kelm::Drav
