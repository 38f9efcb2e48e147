#include "platform/mcp/testing/McpClient.h"
#include "platform/os/Directory.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/os/TempFolder.h"
#include "platform/runtime/TimeLimits.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/core/FormDocument.h"
#include "platform/x11/testing/TestDesktop.h"
#include "platform/x11/testing/TestWindow.h"
#include "workbench/testing/ChildWorkbench.h"
#include "workbench/testing/Example.h"

#include <gmock/gmock.h>
#include <map>

namespace Kelm::Testing {
namespace {

using testing::HasSubstr;

/// A covered designer is refused after 300 ms rather than the 2 s that users wait.
std::vector<std::string> WithShortWait(std::vector<std::string> AEnvironment)
{
    AEnvironment.push_back(TimeLimitVariable({{TimeLimits::Mcp::DesignerVisible, std::chrono::milliseconds(300)}}));
    return AEnvironment;
}

/// The example's main form on a desktop of the test's own, whose window manager stacks the windows.
class DesignerScreenshot : public testing::Test
{
protected:
    DesignerScreenshot() { Call("editor_open_file", TJson::Object({{"fileName", Example.Path("Notes/Main.pas")}})); }

    TJson Call(std::string_view ATool, const TJson& AArguments)
    {
        const auto reply = Agent.CallTool(ATool, AArguments);
        EXPECT_FALSE(reply.IsError) << reply.Text;
        return TJson::TryParse(reply.Text).value_or(TJson(reply.Text));
    }
    TJson Shot(const std::string& APath)
    {
        return Agent.CallTool("designer_screenshot", TJson::Object({{"file", "Main"}, {"path", APath}})).Json();
    }

    const TTestDesktop Desktop{{.Accessibility = false}};
    const TExample Example;
    TChildWorkbench Workbench{{.Arguments = {Example.Path("Notes/Notes.dproj")},
                               .Environment = WithShortWait(Desktop.Environment()),
                               .OnScreen = true}};
    TMcpClient Agent{Workbench.Port()};
};

TEST_F(DesignerScreenshot, ShowsAButtonAtTheClientAreaPlusItsLeftAndTop)
{
    const auto text = Agent.CallTool("designer_get_dfm_text", R"({"file":"Main"})").Text;
    const auto end = text.rfind("end");
    Call("designer_set_dfm_text",
         TJson::Object({{"file", "Main"},
                        {"dfmText", text.substr(0, end) +
                                        "  object Button9: TButton\r\n    Left = 100\r\n    Top = 150\r\n"
                                        "    Width = 120\r\n    Height = 30\r\n    Caption = 'Go'\r\n  end\r\n" +
                                        text.substr(end)}}));

    const auto path = Example.Path("shot.png");
    const auto answer = Shot(path);
    ASSERT_EQ(answer["success"], true) << answer.ToString();
    EXPECT_EQ(answer["form"], "MainForm");
    const auto& shot = answer["screenshot"];
    const auto image = TBitmap::FromFile(path);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Width(), shot["width"].AsInt());
    EXPECT_EQ(image->Height(), shot["height"].AsInt());
    const int x = shot["clientRect"]["x"].AsInt() + 100;
    const int y = shot["clientRect"]["y"].AsInt() + 150;
    EXPECT_GT(shot["clientRect"]["y"].AsInt(), 0) << "the menu bar lies above the client area";
    // The list view is white; the button's face is not, from its corner on.
    EXPECT_EQ(image->Pixel(x - 4, y - 4), image->Pixel(x - 4, y + 40));
    EXPECT_NE(image->Pixel(x + 4, y + 4), image->Pixel(x - 4, y - 4));
    EXPECT_NE(image->Pixel(x + 60, y + 15), image->Pixel(x + 60, y + 40));

