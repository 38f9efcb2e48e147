// The IDE's menus as the menu tools see them: finding an entry by name, action or a path of captions, and what
// command class of the operation guard the entry's command falls in. Entries whose command no rule covers are locked,
// so that no tool triggers them. Main thread only; nothing is kept between calls.
#pragma once

#include "mcp/tools/ide/Kelm.MCP.Ide.ControlGuard.h"
#include "platform/ui/core/WindowRegistry.h"

#include <string>

#include "platform/runtime/Geometry.h"

namespace Kelm {
class TControl;
class TJson;
class TMainMenu;
class TMenuItem;
class TPopupMenu;
struct IOTALocalMenu;
} // namespace Kelm

namespace Kelm::Mcp {

enum TMenuSelectorKind { mskName, mskAction, mskPath };

struct TMenuSelector
{
    TMenuSelectorKind Kind = mskName;
    /// A component name, an action's name, or captions separated by "|".
    std::string Value;
};

struct TMenuCommand
{
    TIdeControlClass CommandClass = iccOther;
    std::string Verb;
    /// The entry lies in a menu of entries that carry verbs, as the Project Manager's do.
    bool ByVerb = false;
    /// Empty, or why no tool may trigger the entry.
    std::string Locked;
};

/// The context menu of a control, as a person gets it with the context menu key.
struct TContextMenu
{
    TPopupMenu* Menu = nullptr;
    /// The control the menu belongs to: the control itself or the parent that carries it.
    TControl* Holder = nullptr;
    /// "OnGetPopupMenu" or "PopupMenu": how it was found.
    std::string Source;
    /// Where a person's menu would open.
    TPoint ScreenPoint;
    /// The first control on the way that handles OnContextPopup; it is never run.
    TControl* ContextPopupHandler = nullptr;
};

/// Without "&" accelerators, trimmed.
std::string StripMenuCaption(std::string_view ACaption);
/// Also without a trailing "..." or "…", in lower case: how path segments are compared.
std::string NormalizeMenuCaption(std::string_view ACaption);

/// The entry's command object when it carries a verb, else null.
IOTALocalMenu* MenuVerbObject(TMenuItem& AEntry);
std::string MenuVerbText(TMenuItem& AEntry);

/// The file name, without folder, of the module whose code the entry runs; empty when that is not known.
std::string MenuEntryModule(TMenuItem& AEntry);

/// The entry below ARoot, or nothing with the reason in AError. A path opens each entry it passes as a person opens
/// it, but only entries that have sub-entries: a command is never run by a path that goes on below it.
bool FindMenuEntry(TMenuItem& ARoot, const TMenuSelector& ASelector, TMenuItem*& AEntry, std::string& AError);

/// The IDE's main menu; null without the service.
TMainMenu* IdeMainMenu();
bool FindMainMenuEntry(const TMenuSelector& ASelector, TMenuItem*& AEntry, std::string& AError);

TMenuCommand ClassifyMenuCommand(TMenuItem& AEntry);
/// What a command of the rule table reaches: every project of the group, or those from the selected one on.
bool IsGroupWideAction(std::string_view AAction);
bool IsGroupWideVerb(std::string_view AVerb);
bool IsFromHereVerb(std::string_view AVerb);

/// A tree's menu for its focused node, else the first popup menu that opens with the context menu key on the way up
/// from the control.
bool FindContextMenu(TControl& AControl, TContextMenu& AMenu, std::string& AError);
/// Fills the menu as opening it does, without showing it; the control's OnContextPopup is not run.
void OpenContextMenu(const TContextMenu& AMenu);
void CloseContextMenu(const TContextMenu& AMenu);
TJson ContextMenuJson(const TContextMenu& AMenu);

/// The context menu of the window's control named by AControlName (the window's own control without a name), opened,
/// and the entry in it. On success the menu stays open and the caller closes it; on failure none is left open.
bool FindContextMenuEntry(TWindowHandle AWindow, std::string_view AControlName, const TMenuSelector& ASelector,
                          TContextMenu& AMenu, TControl*& AControl, TMenuItem*& AEntry, std::string& AError);

/// The entry as the menu tools describe it, with ADepth levels of sub-entries; each submenu on the way is opened as
/// a person opens it. With a depth of 0 or less a submenu only says how many entries it holds.
TJson MenuEntryJson(TMenuItem& AEntry, int ADepth);

} // namespace Kelm::Mcp
