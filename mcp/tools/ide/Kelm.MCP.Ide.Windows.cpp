#include "mcp/tools/ide/Kelm.MCP.Ide.Windows.h"

#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.WindowWordings.h"
#include "platform/os/Process.h"
#include "platform/runtime/TimeLimits.h"
#include "platform/ui/Application.h"
#include "platform/ui/DisplayScale.h"
#include "platform/ui/Form.h"
#include "platform/x11/ForeignWindows.h"

#include <cmath>

namespace Kelm::Mcp {

std::string CoordinateSpaceText()
{
    return DisplayIsScaled() ? "physical screen pixels (per-monitor DPI aware)"
                             : "DPI-virtualized screen pixels (96 DPI)";
}

using namespace std::chrono_literals;

namespace {

uint32_t OwnProcessId()
{
    return static_cast<uint32_t>(CurrentProcessId());
}

/// A window of ours goes by its handle in the registry, also when the display server stacks it.
TIdeWindowCover CoverOf(const TForeignWindow& AWindow, const std::vector<TWindowInfo>& AOwnWindows)
{
    if (AWindow.ProcessId == OwnProcessId())
        for (const auto& own : AOwnWindows)
            if (own.NativeWindow == AWindow.Handle)
                return {own.Handle, own.ClassName, own.Title, AWindow.ProcessId};
    return {AWindow.Handle, AWindow.WindowClass, AWindow.Title, AWindow.ProcessId};
}

/// Without a display server only our own windows are known, stacked as the registry remembers.
std::vector<TIdeWindowCover> FindOwnCoveringWindows(TWindowHandle ARoot, const TRect& AArea)
{
    std::vector<TIdeWindowCover> covers;
    for (const auto& above : WindowRegistry::TopLevelWindows()) {
        if (above.Handle == ARoot)
            break;
        if (!above.Minimized && above.Rect.Intersects(AArea))
            covers.insert(covers.begin(), {above.Handle, above.ClassName, above.Title, OwnProcessId()});
    }
    return covers;
}

std::optional<TForeignWindow> NativeWindowOf(const TWindowInfo& ARoot)
{
    return ARoot.NativeWindow != 0 ? DescribeForeignWindow(ARoot.NativeWindow) : std::nullopt;
}

std::string DockSiteText(const TWinControl* AControl)
{
    for (; AControl; AControl = AControl->Parent())
        if (const auto* form = dynamic_cast<const TForm*>(AControl))
            return form->Caption().empty() ? form->Name() : fmt::format("{} ({})", form->Name(), form->Caption());
    return "";
}

std::vector<TVclFormInfo> ListVclForms()
{
    std::vector<TVclFormInfo> forms;
    for (const TForm* form : Screen::Forms())
        forms.push_back(
            {form->Handle(), form->Name(), form->Visible(), form->Parent() != nullptr, DockSiteText(form->Parent())});
    return forms;
}

void MergeVclForms(std::vector<TIdeWindow>& AWindows, const std::vector<TVclFormInfo>& AForms, bool AIncludeAll)
{
    for (const auto& form : AForms) {
        if (const auto listed = std::ranges::find(AWindows, form.Handle, &TIdeWindow::Handle); listed != AWindows.end())
            listed->Form = form;
        else if (const auto window = DescribeIdeWindow(form.Handle);
                 window && (AIncludeAll || window->Visible || (form.Docked && form.FormVisible)))
            AWindows.emplace_back(*window).Form = form;
    }
}

std::vector<TIdeWindow> DescribeAll(const TWindowHandles& AHandles)
{
    std::vector<TIdeWindow> windows;
    for (const TWindowHandle handle : AHandles)
        if (auto window = DescribeIdeWindow(handle))
            windows.push_back(std::move(*window));
    return windows;
}

} // namespace

std::vector<TIdeWindowCover> FindCoveringWindows(TWindowHandle ARoot, const TRect& AArea)
{
    const auto root = WindowRegistry::Find(ARoot);
    if (!root || AArea.IsEmpty())
        return {};
    if (root->NativeWindow == 0)
        return FindOwnCoveringWindows(ARoot, AArea);
    const auto own = WindowRegistry::TopLevelWindows();
    std::vector<TIdeWindowCover> covers;
    for (const auto& above : WindowsAbove(root->NativeWindow))
        if (!above.Minimized && !above.Cloaked && above.OuterRect().Intersects(AArea))
            covers.push_back(CoverOf(above, own));
    return covers;
}

TWindowHandles EnumIdeTopWindows()
{
    TWindowHandles handles;
    for (const auto& window : EnumIdeWindows())
        handles.insert(window.IsMain ? handles.begin() : handles.end(), window.Handle);
    return handles;
}

std::optional<TIdeWindow> DescribeIdeWindow(TWindowHandle AWindow)
{
    const auto info = FindIdeWindow(AWindow);
    const auto root = WindowRegistry::FindRoot(AWindow);
    if (!info || !root)
        return std::nullopt;
    TIdeWindow window{*info};
    window.TopLevel = root->Handle == AWindow;
    // A pane in a tab that is not in front has no bounds on the screen; what the toolkit says there is made up.
    if (!window.TopLevel && !window.Visible)
        window.Rect = {};
    window.Minimized = root->Minimized;
    window.ControlClass = IsEditorOrDesignerWindow(AWindow) ? iccEditorDesigner : iccOther;
    if (const auto native = NativeWindowOf(*root)) {
        window.Minimized = window.Minimized || native->Minimized;
        window.Cloaked = native->Cloaked;
    }
    if (window.Visible && !window.Minimized && !window.Cloaked)
        window.CoveredBy = FindCoveringWindows(root->Handle, window.BoundsRect());
    if (const auto dialog =
            window.TopLevel && window.Visible && !window.IsMain ? GetDialogInfo(AWindow) : std::nullopt) {
        window.Modal = dialog->Modal;
        window.ControlClass = ClassifyIdeDialog(*dialog);
    }
    return window;
}

bool IsPartOfMainForm(TWindowHandle AWindow)
{
    for (auto window = WindowRegistry::Find(AWindow); window; window = WindowRegistry::Find(window->Parent))
        if (window->Role == wrForm)
            return window->Handle == GetIdeMainWindow();
    return false;
}

bool IsBelowModalDialog(TWindowHandle AWindow)
{
    // The registry counts a window that a modal dialog exempts as enabled, and its root as not.
    const auto root = WindowRegistry::FindRoot(AWindow);
    const auto window = WindowRegistry::Find(AWindow);
    return root && !root->Enabled && !(window && window->Enabled);
}

TIdeControlClass OperatedWindowClass(const TIdeWindow& AWindow)
{
    return IsPartOfMainForm(AWindow.Handle) ? iccSessionCommands : AWindow.ControlClass;
}

std::string NoResponseWithin(TMilliseconds ALimit)
{
    return Format(IdeWindowErrors::NoResponse.English, ALimit.count());
}

std::optional<std::string> WhyMainThreadIsUnreachable()
{
    if (const auto limit = TimeLimits::Mcp::IdeResponse.Value(); !WindowRegistry::Responds(GetIdeMainWindow(), limit))
        return NoResponseWithin(limit);
    // Every dialog that we can name is a form of ours, whose modal loop serves the queue.
    if (IsIdeBlocked() && !FindBlockingDialog())
        return std::string(IdeWindowErrors::BlockedUnknown.English);
    return std::nullopt;
}

/// The forms, unless the main thread does not get to them in time: having answered the probe does not keep it from
/// stalling right after. Late forms are dropped.
std::optional<std::vector<TVclFormInfo>> ListVclFormsInTime()
{
    auto forms = std::make_shared<std::vector<TVclFormInfo>>();
    const auto waiter = PostToolWork(
        [forms] {
            *forms = ListVclForms();
            return TMcpToolResult();
        },
        {.Exclusive = true, .SkipIfAbandoned = true});
    if (!WaitForToolWaiter(*waiter, TimeLimits::Mcp::IdeFormsListing.Value()))
        return std::nullopt;
    waiter->GetResult();
    return std::move(*forms);
}

TIdeWindowList ListIdeWindows(bool AIncludeAll)
{
    TIdeWindowList list{DescribeAll(EnumIdeTopWindows()), WhyMainThreadIsUnreachable()};
    try {
        if (list.DetailsMissing)
            return list;
        if (const auto forms = ListVclFormsInTime())
            MergeVclForms(list.Windows, *forms, AIncludeAll);
        else
            list.DetailsMissing = NoResponseWithin(TimeLimits::Mcp::IdeFormsListing.Value());
    } catch (const EIdeBusy& busy) {
        list.DetailsMissing = "the IDE main thread is running another tool: " + busy.Message();
    }
    return list;
}

TWindowHandles WaitForNewWindows(const TWindowHandles& ABaseline, TMilliseconds ATimeout,
                                 const std::function<bool()>& AStop)
{
    TWindowHandles appeared;
    PollUntil(ATimeout, 50ms, [&] {
        // Asked first, so that a window which opened just before the stop is still seen.
        const bool stop = AStop && AStop();
        appeared = EnumIdeTopWindows();
        std::erase_if(appeared, [&](TWindowHandle AWindow) { return std::ranges::count(ABaseline, AWindow) > 0; });
        return stop || !appeared.empty();
    });
    return appeared;
}

TJson NewWindowsToJson(const TWindowHandles& AWindows)
{
    return TJson::ArrayOf(DescribeAll(AWindows), [](const TIdeWindow& AWindow) {
        return TJson::Object({{"hwnd", AWindow.Handle},
                              {"className", AWindow.WindowClass},
                              {"title", AWindow.Title},
                              {"modal", AWindow.Modal},
                              {"windowClass", IdeControlClassName(AWindow.ControlClass)}});
    });
}

std::string NewWindowsHint(const TWindowHandles& AWindows)
{
    const auto windows = DescribeAll(AWindows);
    if (windows.empty())
        return "A new IDE window appeared and has closed again.";
    const auto workWindows = std::ranges::count(windows, iccWorkWindow, &TIdeWindow::ControlClass);
    TStringArray hints;
    if (workWindows > 0)
        hints.push_back(
            "A window of running work appeared (windowClass \"workWindow\"): it closes by itself when the work ends. "
            "Do not click it - its button cancels the work; check ide_list_dialogs until it is gone.");
    if (workWindows < std::ssize(windows))
        hints.push_back(
            "A new IDE window appeared - read it with ide_list_dialogs or capture it with ide_capture_window. It "
            "counts as opened by a person and waits for one; answer it only when the user asked for that.");
    return Join(hints, " ");
}

TJson CoversToJson(const std::vector<TIdeWindowCover>& ACovers)
{
    return TJson::ArrayOf(ACovers, [](const TIdeWindowCover& ACover) {
        return TJson::Object({{"hwnd", ACover.Handle},
                              {"className", ACover.WindowClass},
                              {"title", ACover.Title},
                              {"processId", ACover.ProcessId},
                              {"ideProcess", ACover.ProcessId == OwnProcessId()}});
    });
}

TWindowHandle ParseWindowHandle(std::string_view AText)
{
    // A fraction names no window, and the one below it may well exist.
    const double value = TryStrToFloat(AText).value_or(0);
    return value >= 1 && value < 0x1p53 && value == std::trunc(value) ? static_cast<TWindowHandle>(value) : 0;
}

} // namespace Kelm::Mcp
