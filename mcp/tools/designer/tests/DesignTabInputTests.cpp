// The Design tab driven as a person drives it: the workbench on a desktop of the test's own, and the pointer and the
// keys moved by another program, as a person's are.
#include "platform/mcp/testing/McpClient.h"
#include "platform/os/Process.h"
#include "platform/runtime/Geometry.h"
#include "platform/runtime/Text.h"
#include "platform/x11/testing/TestDesktop.h"
#include "workbench/testing/ChildWorkbench.h"

#include <gmock/gmock.h>

namespace Kelm::Testing {
namespace {

/// Stored at 144 pixels an inch in a font of 18 pixels, with a label whose size another machine's font measured.
constexpr std::string_view HighForm = "object HighForm: THighForm\r\n"
                                      "  Left = 0\r\n"
                                      "  Top = 0\r\n"
                                      "  Caption = 'High'\r\n"
                                      "  ClientHeight = 300\r\n"
                                      "  ClientWidth = 480\r\n"
                                      "  Color = clBtnFace\r\n"
                                      "  Font.Charset = DEFAULT_CHARSET\r\n"
                                      "  Font.Color = clWindowText\r\n"
                                      "  Font.Height = -18\r\n"
                                      "  Font.Name = 'Segoe UI'\r\n"
                                      "  Font.Style = []\r\n"
                                      "  PixelsPerInch = 144\r\n"
                                      "  TextHeight = 25\r\n"
                                      "  object lblName: TLabel\r\n"
                                      "    Left = 24\r\n"
                                      "    Top = 24\r\n"
                                      "    Width = 60\r\n"
                                      "    Height = 25\r\n"
                                      "    Caption = 'Full name:'\r\n"
                                      "  end\r\n"
                                      "  object edtName: TEdit\r\n"
                                      "    Left = 24\r\n"
                                      "    Top = 56\r\n"
                                      "    Width = 300\r\n"
                                      "    Height = 33\r\n"
                                      "    TabOrder = 0\r\n"
                                      "  end\r\n"
                                      "end\r\n";

// The fields match the two objects of HighForm by name and type. Line ends are CRLF as in the form
// text, because the tests compare the saved files with these constants character for character.
constexpr std::string_view HighUnit = "unit HighUnit;\r\n\r\ninterface\r\n\r\nuses\r\n  Classes, Controls, Forms, "
                                      "StdCtrls;\r\n\r\ntype\r\n  THighForm = class(TForm)\r\n    lblName: TLabel;\r\n"
                                      "    edtName: TEdit;\r\n  end;\r\n\r\nvar\r\n  HighForm: THighForm;\r\n\r\n"
                                      "implementation\r\n\r\n{$R *.dfm}\r\n\r\nend.\r\n";

// A fatal assertion leaves just this function, so a caller goes on after a failed command unless
// it is wrapped in ASSERT_NO_FATAL_FAILURE. A zero exit code says that xdotool ran, not that the
// workbench has handled the input; callers therefore wait for a visible effect.
void Xdotool(const std::vector<std::string>& AArguments)
{
    ASSERT_EQ(RunAndCapture({.Program = "xdotool", .Arguments = AArguments}).ExitCode, 0) << Join(AArguments, " ");
}

// Gives each test a desktop, a scratch folder, a workbench process and a client of its own, with
// HighUnit already open. Input goes through Xdotool, while the agent connection opens the file,
// sets properties and reads back what the screen shows.
class DesignTabInput : public testing::Test
{
protected:
    DesignTabInput()
    {
        // The form text must lie beside the unit before the unit is opened, since the unit refers
        // to it by {$R *.dfm}.
        Folder.Write("HighUnit.dfm", HighForm);
        Call("editor_open_file", TJson::Object({{"fileName", Folder.Write("HighUnit.pas", HighUnit)}}));
    }

    // For calls that are expected to succeed: an error is recorded as a failure but does not stop
    // the test. A reply that does not parse as JSON comes back as a JSON string holding its text.
    TJson Call(std::string_view ATool, const TJson& AArguments)
    {
        const auto reply = Agent.CallTool(ATool, AArguments);
        EXPECT_FALSE(reply.IsError) << ATool << ": " << reply.Text;
        return TJson::TryParse(reply.Text).value_or(TJson(reply.Text));
    }

    /// A control of a window or of a designed form on the screen, as the window registry has it, or the form itself
    /// without one; empty while the form does not show.
    TRect ScreenRect(const std::string& AForm, const std::string& AControl = {})
    {
        auto arguments = TJson::Object({{"form", AForm}});
        if (!AControl.empty())
            arguments.Set("control", AControl);
        // Asks the client directly instead of through Call, because an error is an ordinary answer
        // while a form is not yet up; the empty rectangle lets WaitUntil simply ask again.
        const auto reply = Agent.CallTool("ide_get_controls", arguments);
        if (reply.IsError)
            return {};
        const auto answer = reply.Json();
        const auto& rect = answer["tree"]["rect"];
        return TRect::At({rect["x"].AsInt(), rect["y"].AsInt()}, {rect["w"].AsInt(), rect["h"].AsInt()});
    }

    /// A click into the code, then F12, as a person turns to the form.
    void ShowTheDesignTab()
    {
        // The click needs a real target: an empty rectangle would send the pointer to a
        // meaningless point, so the helper stops before it moves anything.
        const auto editor = ScreenRect("EditWindow", "Editor");
        ASSERT_FALSE(editor.IsEmpty());
        Xdotool({"mousemove", std::to_string(editor.CenterPoint().X), std::to_string(editor.CenterPoint().Y), "click",
                 "1"});
        Xdotool({"key", "F12"});
        // The key press returns before the tab has changed, so the state is polled. The error flag
        // is tested first, which keeps an error reply from being read as a control tree.
        ASSERT_TRUE(WaitUntil([&] {
            const auto reply = Agent.CallTool("ide_get_controls", TJson::Object({{"form", "HighForm"}}));
            return !reply.IsError && reply.Json()["tree"]["showing"].AsBool();
        })) << "the Design tab does not show the form";
    }

