// The controls inside the IDE's own forms as tools see them: named by their form-file name or owner path, described
// with their state, and operated the way a person could. Main thread only, except `WaitForPostedWork`.
#pragma once

#include "mcp/tools/ide/Kelm.MCP.Ide.Post.h"
#include "mcp/tools/ide/Kelm.MCP.Ide.Windows.h"

namespace Kelm {
class TControl;
class TForm;
class TWinControl;
} // namespace Kelm

namespace Kelm::Mcp {

enum TControlActionKind { cakClick, cakCheck, cakSetText, cakSelectTab, cakSelectItem, cakDoubleClick };

std::optional<TControlActionKind> ParseControlAction(std::string_view AName);
std::string ControlActionName(TControlActionKind AKind);
/// The six names, each in double quotes, joined by ", ".
std::string ControlActionNames();

/// The control's name after those of its named owners, joined by ".", up to the form.
std::string ControlPath(const TControl& AControl, const TForm* AForm);

/// By path, or else by a plain name that only one control has. Null, with the refusal in AError, otherwise.
TControl* FindControlByName(TWinControl& AWindowControl, std::string_view ASelector, std::string& AError);

/// The description of a control of the window control's form.
TJson ControlStateJson(TWinControl& AWindowControl, TControl& AControl);
/// With "nodeCount", and "truncated" when the limit cut the tree.
TJson ControlsTreeJson(TWinControl& AWindowControl, TControl& AStart, int AMaxDepth, int AMaxNodes);

/// The class by which the control of that window is checked: the control of the main form itself acts on the whole
/// session, one of a form docked in it counts as that form's.
TIdeControlClass WindowClassOf(const TControl& AControl, const TIdeWindow& AWindow);
/// The window's class, or for an ordinary window the code editor's and designer's when the control lies there.
TIdeControlClass EffectiveControlClass(const TControl& AControl, TIdeControlClass AWindowClass);

/// Why a person could not act on the control now: it is hidden, beyond its window's edge or covered. One that its
/// box has only scrolled away counts as shown, since a person scrolls to it (and the action does).
std::optional<std::string> WhyNotShown(const TControl& AControl);
/// Why the action cannot be done now as a person could; nothing when it can.
std::optional<std::string> CheckControlAction(TControl& AControl, TControlActionKind AKind, std::string_view AValue);
/// Checks again and acts; throws with the refusal, " (checked again when the action was due)" appended.
void PerformControlAction(TControl& AControl, TControlActionKind AKind, const std::string& AValue,
                          const TProc& AMarkStarted);
/// Cancels a drag that posted mouse input began; true when there was one.
bool EndDragIfDragging(TControl& AControl);

struct TPostedWork
{
    /// The job and everything that it posted has been handled.
    bool Finished = false;
    /// Finished, but a modal form that it opened still runs.
    bool InModal = false;
    TWindowHandles NewWindows;
};

/// Any thread but the main one: waits for the job, what it posted, or a new window of the IDE. In modal: a modal
/// dialog runs above AWindow once all of it has been handled.
TPostedWork WaitForPostedWork(IPostedJob& AJob, const TWindowHandles& ABaseline, TMilliseconds ATimeout,
                              TWindowHandle AWindow);

/// Brings the tab of a docked form to the front in the tab sets of the site it is docked in, by the tab's object or
/// else its text. False when no tab set holds it.
bool SelectDockedFormTab(TForm& AForm);

/// Any thread but the main one: select_item on the window's control, posted as a person's action and waited for, as
/// the menu tools do it before they read or trigger a context menu. The error, or nothing when the entry is selected.
/// The selection stays either way.
std::optional<std::string> SelectItemAndWait(const TIdeWindow& AWindow, const std::string& AControl,
                                             const std::string& AItem, const TIdeControlClasses& AAllowed);

} // namespace Kelm::Mcp
