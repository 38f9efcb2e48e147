// How the tools for the debugged application's windows word their errors. Agents read the English that `Format`
// makes of a wording; the Kelm tab reads it back in its own language (`AppErrorText`). Any thread.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "mcp/core/dispatch/Kelm.MCP.Refusals.Wordings.h"
#include "mcp/core/ide/Kelm.MCP.Ide.DebugWordings.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Wordings.h"
#include "mcp/core/windows/Kelm.MCP.Window.Wordings.h"
#include "mcp/tools/app/Kelm.MCP.App.UiaWordings.h"

namespace Kelm::Mcp {

namespace AppErrors {

inline constexpr Loc::TWording NothingRunning{"AppError.NothingRunning", "No application is currently running"};
// The whole of this text is also the start of NoMainWindowNoDisplay, which adds the missing
// display as the cause. The longer one therefore comes first in Own.
inline constexpr Loc::TWording NoMainWindow{"AppError.NoMainWindow",
                                            "No main window found for the running application"};
inline constexpr Loc::TWording NoMainWindowNoDisplay{
    "AppError.NoMainWindowNoDisplay",
    "No main window found for the running application: there is no X display (DISPLAY is not set or cannot be "
    "reached)"};
/// The handle.
inline constexpr Loc::TWording NoSuchWindow{"AppError.NoSuchWindow", "Window handle %s does not exist (any more)"};
/// The handle, its process, the application's process.
inline constexpr Loc::TWording ForeignWindow{
    "AppError.ForeignWindow",
    "Window handle %s belongs to process %s, not to the debugged application (process %s). The app_* tools only drive "
    "the application running under the IDE debugger. Use app_capture to get a valid handle."};
/// The state of the thread and the process.
inline constexpr Loc::TWording Paused{
    "AppError.Paused",
    "The application is paused in the debugger (%s): it takes no input and answers nothing until it runs on. Continue "
    "it with debug_continue, or step with debug_step_over, then retry."};
/// The handle, the modal window's title and handle.
inline constexpr Loc::TWording BelowModal{
    "AppError.BelowModal",
    "Window handle %s lies below the application's modal window \"%s\" (hwnd %s), so it takes no input now, as for a "
    "person. Answer that window first - name it with its hwnd."};
// Has no slot for the handle, unlike NoSuchWindow, which quotes the handle that no longer exists.
inline constexpr Loc::TWording InvalidHandle{"AppError.InvalidHandle", "Invalid window handle"};
/// Who owns the active window ("process 42", "no known process", "no program"), the application's process.
inline constexpr Loc::TWording NotInFront{
    "AppError.NotInFront",
    "No input was sent: the active window belongs to %s, not to the application (process %s), and it did not come to "
    "the front. Close what covers it, or use method \"postmessage\"."};
/// The point, who owns the window there, the application's process.
inline constexpr Loc::TWording PointCovered{
    "AppError.PointCovered",
    "No input was sent: the point (%s,%s) on the screen shows a window of %s, not of the application (process %s)."};
// This and the next two are parts, not whole messages: they fill the owner slot of NotInFront and
// PointCovered. For owner 42 and application 77, NotInFront reads "the active window belongs to
// process 42, not to the application (process 77)". The word "process" comes from this part for
// the owner but from the frame for the application, so the application's slot takes the bare
// number.
inline constexpr Loc::TWording OwnerProcess{"AppError.OwnerProcess", "process %s"};
inline constexpr Loc::TWording NoKnownProcess{"AppError.NoKnownProcess", "no known process"};
inline constexpr Loc::TWording NoProgram{"AppError.NoProgram", "no program"};
// Means that there was no key expression to take apart; UnknownModifier and UnknownKey quote the
// piece of an expression that was not recognised.
inline constexpr Loc::TWording EmptyKeys{"AppError.EmptyKeys", "Empty key expression"};
inline constexpr Loc::TWording UnknownModifier{"AppError.UnknownModifier", "Unknown modifier: %s"};
inline constexpr Loc::TWording UnknownKey{"AppError.UnknownKey", "Unknown key: %s"};

// The shorter form of InvokeActionRequired, which starts with exactly these words and then lists
// its actions. In Own the longer one must stay ahead of this one.
inline constexpr Loc::TWording ActionRequired{"AppError.ActionRequired", "Parameter \"action\" is required"};
// One text covers both coordinates, so it does not tell which of the two was missing. A coordinate
// that was given but cannot be read has its own wording, XNotANumber or YNotANumber, which quotes
// the value.
inline constexpr Loc::TWording PointRequired{"AppError.PointRequired",
                                             "Parameters \"x\" and \"y\" are required for click/double_click"};
inline constexpr Loc::TWording XNotANumber{"AppError.XNotANumber", "Parameter \"x\" is not a whole number: \"%s\""};
inline constexpr Loc::TWording YNotANumber{"AppError.YNotANumber", "Parameter \"y\" is not a whole number: \"%s\""};
// There is no default origin, because the same numbers mean different points. For a window whose
// corner is at (100,200) on the screen, x=10 and y=20 mean the screen point (110,220) with
// "window", but (10,20) with "screen". OutsideWindow reports the point before and after this
// conversion.
inline constexpr Loc::TWording OriginRequired{
    "AppError.OriginRequired",
    "Parameter \"origin\" is required for click/double_click - x/y alone are ambiguous. Use \"window\" for coordinates "
    "read off the app_capture screenshot, \"screen\" for a rect from app_get_ui_tree, or \"client\" if you already "
    "converted them yourself."};
// For an origin that was given but is none of the three; a missing one is OriginRequired. The list
// has to match the origins that OriginRequired explains.
inline constexpr Loc::TWording UnknownOrigin{"AppError.UnknownOrigin",
                                             "Unknown origin \"%s\" (expected client|window|screen)"};
// Tied to one action, as TextRequired is to "type" and PointRequired to the two clicks. Of the
// actions that UnknownAction lists, only "foreground" has no wording here for a missing parameter.
inline constexpr Loc::TWording KeysRequired{"AppError.KeysRequired",
                                            "Parameter \"keys\" is required for action \"keys\""};
inline constexpr Loc::TWording TextRequired{"AppError.TextRequired",
                                            "Parameter \"text\" is required for action \"type\""};
// Shares its name with UiaErrors::UnknownAction, but the namespace, the id and the list of actions
// differ. Both end up in All; the "UIA: " at the start of the other keeps the texts apart.
inline constexpr Loc::TWording UnknownAction{
    "AppError.UnknownAction", "Unknown action \"%s\" (expected click|double_click|type|keys|foreground)"};
// Without the window's rectangle there are no corners to hold a point against, so this stands
// apart from OutsideWindow, which quotes them. It names neither the handle nor a system error.
inline constexpr Loc::TWording NoWindowRect{"AppError.NoWindowRect", "GetWindowRect failed for the target window"};
/// The point, the origin, the point on the screen, the window's corners.
inline constexpr Loc::TWording OutsideWindow{
    "AppError.OutsideWindow",
    "Point (%s,%s) with origin \"%s\" resolves to screen (%s,%s), which is outside the target window (%s,%s)-(%s,%s). "
    "Check whether the origin matches where you read the coordinates from."};
/// The point, the origin.
inline constexpr Loc::TWording NonClientArea{
    "AppError.NonClientArea",
    "Point (%s,%s) with origin \"%s\" lies in the non-client area of the window (title bar, menu or window buttons). "
    "method \"postmessage\" cannot operate that - use method \"sendinput\" for it."};
// For a missing action; one that was given but is not known is worded by UiaErrors::UnknownAction,
// whose list of four has to stay the same as this one.
inline constexpr Loc::TWording InvokeActionRequired{"AppError.InvokeActionRequired",
                                                    "Parameter \"action\" is required (invoke|setvalue|toggle|select)"};
// Differs from UiaErrors::SelectorRequired in more than the prefix: here the parameter names are
// quoted and follow a colon. Each text needs its own entry to be read back.
inline constexpr Loc::TWording SelectorRequired{"AppError.SelectorRequired",
                                                "A selector is required: \"automationId\" or \"name\""};

// A new wording of this namespace has to be entered here too, since AppErrorText searches only
// All, which takes these in through Own. Its place matters: a text that begins like another, or
// that a slot of another could swallow, goes before it. So InvokeActionRequired precedes
// ActionRequired, and the broad "process %s" of OwnerProcess comes last.
inline constexpr Loc::TWording Own[] = {ForeignWindow,
                                        Paused,
                                        BelowModal,
                                        OutsideWindow,
                                        NonClientArea,
                                        OriginRequired,
                                        NotInFront,
                                        PointCovered,
                                        NoMainWindowNoDisplay,
                                        UnknownAction,
                                        InvokeActionRequired,
                                        UnknownOrigin,
                                        SelectorRequired,
                                        KeysRequired,
                                        TextRequired,
                                        PointRequired,
                                        XNotANumber,
                                        YNotANumber,
                                        NoWindowRect,
                                        NoMainWindow,
                                        NoSuchWindow,
                                        NothingRunning,
                                        ActionRequired,
                                        EmptyKeys,
                                        UnknownModifier,
                                        UnknownKey,
                                        InvalidHandle,
                                        NoKnownProcess,
                                        NoProgram,
                                        OwnerProcess};
/// With the debugger look-ups and the server's wordings, whose "Error: %s" frames them.
inline constexpr auto All =
    Loc::Joined(Own, UiaErrors::All, DebugErrors::All, IdeErrors::All, WindowErrors::All, RefusalWordings::All);

} // namespace AppErrors

/// An error of a tool for the debugged application, as agents read it, in the Kelm tab's language beside the English.
Loc::TBilingual AppErrorText(std::string_view AEnglish);

} // namespace Kelm::Mcp
