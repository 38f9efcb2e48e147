#include "mcp/tools/ide/Kelm.MCP.Ide.WindowSelect.h"

#include "mcp/core/dispatch/Kelm.MCP.Tool.h"
#include "mcp/core/windows/Kelm.MCP.App.WindowUtils.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.ControlWordings.h"
#include "platform/runtime/Unicode.h"

namespace Kelm::Mcp {

namespace {

using TWindows = std::vector<TIdeWindow>;

[[noreturn]] void Refuse(std::string_view AMessage, const TJson& AExtra = {})
{
    throw EToolRefusal(JsonErrorResultWith(AMessage, AExtra));
}

TWindows Matching(TWindows AWindows, const std::function<bool(const TIdeWindow&)>& AMatches)
{
    std::erase_if(AWindows, std::not_fn(AMatches));
    return AWindows;
}

TJson CandidateJson(const TIdeWindow& AWindow)
{
    auto json = TJson::Object({{"hwnd", AWindow.Handle}});
    if (AWindow.Form)
        json.Add("name", AWindow.Form->Name);
    return json.Add("className", AWindow.WindowClass).Add("title", AWindow.Title).Add("visible", AWindow.Visible);
}

TIdeWindow OnlyOne(const TWindows& AMatches)
{
    if (AMatches.empty())
        Refuse(std::string(IdeControlErrors::NoWindowMatches.English));
    if (AMatches.size() > 1)
        Refuse(std::string(IdeControlErrors::SeveralWindows.English),
               TJson::Object({{"candidates", TJson::ArrayOf(AMatches, CandidateJson)}}));
    return AMatches.front();
}

TIdeWindow SelectByForm(const TIdeWindowList& AList, const std::string& AName)
{
    const auto matches = Matching(AList.Windows, [&](const TIdeWindow& AWindow) {
        return SameText(AWindow.WindowClass, AName) || (AWindow.Form && SameText(AWindow.Form->Name, AName));
    });
    if (matches.empty() && AList.DetailsMissing)
        Refuse(Format(IdeControlErrors::NoFormDetails.English, *AList.DetailsMissing));
    return OnlyOne(matches);
}

TIdeWindow SelectByCaption(const TWindows& AWindows, const std::string& ACaption)
{
    const auto titled = [&](bool (*ACompare)(std::string_view, std::string_view)) {
        return Matching(AWindows, [&](const TIdeWindow& AWindow) { return ACompare(AWindow.Title, ACaption); });
    };
    const auto exact = titled(UnicodeSameText);
    return OnlyOne(exact.empty() ? titled(UnicodeContainsText) : exact);
}

TWindowHandle HandleOf(const std::string& ATarget, const std::string& AHwnd)
{
    if (SameText(ATarget, "main"))
        return GetIdeMainWindow();
    if (SameText(ATarget, "dialog")) {
        const auto dialog = FindBlockingDialog();
        if (!dialog)
            Refuse(std::string(IdeControlErrors::NoBlockingDialog.English));
        return dialog->Handle;
    }
    if (!ATarget.empty())
        Refuse(Format(IdeControlErrors::BadTarget.English, ATarget));
    const TWindowHandle handle = ParseWindowHandle(AHwnd);
    if (handle == 0)
        Refuse(Format(IdeControlErrors::BadHwnd.English, AHwnd));
    return handle;
}

TIdeWindow SelectByHandle(const TWindows& AWindows, TWindowHandle AHandle)
{
    if (const auto listed = std::ranges::find(AWindows, AHandle, &TIdeWindow::Handle); listed != AWindows.end())
        return *listed;
    if (auto window = DescribeIdeWindow(AHandle))
        return *window;
    if (IsWindowOfOtherProcess(AHandle))
        Refuse(Format(IdeControlErrors::OtherProcess.English, AHandle));
    Refuse(Format(IdeControlErrors::WindowGone.English, AHandle));
}

} // namespace

TIdeWindow SelectIdeWindow(const TWindowSelectArgs& AArgs)
{
    const auto hwnd = Trim(ArgString(AArgs.Hwnd));
    const auto form = Trim(ArgString(AArgs.Form));
    const auto caption = Trim(ArgString(AArgs.Caption));
    const auto target = Trim(ArgString(AArgs.Target));
    if (!hwnd.empty() + !form.empty() + !caption.empty() + !target.empty() != 1)
        Refuse(std::string(IdeControlErrors::WindowOnce.English));

    const auto list = ListIdeWindows(true);
    if (!form.empty())
        return SelectByForm(list, form);
    if (!caption.empty())
        return SelectByCaption(list.Windows, caption);
    return SelectByHandle(list.Windows, HandleOf(target, hwnd));
}

bool IsBelowModalDialog(const TIdeWindow& AWindow)
{
    return IsBelowModalDialog(AWindow.Handle);
}

void AddWindowJson(TJson& AJson, const TIdeWindow& AWindow)
{
    AJson.Add("hwnd", AWindow.Handle).Add("className", AWindow.WindowClass).Add("title", AWindow.Title);
    if (const auto& form = AWindow.Form) {
        AJson.Add("name", form->Name).Add("docked", form->Docked);
        if (!form->DockSite.empty())
            AJson.Add("dockSite", form->DockSite);
    }
    AJson.Add("topLevel", AWindow.TopLevel).Add("windowClass", IdeControlClassName(AWindow.ControlClass));
}

TMcpToolResult WindowErrorResult(std::string_view AMessage, const TIdeWindow& AWindow)
{
    auto description = TJson::Object();
    AddWindowJson(description, AWindow);
    return JsonErrorResultWith(AMessage, description);
}

} // namespace Kelm::Mcp
