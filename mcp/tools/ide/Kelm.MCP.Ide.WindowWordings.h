// How the tools for the IDE's windows, dialogs, controls and menus word their errors. Agents read the English that
// `Format` makes of a wording; the Kelm tab reads it back in its own language (`IdeWindowErrorText`). Any thread.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "mcp/core/dispatch/Kelm.MCP.Refusals.Wordings.h"
#include "mcp/core/ide/Kelm.MCP.Ide.BuildGuardWordings.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Wordings.h"
#include "mcp/core/windows/Kelm.MCP.Window.Wordings.h"
#include "mcp/tools/app/Kelm.MCP.App.UiaWordings.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.ControlWordings.h"

namespace Kelm::Mcp {

namespace IdeWindowErrors {

/// Milliseconds.
inline constexpr Loc::TWording NoResponse{"IdeWindowError.NoResponse",
                                          "the IDE main thread did not respond within %s ms"};
inline constexpr Loc::TWording BlockedUnknown{"IdeWindowError.BlockedUnknown",
                                              "the IDE is blocked by a window that could not be identified"};
/// Why the main thread cannot be reached.
inline constexpr Loc::TWording CannotShow{"IdeWindowError.CannotShow", "The window cannot be shown now: %s"};
inline constexpr Loc::TWording MenuUnreadable{"IdeWindowError.MenuUnreadable", "The menu cannot be read now: %s"};
inline constexpr Loc::TWording ContextMenuUnreadable{"IdeWindowError.ContextMenuUnreadable",
                                                     "The context menu cannot be read now: %s"};
inline constexpr Loc::TWording MenuUnusable{"IdeWindowError.MenuUnusable", "The menu cannot be used now: %s"};
inline constexpr Loc::TWording ContextMenuUnusable{"IdeWindowError.ContextMenuUnusable",
                                                   "The context menu cannot be used now: %s"};
inline constexpr Loc::TWording VclUnreadable{"IdeWindowError.VclUnreadable", "The VCL details cannot be read now: %s"};
inline constexpr Loc::TWording CannotOperate{"IdeWindowError.CannotOperate", "The control cannot be operated now: %s"};
/// Milliseconds.
inline constexpr Loc::TWording ThreadSilent{
    "IdeWindowError.ThreadSilent",
    "The window's thread did not respond within %s ms, so UI Automation cannot reach it now."};
inline constexpr Loc::TWording ThreadSilentToRead{
    "IdeWindowError.ThreadSilentToRead",
    "The window's thread did not respond within %s ms, so UI Automation cannot read it now."};

inline constexpr Loc::TWording Minimized{
    "IdeWindowError.Minimized",
    "The IDE is minimized. A person restores it; this tool does not change the window state of the IDE."};
inline constexpr Loc::TWording Disabled{
    "IdeWindowError.Disabled",
    "The window is disabled: a modal dialog is open above it. Answer the dialog first (ide_list_dialogs)."};
inline constexpr Loc::TWording DisabledForEntry{
    "IdeWindowError.DisabledForEntry",
    "The window is disabled: a modal dialog is open above it, so a person could not select an entry in it now. Answer "
    "the dialog first (ide_list_dialogs)."};
inline constexpr Loc::TWording DisabledForMenu{
    "IdeWindowError.DisabledForMenu",
    "The window is disabled: a modal dialog is open above it, so a person could not reach its context menu now. "
    "Answer the dialog first (ide_list_dialogs)."};
inline constexpr Loc::TWording DisabledForControl{
    "IdeWindowError.DisabledForControl",
    "The window is disabled: a modal dialog is open above it, so a person could not reach this control now. Answer "
    "the dialog first (ide_list_dialogs)."};
inline constexpr Loc::TWording ClosePostFailed{"IdeWindowError.ClosePostFailed",
                                               "The close request could not be posted: the window is gone or is no "
                                               "form"};

inline constexpr Loc::TWording NoClientArea{"IdeWindowError.NoClientArea",
                                            "The client area of the window cannot be read."};
inline constexpr Loc::TWording NoRectangle{"IdeWindowError.NoRectangle", "The rectangle of the window cannot be read."};
inline constexpr Loc::TWording MinimizedNothingDrawn{
    "IdeWindowError.MinimizedNothingDrawn", "The IDE window is minimized, so nothing is drawn. Restore it first."};
inline constexpr Loc::TWording Cloaked{
    "IdeWindowError.Cloaked",
    "Windows hides the window (cloaked, for example on another virtual desktop), so nothing is drawn."};
inline constexpr Loc::TWording NotVisible{
    "IdeWindowError.NotVisible",
    "The window is not visible: it is docked in a tab that is not in front, or hidden. Bring it to the front first "
    "(ide_show_window)."};
inline constexpr Loc::TWording NoArea{"IdeWindowError.NoArea", "The window has no area."};

inline constexpr Loc::TWording EntryByPathOrName{"IdeWindowError.EntryByPathOrName",
                                                 "Name the entry by path or by name, not both."};
inline constexpr Loc::TWording EntryOnce{"IdeWindowError.EntryOnce",
                                         "Name the entry with exactly one of action, name or path."};
inline constexpr Loc::TWording ItemWithoutControl{
    "IdeWindowError.ItemWithoutControl",
    "item selects an entry of a control: name the window and the control as for a context menu."};
/// What selecting the entry answered.
inline constexpr Loc::TWording ItemFailed{"IdeWindowError.ItemFailed", "item: %s"};

inline constexpr Loc::TWording ControlOnce{"IdeWindowError.ControlOnce",
                                           "Name the control with exactly one of control, automationId or element."};
/// The action, the actions there are.
inline constexpr Loc::TWording UnknownAction{"IdeWindowError.UnknownAction",
                                             "Unknown action \"%s\" - the actions are %s."};
inline constexpr Loc::TWording DoubleClickVclOnly{
    "IdeWindowError.DoubleClickVclOnly",
    "double_click works only for controls of the IDE's own VCL forms, named with control (see ide_get_controls). UI "
    "Automation offers no double-click; use \"click\" on the element, or a menu entry (ide_invoke_menu) for the same "
    "command."};
inline constexpr Loc::TWording ControlNotForUia{
    "IdeWindowError.ControlNotForUia",
    "\"control\" names a VCL control; it does not apply to UI Automation - leave it out."};
inline constexpr Loc::TWording NoVclFormToRead{
    "IdeWindowError.NoVclFormToRead",
    "The window is no VCL form of the IDE (a Win32 dialog, a form of a module with its own VCL, or own drawing) - read "
    "it with source \"uia\"."};
inline constexpr Loc::TWording NoVclFormToOperate{
    "IdeWindowError.NoVclFormToOperate",
    "The window is no VCL form of the IDE - name the element with automationId or element (UI Automation), see "
    "ide_get_controls."};
inline constexpr Loc::TWording WindowGoneWhenDue{"IdeWindowError.WindowGoneWhenDue",
                                                 "the window was gone when the action was due"};
/// Why the control was not found.
inline constexpr Loc::TWording SearchedAgain{"IdeWindowError.SearchedAgain",
                                             "%s (searched again when the action was due)"};

/// Why the entry was not found.
inline constexpr Loc::TWording CommandSearchedAgain{"IdeWindowError.CommandSearchedAgain",
                                                    "%s (searched again when the command was due)"};
inline constexpr Loc::TWording ModalWhenDue{
    "IdeWindowError.ModalWhenDue",
    "a modal dialog or a mouse capture was active when the command was due, so it did not run"};
inline constexpr Loc::TWording HiddenWhenDue{
    "IdeWindowError.HiddenWhenDue",
    "the menu entry was hidden or disabled when the command was due, so it did not run"};
inline constexpr Loc::TWording CaptureWhenDue{"IdeWindowError.CaptureWhenDue",
                                              "a mouse capture was active when the command was due, so it did not run"};
inline constexpr Loc::TWording GoneWhenDue{
    "IdeWindowError.GoneWhenDue",
    "the window was gone or below a modal dialog when the command was due, so it did not run"};
inline constexpr Loc::TWording SubmenuWhenDue{
    "IdeWindowError.SubmenuWhenDue",
    "the menu entry was hidden, disabled or a submenu when the command was due, so it did not run"};
/// The class when it was due, the class when it was checked.
inline constexpr Loc::TWording ClassChanged{
    "IdeWindowError.ClassChanged",
    "the entry was of class \"%s\" when the command was due, not \"%s\" as when it was checked, so it did not run"};
inline constexpr Loc::TWording EntryGone{
    "IdeWindowError.EntryGone", "the menu no longer held the entry after it closed, so the command did not run"};

inline constexpr Loc::TWording NoDialogBlocking{
    "IdeWindowError.NoDialogBlocking",
    "No dialog is currently blocking the IDE - pass \"handle\" explicitly (see ide_list_dialogs)."};
inline constexpr Loc::TWording NotAHandle{"IdeWindowError.NotAHandle",
                                          "Parameter \"handle\" is not a valid window handle: %s"};
inline constexpr Loc::TWording ButtonRequired{
    "IdeWindowError.ButtonRequired",
    "Parameter \"button\" is required - see ide_list_dialogs for the available captions."};

inline constexpr Loc::TWording FormNotFound{"IdeWindowError.FormNotFound", "Error: Form not found: %s"};
inline constexpr Loc::TWording PopupFormat{"IdeWindowError.PopupFormat",
                                           "Error: Format: popup:FormName.MenuComponentName"};
inline constexpr Loc::TWording ComponentNotFound{"IdeWindowError.ComponentNotFound", "Error: Component not found: %s"};
inline constexpr Loc::TWording NotAMenu{"IdeWindowError.NotAMenu", "Error: Component is not a menu: %s"};
inline constexpr Loc::TWording ObjectNotFound{"IdeWindowError.ObjectNotFound", "Error: Object not found: %s"};
inline constexpr Loc::TWording UnknownTarget{
    "IdeWindowError.UnknownTarget",
    "Error: Unknown target: %s. Use: forms, components:X, popup:X.Y, actions, actions:filter, rtti:X.Y, children:X"};

/// Each text is read by the first wording that fits: the frames around other texts first, then the longer before the
/// shorter, which a longer text could also fit.
inline constexpr Loc::TWording Own[] = {CommandSearchedAgain,
                                        SearchedAgain,
                                        DoubleClickVclOnly,
                                        DisabledForMenu,
                                        DisabledForEntry,
                                        DisabledForControl,
                                        NoVclFormToRead,
                                        NotVisible,
                                        NoVclFormToOperate,
                                        UnknownTarget,
                                        ClassChanged,
                                        Disabled,
                                        Minimized,
                                        Cloaked,
                                        SubmenuWhenDue,
                                        NoDialogBlocking,
                                        ItemWithoutControl,
                                        ModalWhenDue,
                                        ThreadSilent,
                                        GoneWhenDue,
                                        ThreadSilentToRead,
                                        ControlNotForUia,
                                        ButtonRequired,
                                        HiddenWhenDue,
                                        EntryGone,
                                        ClosePostFailed,
                                        ControlOnce,
                                        CaptureWhenDue,
                                        MinimizedNothingDrawn,
                                        BlockedUnknown,
                                        EntryOnce,
                                        NotAHandle,
                                        NoResponse,
                                        PopupFormat,
                                        NoClientArea,
                                        EntryByPathOrName,
                                        NoRectangle,
                                        UnknownAction,
                                        WindowGoneWhenDue,
                                        ContextMenuUnreadable,
                                        ContextMenuUnusable,
                                        VclUnreadable,
                                        CannotOperate,
                                        CannotShow,
                                        NotAMenu,
                                        MenuUnreadable,
                                        MenuUnusable,
                                        ComponentNotFound,
                                        ObjectNotFound,
                                        FormNotFound,
                                        NoArea,
                                        ItemFailed};
/// With the clicks on dialogs' buttons and the server's wordings, whose "Error: %s" frames many of them.
inline constexpr auto All = Loc::Joined(Own, IdeControlErrors::All, UiaErrors::All, WindowErrors::All,
                                        BuildGuardErrors::All, IdeErrors::All, RefusalWordings::All);

} // namespace IdeWindowErrors

/// An error of a tool for the IDE's windows, as agents read it, in the Kelm tab's language beside the English.
Loc::TBilingual IdeWindowErrorText(std::string_view AEnglish);

} // namespace Kelm::Mcp
