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

} // namespace

TWorkbenchForm::TWorkbenchForm(TWorkspace& AWorkspace)
    : FWorkspace(AWorkspace), FDocks(Make<TDockSite>("DockSite")), FStatusBar(Make<TStatusBar>("StatusBar")),
      FWorkspaceChanged(AWorkspace.OnChange.Connect([this] { UpdateCaption(); }))
{
    SetName("WorkbenchForm");
    SetIcon(StockIconBitmap(siProject, 64));
    Position = poScreenCenter;
    for (const int width : {170, 90, 160, 0})
        FStatusBar.AddPanel(width);
    SetLayout(Column({FCommands.ToolBar(), Grow(FDocks), FStatusBar}).Margin(0).Spacing(0));
    OnCloseQuery = [this](bool& ACanClose) {
        ACanClose = FWorkspace.Modules().Close(FWorkspace.Modules().All(), false);
    };
    UpdateCaption();
}

void TWorkbenchForm::SetStatus(TStatusField AField, const std::string& AText)
{
    FStatusBar.Panels()[AField].SetText(AText);
}

void TWorkbenchForm::ShowWithLayout(const TCustomIniFile& ADesktop)
{
    TSize size{ADesktop.ReadInteger(Section, "Width", DefaultSize.Width),
               ADesktop.ReadInteger(Section, "Height", DefaultSize.Height)};
    if (!Application().Headless()) {
        const auto screen = Screen::WorkArea();
        size = {std::min(size.Width, screen.Width()), std::min(size.Height, screen.Height())};
    }
    // A size alone, so that the form still centres itself: a position would put the title bar above the screen.
    SetWidth(size.Width);
    SetHeight(size.Height);
    if (ADesktop.ReadBool(Section, "Maximized", false))
        SetWindowState(wsMaximized);
    Show();
    FDocks.RestoreLayout(ADesktop.ReadString(Section, "Docks"));
}

void TWorkbenchForm::SaveLayout(TCustomIniFile& ADesktop) const
{
    ADesktop.WriteBool(Section, "Maximized", WindowState() == wsMaximized);
    if (WindowState() == wsNormal) {
        ADesktop.WriteInteger(Section, "Width", Width());
        ADesktop.WriteInteger(Section, "Height", Height());
    }
    ADesktop.WriteString(Section, "Docks", FDocks.Layout());
}

void TWorkbenchForm::UpdateCaption()
{
    const auto* project = FWorkspace.ActiveProject();
    SetCaption((project ? ExtractFileStem(project->GetFileName()) + " - " : "") + ProductName);
}

} // namespace Kelm::Workbench