    const auto own = Agent.CallTool("designer_screenshot", R"({"file":"Main"})").Json();
    ASSERT_EQ(own["success"], true) << own.ToString();
    const auto ownPath = own["screenshot"]["path"].AsString();
    EXPECT_THAT(ownPath, testing::StartsWith(UserTemporaryFolder() + "/kelm_mcp_shot_"));
    EXPECT_TRUE(TBitmap::FromFile(ownPath));
    DeleteFile(ownPath);
}

TEST_F(DesignerScreenshot, RefusesACoveredDesignerAndLeavesAFileThatIsNoPicture)
{
    const auto first = Shot(Example.Path("first.png"));
    ASSERT_EQ(first["success"], true) << first.ToString();

    const auto notes = Example.Path("notes.txt");
    WriteBytes(notes, "keep me");
    EXPECT_THAT(Shot(notes)["error"].AsString(), HasSubstr("is no PNG image; it is left alone"));
    EXPECT_EQ(ReadBytes(notes), "keep me");

    const auto list = Agent.CallTool("ide_list_open_windows").Json();
    const auto& rect = list["windows"][0]["rect"];
    const int left = static_cast<int>(rect["x"].AsInt64());
    const int top = static_cast<int>(rect["y"].AsInt64());
    TTestWindow corner(0, "A small program", left, top, false, 40, 40);
    corner.KeepAbove();
    EXPECT_EQ(Shot(Example.Path("corner.png"))["success"], true) << "the five probe points are free";

    TTestWindow cover(0, "Another program", left, top, false, static_cast<int>(rect["w"].AsInt64()),
                      static_cast<int>(rect["h"].AsInt64()));
    cover.KeepAbove();
    EXPECT_TRUE(WaitUntil([&] {
        return Shot(Example.Path("covered.png"))["error"].AsString().starts_with(
            "Error: designer window did not become visible and uncovered within 0.3s - cannot capture a reliable "
            "image (is another window overlapping the IDE designer?)");
    }));
    EXPECT_FALSE(FileExists(Example.Path("covered.png")));
}

TEST_F(DesignerScreenshot, RefusesAFormThatTheDesignerAreaCutsOff)
{
    Call("designer_set_property",
         TJson::Object({{"file", "Main"}, {"propertyName", "ClientHeight"}, {"value", "3000"}}));
    EXPECT_THAT(Shot(Example.Path("tall.png"))["error"].AsString(),
                testing::MatchesRegex("Error: only [0-9]+x[0-9]+ of the form's 520x3[0-9]+ pixels lie inside the "
                                      "designer area that shows it - .*"));
    EXPECT_FALSE(FileExists(Example.Path("tall.png")));
}

// Each form of the example and of the tests' fixtures, and one that gives itself no size, shown in the Design tab of
// a workbench on a desktop and saved unchanged, in either format of its file.
TEST(DesignerOnADesktop, EveryFormShownInTheDesignTabAndSavedUnchangedKeepsItsBytes)
{
    for (const bool swapped : {false, true}) {
        const TTestDesktop desktop{{.Accessibility = false}};
        const TExample example;
        example.Write("Notes/Bare.pas",
                      "unit Bare;\r\ninterface\r\nuses Vcl.Forms;\r\ntype\r\n  TBare = class(TForm)\r\n"
                      "  end;\r\nimplementation\r\n{$R *.dfm}\r\nend.\r\n");
        example.Write("Notes/Bare.dfm", "object Bare: TBare\r\n  Caption = 'Bare'\r\nend\r\n");
        CopyFormFixtures(example.Path("Fixtures"));
        std::map<std::string, std::string> stored;
        for (const auto* folder : {"Notes", "Fixtures"}) {
            if (swapped)
                SwapFormFormats(example.Path(folder));
            for (const auto* mask : {"*.dfm", "*.fmx", "*.pas"})
                for (const auto& file : ListFiles(example.Path(folder), mask))
                    stored[file] = ReadBytes(file);
        }

        TChildWorkbench workbench{
            {.Arguments = {example.Path("Notes/Notes.dproj")}, .Environment = desktop.Environment(), .OnScreen = true}};
        TMcpClient agent{workbench.Port()};
        // The first layout's message view leaves a form of 640 x 480 too little room.
        ASSERT_FALSE(agent.CallTool("ide_close_window", R"({"caption":"Messages"})").IsError);
        for (const auto& [file, bytes] : stored) {
            if (!HasExtension(file, ".pas") ||
                (!stored.contains(ChangeFileExt(file, ".dfm")) && !stored.contains(ChangeFileExt(file, ".fmx"))))
                continue;
            ASSERT_FALSE(agent.CallTool("editor_open_file", TJson::Object({{"fileName", file}})).IsError) << file;
            const auto shown =
                agent.CallTool("designer_toggle_view", TJson::Object({{"file", file}, {"view", "form"}}));
            ASSERT_FALSE(shown.IsError) << file << " " << shown.Text;
            if (ExtractFileName(file) == "Bare.pas") {
                const auto shot = agent
                                      .CallTool("designer_screenshot",
                                                TJson::Object({{"file", file}, {"path", example.Path("Bare.png")}}))
                                      .Json();
                ASSERT_EQ(shot["success"], true) << shot.ToString();
                EXPECT_EQ(shot["screenshot"]["clientRect"]["w"].AsInt(), 640) << shot.ToString();
                EXPECT_EQ(shot["screenshot"]["clientRect"]["h"].AsInt(), 480) << shot.ToString();
            }
            const auto closed =
                agent.CallTool("editor_close_file", TJson::Object({{"fileName", file}, {"forceSave", true}}));
            ASSERT_FALSE(closed.IsError) << file << " " << closed.Text;
        }
        for (const auto& [file, bytes] : stored)
            EXPECT_EQ(ReadBytes(file), bytes) << file << (swapped ? " swapped" : "");
    }
}

} // namespace
} // namespace Kelm::Testing
