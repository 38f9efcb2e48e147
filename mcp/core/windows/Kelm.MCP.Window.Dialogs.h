// Reading and answering the IDE's dialogs, and telling a question from a window that only shows running work.
// Any thread: it reads the window registry and posts its clicks.
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.Tools.Reg.h"
#include "mcp/core/windows/Kelm.MCP.App.WindowUtils.h"
#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"

namespace Kelm::Mcp {

inline constexpr char ProgressFormClass[] = "TProgressForm";
inline constexpr char DebuggerExceptionClass[] = "TExceptionNotificationDlg";
inline constexpr char CancelOnlyButtonKind[] = "cancelOnlyButton";

enum TDialogControlKind { dckButton, dckCheckBox, dckRadio };

struct TDialogButton
{
    TWindowHandle Handle = 0;
    /// Without its "&" marks.
    std::string Caption;
    bool Enabled = false;
    bool IsDefault = false;
    TDialogControlKind Kind = dckButton;
    /// 0 clear, 1 checked, 2 indeterminate.
    int Checked = 0;
    bool IsCancel = false;
};

struct TDialogInfo : TAppWindowInfo
{
    bool Modal = false;
    /// A plug-in has marked it as showing running work.
    bool Marked = false;
    /// It showed running work and now waits for an answer.
    bool MarkWithdrawn = false;
    bool CancelOnly = false;
    int64_t OpenMs = 0;
    /// For any of the reasons of `WorkWindowKind`.
    bool WorkWindow = false;
    bool Enabled = false;
    /// Never those of password fields.
    TStringArray Texts;
    std::vector<TDialogButton> Buttons;
};

TDialogInfo DialogInfoOf(const TAppWindowInfo& AWindow);
std::optional<TDialogInfo> GetDialogInfo(TWindowHandle AWindow);
/// Why the window counts as running work: "mark", "progress" or "cancelOnlyButton"; else empty.
std::string WorkWindowKind(const TDialogInfo& AInfo);
/// {"handle", "class", "title"}: how every description of a dialog begins.
TJson DialogHeadJson(const TAppWindowInfo& AWindow);

/// The IDE's windows but the main one; only the modal ones unless AAll.
std::vector<TDialogInfo> ListDialogs(bool AAll);
/// Whether the main window takes no input, whether or not a dialog can be named as the cause.
bool IsIdeBlocked();
/// The modal dialog that blocks the IDE, among those not older than the limit.
std::optional<TDialogInfo> FindBlockingDialog(std::optional<int64_t> AMaxOpenMs = {});
std::optional<TDialogInfo> PickBlockingDialog(const std::vector<TDialogInfo>& ADialogs,
                                              std::optional<int64_t> AMaxOpenMs = {});

/// The first button with that caption, whatever its letter case and "&" marks.
const TDialogButton* FindDialogButton(const TDialogInfo& ADialog, std::string_view ACaption);
/// Posts the click and returns nothing, or returns why it could not.
[[nodiscard]] std::optional<std::string> ClickDialogButton(TWindowHandle AWindow, std::string_view ACaption);

namespace ModalHandlers {

/// Presses the button, as soon as it can be pressed, in windows of that class; in all for an empty class.
TModalHandler ClickButton(std::string AWindowClass, std::string AButtonCaption);
TModalHandler ContinueDebuggerException();

} // namespace ModalHandlers

/// How a tool that builds is dispatched: refused while a dialog is open, and the build's progress window, which waits
/// for its OK after a failed build, acknowledged for it.
TToolDispatch BuildingToolDispatch();

} // namespace Kelm::Mcp
