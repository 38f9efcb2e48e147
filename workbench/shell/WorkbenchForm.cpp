/*
 * Builds the main window and carries its place and dock layout to and from the desktop settings.
 * The constructor stacks tool bar, dock site and status bar and ties the caption to the
 * workspace's change event. SaveLayout and ShowWithLayout share the keys of one section: the first
 * writes the bounds and the widths of the frame, and the second uses them to place the window
 * before it is shown.
 */
#include "workbench/shell/WorkbenchForm.h"

#include "platform/ide/Desktop.h"
#include "platform/os/Path.h"
#include "platform/ui/Application.h"
#include "platform/ui/Bars.h"
#include "workbench/app/Startup.h"
#include "workbench/projects/Workspace.h"

namespace Kelm::Workbench {

namespace {

constexpr char Section[] = "MainWindow";
constexpr TSize DefaultSize{1240, 800};
/// Left, title bar, right and bottom.
constexpr TRect UnknownFrame{2, 32, 2, 8};

} // namespace

TWorkbenchForm::TWorkbenchForm(TWorkspace& AWorkspace)
    : FWorkspace(AWorkspace), FDocks(Make<TDockSite>("DockSite")), FStatusBar(Make<TStatusBar>("StatusBar")),
      FWorkspaceChanged(AWorkspace.OnChange.Connect([this] { UpdateCaption(); }))
{
    SetName("WorkbenchForm");
    SetIcon(StockIconBitmap(siProject, 64));
    Position = poScreenCenter;
    // One panel for each TStatusField, in the order of the enum, because SetStatus takes the
    // field's value as the index: sfActivity is 2 and so gets the panel of width 160.
    for (const int width : {170, 90, 160, 0})
        FStatusBar.AddPanel(width);
    // The column would stretch the bar to its widget's size hint; it keeps its own height.
    FStatusBar.SetFixedSize(0, FStatusBar.Height());
    SetLayout(Column({FCommands.ToolBar(), Grow(FDocks), FStatusBar}).Margin(0).Spacing(0));
    OnCloseQuery = [this](bool& ACanClose) {
        // The modules decide whether the window may close: when Close returns false, it stays
        // open.
        ACanClose = FWorkspace.Modules().Close(FWorkspace.Modules().All(), false);
    };
    UpdateCaption();
}

void TWorkbenchForm::SetStatus(TStatusField AField, const std::string& AText)
{
    FStatusBar.Panels()[AField].SetText(AText);
}

/// The window where it was, with the frame that the window manager drew around it last time inside the screen, so
/// that neither its title bar nor its status bar lies beyond an edge. Without a stored place it is centred.
void TWorkbenchForm::ShowWithLayout(const TCustomIniFile& ADesktop)
{
    const auto read = [&](const char* AName, int ADefault) { return ADesktop.ReadInteger(Section, AName, ADefault); };
    // Both coordinates must be stored. With only one of them the window counts as not placed.
    const bool placed = ADesktop.ValueExists(Section, "Left") && ADesktop.ValueExists(Section, "Top");
    const TSize size{read("Width", DefaultSize.Width), read("Height", DefaultSize.Height)};
    // Headless, the stored numbers are used as they are: no frame is added and nothing is fitted
    // into a work area.
    if (Application().Headless()) {
        if (placed) {
            SetBounds(read("Left", 0), read("Top", 0), size.Width, size.Height);
        } else {
            SetWidth(size.Width);
            SetHeight(size.Height);
        }
    } else {
        // Until a frame has been seen, room for a usual one.
        const TRect frame{read("FrameLeft", UnknownFrame.Left), read("FrameTop", UnknownFrame.Top),
                          read("FrameRight", UnknownFrame.Right), read("FrameBottom", UnknownFrame.Bottom)};
        // Stored sizes leave the frame out, so it is added for the fitting. The defaults give 1240
        // + 2 + 2 by 800 + 32 + 8, which is 1244 by 840.
        const TSize outerSize{size.Width + frame.Left + frame.Right, size.Height + frame.Top + frame.Bottom};
        const auto area = Screen::WorkArea(placed ? TPoint{read("Left", 0), read("Top", 0)} : TPoint{});
        const TPoint corner =
            placed ? TPoint{read("Left", 0) - frame.Left, read("Top", 0) - frame.Top}
                   : TPoint{area.CenterPoint().X - outerSize.Width / 2, area.CenterPoint().Y - outerSize.Height / 2};
        const auto outer = TRect::At(corner, outerSize).FittedInto(area);
        // SetBounds takes the window without its frame, so the frame comes off again. Centred in a
        // work area of 1920 by 1080 at the origin, the outer corner is 338, 120 and the window
        // goes to 340, 152.
        SetBounds(outer.Left + frame.Left, outer.Top + frame.Top, outer.Width() - frame.Left - frame.Right,
                  outer.Height() - frame.Top - frame.Bottom);
    }
    if (ADesktop.ReadBool(Section, "Maximized", false))
        SetWindowState(wsMaximized);
    Show();
    FDocks.RestoreLayout(ADesktop.ReadString(Section, "Docks"));
}

void TWorkbenchForm::SaveLayout(TCustomIniFile& ADesktop) const
{
    ADesktop.WriteBool(Section, "Maximized", WindowState() == wsMaximized);
    // A maximized or minimized window writes no bounds, so those already in ADesktop keep the last
    // normal place.
    if (WindowState() == wsNormal) {
        const auto bounds = BoundsRect();
        const auto frame = FrameRect();
        for (const auto& [name, value] : {std::pair{"Left", bounds.Left},
                                          {"Top", bounds.Top},
                                          {"Width", bounds.Width()},
                                          {"Height", bounds.Height()},
                                          {"FrameLeft", bounds.Left - frame.Left},
                                          {"FrameTop", bounds.Top - frame.Top},
                                          {"FrameRight", frame.Right - bounds.Right},
                                          {"FrameBottom", frame.Bottom - bounds.Bottom}})
            ADesktop.WriteInteger(Section, name, value);
    }
    ADesktop.WriteString(Section, "Docks", FDocks.Layout());
}

void TWorkbenchForm::UpdateCaption()
{
    const auto* project = FWorkspace.ActiveProject();
    // With Invoice.dproj active the caption is "Invoice - " and the product name; without a
    // project it is the product name alone.
    SetCaption((project ? ExtractFileStem(project->GetFileName()) + " - " : "") + ProductName);
}

} // namespace Kelm::Workbench
