// The welcome page of a workbench that runs the suite, beside the panes that its plug-ins dock.
#include "common/plugin/Kelm.Plugin.SettingsFiles.h"
#include "host/tests/support/HostInstallation.h"
#include "platform/os/FileWrite.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Labels.h"
#include "workbench/shell/WorkbenchForm.h"
#include "workbench/testing/MainMenu.h"
#include "workbench/testing/TestWorkbench.h"

#include <gmock/gmock.h>

namespace Kelm::Testing {
namespace {

using Workbench::TLanguage;

int TextWidth(const TControl& AControl, const std::string& AText)
{
    TCanvas measure;
    measure.Font = AControl.Font();
    return measure.TextWidth(AText);
}

int WidestWord(const TControl& AControl, const std::string& AText)
{
    int widest = 0;
    for (const auto& word : Split(AText, ' '))
        widest = std::max(widest, TextWidth(AControl, word));
    return widest;
}

/// A text of a label or button that its control does not show whole: a word wider than a wrapping label, a line wider
/// than a label or button that does not wrap.
void ExpectTextShown(const TControl& AControl, const std::string& AWhere)
{
    if (const auto* label = dynamic_cast<const TLabel*>(&AControl)) {
        const auto& text = label->Caption();
        const int needed = label->WordWrap() ? WidestWord(*label, text) : TextWidth(*label, text);
        EXPECT_LE(needed, label->Width()) << AWhere << ": " << label->Name() << " \"" << text << "\" is cut";
    } else if (const auto* button = dynamic_cast<const TButton*>(&AControl)) {
        const auto text = StripHotkey(button->Caption());
        EXPECT_LT(TextWidth(*button, text), button->Width()) << AWhere << ": button \"" << text << "\" is cut";
    }
}

/// Every control in sight below AControl lies wholly inside its parent, and shows its text whole.
void ExpectNothingCut(const TControl& AControl, const std::string& AWhere)
{
    const auto* container = dynamic_cast<const TWinControl*>(&AControl);
    if (!container)
        return;
    const auto room = container->ScreenRect();
    for (const auto* child : container->Controls()) {
        if (!child->Showing())
            continue;
        const auto rect = child->ScreenRect();
        EXPECT_TRUE(rect.Left >= room.Left && rect.Right <= room.Right)
            << AWhere << ": " << child->ClassName() << " " << child->Name() << " sticks out of " << container->Name()
            << " (" << rect.Left << ".." << rect.Right << " in " << room.Left << ".." << room.Right << ")";
        ExpectTextShown(*child, AWhere);
        ExpectNothingCut(*child, AWhere);
    }
}

/// Whether the page can be scrolled sideways, which it should never need.
bool ScrollsSideways(TScrollBox& AScroller)
{
    AScroller.ScrollTo({1 << 20, 0});
    const bool scrolled = AScroller.ScrollPos().X != 0;
    AScroller.ScrollTo({0, 0});
    return scrolled;
}

class WelcomePage : public TUiTest
{
protected:
    /// The server's pane is all that the page needs of the server.
    WelcomePage() { WriteBytes(SuiteSettingsFolder() + "/mcp-config.json", R"({"autoStart": false})"); }

    const THostInstallation Host{{"Kelm_AnvilorPlugin", "Kelm_DravPlugin", "Kelm_McpPlugin", "Kelm_SmartSetupPlugin"}};
};

TEST_F(WelcomePage, ReflowsWithoutCutOrSidewaysScrollingBesideEachPaneDockedOnTheRight)
{
    for (const auto language : {TLanguage::lgEnglish, TLanguage::lgGerman}) {
        const std::string name = language == TLanguage::lgGerman ? "de" : "en";
        TTestWorkbench ide({.Package = Host.Package(), .Language = language});
        auto& window = ide.Window();
        window.SetBounds(window.Left(), window.Top(), 1240, 800);
        auto& scroller = Named<TScrollBox>(window, "Scroller");
        const auto check = [&](const std::string& AWhere) {
            Pump();
            ExpectNothingCut(scroller, name + ", " + AWhere);
            EXPECT_FALSE(ScrollsSideways(scroller)) << name << ", " << AWhere << ": " << scroller.Width();
        };
        check("at the start");
        ide.Screenshot("welcome-" + name);
        for (const auto* entry : {"Anvilor", "Dravik...", "MCP"}) {
            ClickMenuEntry(entry);
            check(std::string("beside ") + entry);
        }
        ide.Screenshot("welcome-docked-" + name);
        for (const int width : {1040, 900}) {
            window.SetBounds(window.Left(), window.Top(), width, 800);
            check("in a window " + std::to_string(width) + " wide");
        }
        ide.Screenshot("welcome-docked-narrow-" + name);
    }
}

} // namespace
} // namespace Kelm::Testing