    /// Lets go once the control has followed the pointer, as a person does.
    void Drag(const std::string& AControl, TPoint ABy)
    {
        // The start is measured before the button goes down, as both the target and the check
        // below are relative to it.
        const auto start = ScreenRect("HighForm", AControl);
        const auto from = start.CenterPoint();
        const auto to = from + ABy;
        // The pointer passes a halfway point, so the control sees movement and not one jump: for
        // {16, 8} it goes by {8, 4} and then to {16, 8}, with the button held throughout.
        Xdotool({"mousemove", std::to_string(from.X), std::to_string(from.Y), "mousedown", "1", "mousemove",
                 std::to_string(from.X + ABy.X / 2), std::to_string(from.Y + ABy.Y / 2), "mousemove",
                 std::to_string(to.X), std::to_string(to.Y)});
        // The result is kept and asserted after the release. Asserting here would leave the
        // function with the mouse button still down when the control does not follow.
        const bool followed =
            WaitUntil([&] { return ScreenRect("HighForm", AControl).TopLeft() == start.TopLeft() + ABy; });
        Xdotool({"mouseup", "1"});
        ASSERT_TRUE(followed) << AControl << " does not follow the pointer";
    }

    // Reads the first module in the list, which is enough because the fixture opens a single unit.
    bool Modified() { return Call("ide_list_open_modules", TJson::Object())["modules"][0]["modified"].AsBool(); }

    // The order of these members matters: the workbench starts in the environment of the desktop,
    // and the client connects to the port of the workbench. Destruction runs the other way round,
    // so the client goes first and the desktop last.
    const TTestDesktop Desktop{{.Accessibility = false}};
    const TScratchFolder Folder;
    TChildWorkbench Workbench{{.Environment = Desktop.Environment(), .OnScreen = true}};
    TMcpClient Agent{Workbench.Port()};
};

TEST_F(DesignTabInput, AFormStoredWithOtherFontsShowsItsTextAtItsStoredHeightAndWholeAndADragChangesLeftAndTopAlone)
{
    ASSERT_NO_FATAL_FAILURE(ShowTheDesignTab());
    const auto label = ScreenRect("HighForm", "lblName");
    // 18 pixels of text need more than the 25 stored of a line, and more than the 60 that another font measured.
    EXPECT_GE(label.Height(), 18) << "the form's font is drawn at its stored height";
    EXPECT_GT(label.Width(), 60) << "the label shows its whole text";

    ASSERT_NO_FATAL_FAILURE(Drag("lblName", {16, 8}));
    Xdotool({"key", "ctrl+s"});
    // The file is read only after the module reports itself unmodified; an earlier read could
    // still meet the old text.
    ASSERT_TRUE(WaitUntil([&] { return !Modified(); })) << "Ctrl+S does not save the form";
    // The drag by {16, 8} turns Left 24 into 40 and Top 24 into 32. Width stays 60 in the file
    // although the label is drawn wider. edtName also has Left = 24, but its Top is 56, so the
    // replaced lines match lblName alone.
    const auto expected = ReplaceAll(HighForm, "    Left = 24\r\n    Top = 24\r\n    Width = 60",
                                     "    Left = 40\r\n    Top = 32\r\n    Width = 60");
    EXPECT_EQ(Folder.Read("HighUnit.dfm"), expected) << "the label keeps its stored size";
    EXPECT_EQ(Folder.Read("HighUnit.pas"), HighUnit);
}

TEST_F(DesignTabInput, ACaptionSetAndSetBackLeavesTheFilesAsTheyWereAfterASaveFromTheDesignTab)
{
    ASSERT_NO_FATAL_FAILURE(ShowTheDesignTab());
    const auto set = [&](const std::string& AValue) {
        Call("designer_set_property",
             TJson::Object(
                 {{"file", "HighUnit"}, {"componentName", "lblName"}, {"propertyName", "Caption"}, {"value", AValue}}));
    };
    const auto before = ScreenRect("HighForm", "lblName");
    set("A longer name than before:");
    // The wider label must be seen before the caption is set back. Without this wait the next one
    // could succeed at once on the old rectangle, before either change was drawn.
    ASSERT_TRUE(WaitUntil([&] { return ScreenRect("HighForm", "lblName").Width() > before.Width(); }));
    set("Full name:");
    ASSERT_TRUE(WaitUntil([&] { return ScreenRect("HighForm", "lblName") == before; }));
    // The click lands 8 pixels inside the lower right corner, clear of both controls, whose stored
    // bounds end at 324 by 89 in a client area of 480 by 300. It goes to the form's surface so
    // that Ctrl+S is pressed from the Design tab.
    const auto surface = ScreenRect("HighForm");
    Xdotool({"mousemove", std::to_string(surface.Right - 8), std::to_string(surface.Bottom - 8), "click", "1", "key",
             "ctrl+s"});
    ASSERT_TRUE(WaitUntil([&] { return !Modified(); })) << "Ctrl+S does not save the form";
    // The whole text is compared, so a rewritten label size, font or line end would fail here even
    // though the caption is right again.
    EXPECT_EQ(Folder.Read("HighUnit.dfm"), HighForm);
    EXPECT_EQ(Folder.Read("HighUnit.pas"), HighUnit);
}

} // namespace
} // namespace Kelm::Testing
