// How the helpers of the control, menu and tree actions word what they refuse, before and when the action is due.
// Agents read the English; the Kelm tab reads it back in its language through `IdeWindowErrors::All`. Any thread.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"

namespace Kelm::Mcp::IdeControlErrors {

// Each wording pairs a key with its English text, and each %s takes one value in the order of the
// text, so rewording must keep their number and order in step with the callers. A new wording also
// has to be entered in All, at the place its length and its overlap with others demand. Many texts
// start in lower case and have no full stop, which lets a frame such as CheckedAgain take them in
// as one sentence.
inline constexpr Loc::TWording SheetWithoutPages{"IdeControlError.SheetWithoutPages",
                                                 "the tab sheet belongs to no page control"};
inline constexpr Loc::TWording TabHidden{"IdeControlError.TabHidden", "the tab of this page is hidden"};
// One string serves all three ways to name a tab, so an index is given as text too. For a tab
// control and the value 7 the refusal then reads: the tab control has no tab "7".
inline constexpr Loc::TWording TabValueNeeded{"IdeControlError.TabValueNeeded",
                                              "select_tab needs value: the name, caption or index of the tab"};
/// The tab asked for.
inline constexpr Loc::TWording NoPageTab{"IdeControlError.NoPageTab", "the page control has no tab \"%s\""};
// Unlike TabHidden, which speaks of the page at hand, this one quotes the tab, as a control with
// several tabs would otherwise leave open which one is meant.
inline constexpr Loc::TWording NamedTabHidden{"IdeControlError.NamedTabHidden", "the tab \"%s\" is hidden"};
inline constexpr Loc::TWording NoTabControlTab{"IdeControlError.NoTabControlTab", "the tab control has no tab \"%s\""};
inline constexpr Loc::TWording NoTabSetTab{"IdeControlError.NoTabSetTab", "the tab set has no tab \"%s\""};
// Lists four kinds of control. A tab sheet is among them although it is a page and not the control
// that holds the tabs, which is why SheetWithoutPages exists for a sheet that has no such owner.
inline constexpr Loc::TWording TabsNeeded{"IdeControlError.TabsNeeded",
                                          "select_tab needs a page control, a tab control, a tab set or a tab sheet"};
inline constexpr Loc::TWording MultiSelect{
    "IdeControlError.MultiSelect",
    "the list box allows several selected entries; select_item handles single selection only"};
/// The entry asked for.
inline constexpr Loc::TWording NoListEntry{"IdeControlError.NoListEntry", "the list box has no entry \"%s\""};
// List box, combo box and list view have a wording each, so the refusal also tells the agent which
// kind of control it has reached.
inline constexpr Loc::TWording NoComboEntry{"IdeControlError.NoComboEntry", "the combo box has no entry \"%s\""};
inline constexpr Loc::TWording NoViewEntry{"IdeControlError.NoViewEntry", "the list view has no entry \"%s\""};
// The same action has two meanings: with value it is aimed at an entry and needs a control that
// has entries, without value it is aimed at the control as a whole. The text names both, so that
// an agent can drop value where it meant the control.
inline constexpr Loc::TWording DoubleClickNeedsList{
    "IdeControlError.DoubleClickNeedsList",
    "double_click with value needs a list box, list view or tree view (also the IDE's Virtual Treeview trees); "
    "without value it double-clicks the control itself"};
inline constexpr Loc::TWording SelectNeedsList{
    "IdeControlError.SelectNeedsList",
    "select_item needs a list box, combo box, list view or tree view (also the IDE's Virtual Treeview trees)"};
// In the VCL an OnChanging handler can veto a change of page. The refusal then comes from the code
// of the form, not from this server, and the same call can meet the same veto again.
inline constexpr Loc::TWording PagesRefused{"IdeControlError.PagesRefused",
                                            "the page control refused the change (OnChanging)"};
inline constexpr Loc::TWording TabsRefused{"IdeControlError.TabsRefused",
                                           "the tab control refused the change (OnChanging)"};
// The entry does exist, in contrast to NoListEntry and its neighbours; what is missing is a spot
// on screen that a mouse action could be aimed at.
inline constexpr Loc::TWording EntryNotVisible{"IdeControlError.EntryNotVisible",
                                               "the entry \"%s\" has no place in the visible area"};
/// The name asked for.
inline constexpr Loc::TWording NoSuchControl{
    "IdeControlError.NoSuchControl", "No control named \"%s\" in this window - read the names with ide_get_controls."};
/// The name, the paths of the controls so named, ", ..." when there are more.
inline constexpr Loc::TWording SeveralControls{"IdeControlError.SeveralControls",
                                               "Several controls are named \"%s\": %s%s - name one by its path."};
// The three NotShown wordings are kept apart because the way out differs: here another tab has to
// be selected, for NotShownOutside the window has to be moved, enlarged or restored, and for
// NotShownCovered the tab of the control in front has to change.
inline constexpr Loc::TWording NotShownHidden{
    "IdeControlError.NotShownHidden",
    "the control is not shown: it is hidden, or on a tab page that is not in front - select that tab first"};
// Says nothing of tabs, since selecting one would not bring a control back that lies past an edge.
inline constexpr Loc::TWording NotShownOutside{
    "IdeControlError.NotShownOutside",
    "the control is not shown: it lies beyond the edge of its window or of the screen, or its window is minimized"};
/// The control in front.
inline constexpr Loc::TWording NotShownCovered{
    "IdeControlError.NotShownCovered",
    "the control is not shown: \"%s\" lies in front of it and covers it whole (such as the view of another tab, e.g. "
    "in Messages) - bring its tab to the front first (select_tab)"};
inline constexpr Loc::TWording Disabled{"IdeControlError.Disabled", "the control is disabled"};
// Holds a tool to what a person could do at that moment: a modal dialog keeps the windows below it
// from taking input. The text names the tool that lists the dialogs, because the dialog has to be
// answered before the control can be reached.
inline constexpr Loc::TWording BelowModal{
    "IdeControlError.BelowModal",
    "the window is below a modal dialog, so a person could not reach this control now - answer the dialog first "
    "(ide_list_dialogs)"};
inline constexpr Loc::TWording PersonOnly{"IdeControlError.PersonOnly",
                                          "the control is changed only by a person, not by a tool"};
// In a radio group one button is checked at a time, and a click on a button can only check it.
// Clearing is therefore refused with the way that does work, checking a different button of the
// group.
inline constexpr Loc::TWording RadioCleared{"IdeControlError.RadioCleared",
                                            "a radio button is cleared by selecting another one of its group"};
inline constexpr Loc::TWording CheckNeedsBox{"IdeControlError.CheckNeedsBox",
                                             "check needs a check box or a radio button"};
// A combo box can look like an edit field, so the text sends that case on to select_item instead
// of only refusing it.
inline constexpr Loc::TWording SetTextNeedsEdit{
    "IdeControlError.SetTextNeedsEdit",
    "set_text needs an edit field (edit, memo and similar); choose from a combo box with select_item"};
// Refused whatever the value is, so that a password does not have to pass through an agent at all.
inline constexpr Loc::TWording Password{"IdeControlError.Password",
                                        "the control is a password field - a person enters passwords"};
inline constexpr Loc::TWording ReadOnly{"IdeControlError.ReadOnly", "the edit field is read-only"};
// The counterpart of TabValueNeeded and NodeValueNeeded. Here text or index will do, while a node
// in a tree may need a whole path.
inline constexpr Loc::TWording ItemValueNeeded{"IdeControlError.ItemValueNeeded",
                                               "select_item needs value: the text or index of the entry"};
/// Why.
inline constexpr Loc::TWording CheckedAgain{"IdeControlError.CheckedAgain",
                                            "%s (checked again when the action was due)"};
// A full sentence about the window, in contrast to the lower case texts about a control.
// NoVclFormMenus begins alike but goes on after the comma, and it stands earlier in All as the
// longer of the two.
inline constexpr Loc::TWording NoVclForm{"IdeControlError.NoVclForm", "The window is no VCL form of the IDE."};
// A frame like CheckedAgain: the entry is looked up once before and once when the selection is
// due, and the list may have changed in between. Around NoListEntry for "Foo" it gives: the list
// box has no entry "Foo" (searched again when the selection was due). Both frames stand first in
// All, as a text with an open end, such as SelectingFailed, could otherwise take the added remark
// for part of its own value.
inline constexpr Loc::TWording SelectionSearchedAgain{"IdeControlError.SelectionSearchedAgain",
                                                      "%s (searched again when the selection was due)"};
// The reason fills the open end of the text, so anything that follows the colon is read as part of
// it.
inline constexpr Loc::TWording SelectingFailed{"IdeControlError.SelectingFailed", "selecting the entry failed: %s"};
// Leaves open whether the entry was selected; the agent has to look at the new window before it
// goes on. SelectingSlow differs in that only the time ran out.
inline constexpr Loc::TWording WindowWhileSelecting{
    "IdeControlError.WindowWhileSelecting",
    "a window appeared while the entry was being selected - see ide_list_dialogs"};
/// Milliseconds.
inline constexpr Loc::TWording SelectingSlow{"IdeControlError.SelectingSlow",
                                             "selecting the entry did not complete within %s ms"};
/// The path asked for, the path selected.
inline constexpr Loc::TWording TreeNotSelected{"IdeControlError.TreeNotSelected",
                                               "the tree did not select \"%s\" (selected now: \"%s\")"};
// In the VCL a control with DragMode dmAutomatic starts a drag on the press of the left button
// instead of handling a click. The text says outright that nothing took effect, so that the agent
// does not take the posted messages for a completed click.
inline constexpr Loc::TWording DragCancelled{
    "IdeControlError.DragCancelled",
    "the control began a drag (DragMode dmAutomatic) instead of taking the posted mouse messages; the drag has been "
    "cancelled, and the action did not take effect"};

/// The node, the top-level nodes.
inline constexpr Loc::TWording NoTreeViewNode{
    "IdeControlError.NoTreeViewNode",
    "the tree view has no node \"%s\" - top-level nodes: %s; name a node below them by its path, e.g. \"parent|child\""};
// Same placeholders as NoTreeViewNode, first the node and then the top-level nodes, but it says
// "tree" where the other says "tree view". The path joins its levels with a bar, so "parent|child"
// means the node child below the top-level node parent.
inline constexpr Loc::TWording NoTreeNode{
    "IdeControlError.NoTreeNode",
    "the tree has no node \"%s\" - top-level nodes: %s; name a node below them by its path, e.g. \"parent|child\""};
inline constexpr Loc::TWording NodeUnnamed{"IdeControlError.NodeUnnamed", "the node is not named"};
// Node paths and plain node texts are both accepted, which is why the separator is explained here:
// without a bar there is just one level.
inline constexpr Loc::TWording NodeValueNeeded{
    "IdeControlError.NodeValueNeeded",
    "select_item needs value: the path or text of the node (levels joined by \"|\")"};
inline constexpr Loc::TWording NodeHidden{"IdeControlError.NodeHidden", "the node \"%s\" is hidden"};
// Different from NodeHidden: the node is not hidden as such, but the visible part of the tree
// holds no place for it.
inline constexpr Loc::TWording NodeNotVisible{"IdeControlError.NodeNotVisible",
                                              "the node \"%s\" has no place in the visible area of the tree"};
/// The method.
inline constexpr Loc::TWording NoTreeMethod{"IdeControlError.NoTreeMethod",
                                            "the tree offers no method %s for these arguments over RTTI"};
// Without texts a node can be told only by its position. In "#0|#2" each level has its own index:
// #0 picks the top-level node and #2 a node below it. NoIndex covers the follow-up case, a path
// with a level that is not of this form, and quotes that level.
inline constexpr Loc::TWording NoNodeText{
    "IdeControlError.NoNodeText",
    "this tree gives no node text (such as the Messages view) - address the node with an index path such as \"#0|#2\""};
/// The level given.
inline constexpr Loc::TWording NoIndex{
    "IdeControlError.NoIndex",
    "this tree gives no node text (such as the Messages view) - \"%s\" is no index; address each level as \"#\" and "
    "the position, e.g. \"#0|#2\""};
// RTTI finds a method by its name at run time, so the tree's class need not be known when this
// code is built. The method is named in the text because a tree without it, or one that answers
// with nothing, cannot be clicked by position.
inline constexpr Loc::TWording NoNodeRect{"IdeControlError.NoNodeRect",
                                          "the tree gave no rectangle for the node (GetDisplayRect over RTTI)"};
// A node below a collapsed parent has no line of its own in the tree, so there is no point on
// screen to aim at until that parent is expanded.
inline constexpr Loc::TWording NodeOffScreen{"IdeControlError.NodeOffScreen",
                                             "the node has no place on screen (hidden, or a parent stays collapsed)"};
// Reported only after scrolling has been tried, so asking the agent to scroll would not help;
// NodeOffScreen is the case where there is no place to scroll to.
inline constexpr Loc::TWording NodeOutside{"IdeControlError.NodeOutside",
                                           "the node stays outside the visible area of the tree after scrolling"};
inline constexpr Loc::TWording NoSelectedProperty{"IdeControlError.NoSelectedProperty",
                                                  "the tree offers no property Selected over RTTI"};

/// The entry, the entries there are.
inline constexpr Loc::TWording NoTopEntry{"IdeControlError.NoTopEntry",
                                          "no top-level menu entry \"%s\" - available: %s"};
/// The entry, the path walked, the entries there are.
inline constexpr Loc::TWording NoEntryBelow{"IdeControlError.NoEntryBelow",
                                            "no entry \"%s\" below \"%s\" - available: %s"};
// An empty path names no entry at any level, so there is nothing to quote and no list of entries
// to offer, as NoTopEntry and NoEntryBelow do.
inline constexpr Loc::TWording EmptyPath{"IdeControlError.EmptyPath", "the path is empty"};
// An entry can be looked for by its path, by its action or by its name. This wording and
// NoNamedEntry serve the last two, which search without a level and so have no neighbouring
// entries to list.
inline constexpr Loc::TWording NoActionEntry{"IdeControlError.NoActionEntry", "no menu entry uses the action \"%s\""};
inline constexpr Loc::TWording NoNamedEntry{"IdeControlError.NoNamedEntry", "no menu entry named \"%s\""};
// What cannot be classified is refused, not let through: without a verb nobody can tell whether
// the entry builds, ends the session or changes a repository. UnclassifiedVerb applies the same
// rule to a verb that is present but fits no rule, so a forgotten rule blocks an entry instead of
// opening it.
inline constexpr Loc::TWording NoVerb{
    "IdeControlError.NoVerb",
    "the entry carries no verb (it comes from another extension), so what it does cannot be classified; a tool may "
    "not trigger it - ask the user to do it"};
/// The verb.
inline constexpr Loc::TWording UnclassifiedVerb{
    "IdeControlError.UnclassifiedVerb",
    "no rule classifies the verb \"%s\", so a tool may not trigger the entry - ask the user to do it"};
inline constexpr Loc::TWording NoMainMenu{"IdeControlError.NoMainMenu", "the main menu of the IDE is not available"};
// Parents count because Windows passes an unanswered context menu request on to the parent window.
// A popup menu that does not open with the key is treated as none, since a person could not open
// it that way either.
inline constexpr Loc::TWording NoContextMenu{
    "IdeControlError.NoContextMenu",
    "the control has no context menu: neither it nor a parent has a popup menu that opens with the context menu key"};
inline constexpr Loc::TWording NoVclFormMenus{"IdeControlError.NoVclFormMenus",
                                              "The window is no VCL form of the IDE, so its context menus cannot be "
                                              "used."};
// Nothing was started in this case, in contrast to SelectingSlow, where the work had begun and may
// still finish.
inline constexpr Loc::TWording NotHandedOver{"IdeControlError.NotHandedOver",
                                             "the work could not be handed to the IDE main thread"};

// No option and no allow lifts this refusal, so the text names neither as a way out. HostInGroup
// and HostFromHere repeat it word for word and add why a command on other projects is hit as well;
// a change here has to be made in all three.
inline constexpr Loc::TWording HostPackage{
    "IdeControlError.HostPackage",
    "Building, running or installing the Kelm host package (Kelm_IdeHost) is refused on every path, also through a "
    "menu and with the option switched on: it replaces the package that carries this server and can end the IDE. A "
    "person builds it by hand."};
// For a command on the whole group. The selected project may be a harmless one, so the last
// sentence explains why the call is refused all the same.
inline constexpr Loc::TWording HostInGroup{
    "IdeControlError.HostInGroup",
    "Building, running or installing the Kelm host package (Kelm_IdeHost) is refused on every path, also through a "
    "menu and with the option switched on: it replaces the package that carries this server and can end the IDE. A "
    "person builds it by hand. The command applies to every project of the group, and the host package is one of "
    "them."};
// The reach starts at the selected project. With the projects A, host package, B, a command from A
// on includes the host package, while one from B on does not. Being the longest of the three
// texts, it comes first in All.
inline constexpr Loc::TWording HostFromHere{
    "IdeControlError.HostFromHere",
    "Building, running or installing the Kelm host package (Kelm_IdeHost) is refused on every path, also through a "
    "menu and with the option switched on: it replaces the package that carries this server and can end the IDE. A "
    "person builds it by hand. The command applies to every project from the selected one on, and the host package "
    "is one of them."};
// This and the next wordings refuse on missing knowledge: as long as it is unknown which projects
// a command reaches, the host package could be among them.
inline constexpr Loc::TWording GroupUnreadable{
    "IdeControlError.GroupUnreadable",
    "The project group cannot be read, so it is unknown which projects the command would build; it is refused."};
// A project outside the group gives no starting point for counting which projects follow it, so
// the reach of the command stays unknown.
inline constexpr Loc::TWording NotInGroup{
    "IdeControlError.NotInGroup",
    "The selected project is not in the project group, so it is unknown which projects the command would build; it "
    "is refused."};
// Unlike its neighbours this case can be solved by the agent itself, so the text names the action
// that reduces the selection to one entry.
inline constexpr Loc::TWording SeveralSelected{
    "IdeControlError.SeveralSelected",
    "Several entries are selected in the Project Manager, and the command would apply to all of them. Select a single "
    "entry first (ide_control_action select_item)."};
inline constexpr Loc::TWording SelectionUnread{
    "IdeControlError.SelectionUnread",
    "The selection of the Project Manager cannot be read, so it is unknown which project the command would build, run "
    "or install; it is refused."};
// The selection could be read here, unlike in SelectionUnread, but it leads to no project, for
// instance because nothing is selected.
inline constexpr Loc::TWording NoProjectSelected{
    "IdeControlError.NoProjectSelected",
    "The selection of the Project Manager names no project, so it is unknown which projects the command would build, "
    "run or install; it is refused."};

/// The class named, the classes that need an option.
inline constexpr Loc::TWording UnknownClass{
    "IdeControlError.UnknownClass",
    "allow names an unknown window class \"%s\" - the classes that need an option are %s."};
/// The class, the class, the advice.
inline constexpr Loc::TWording WindowsOff{
    "IdeControlError.WindowsOff",
    "The window is of class \"%s\", and operating such windows is switched off. Only a person can switch it on, on "
    "the options page Tools > Options > Kelm > MCP Server (\"Operating IDE windows\"); a tool cannot change it. The "
    "call must then also name the class: allow: [\"%s\"]. %s"};
// Takes the same three values as WindowsOff. For buildCommands the class appears twice, once as
// the name and once as allow: ["buildCommands"], which can be copied into the next call, and
// AdviceBuild follows as the last sentence. Naming the class alone is not enough while the option
// is off, hence the word "also".
inline constexpr Loc::TWording CommandsOff{
    "IdeControlError.CommandsOff",
    "The command is of class \"%s\", and operating such commands is switched off. Only a person can switch it on, on "
    "the options page Tools > Options > Kelm > MCP Server (\"Operating IDE windows\"); a tool cannot change it. The "
    "call must then also name the class: allow: [\"%s\"]. %s"};
// The second stage: the person's option is on and only the name in the call is missing, so here
// the agent can go on by itself. The advice still follows, as there is often a better tool for the
// purpose.
inline constexpr Loc::TWording WindowsNotAllowed{
    "IdeControlError.WindowsNotAllowed",
    "The window is of class \"%s\". Operating such windows is switched on, but the call must also name the class: "
    "allow: [\"%s\"]. %s"};
inline constexpr Loc::TWording CommandsNotAllowed{
    "IdeControlError.CommandsNotAllowed",
    "The command is of class \"%s\". Operating such commands is switched on, but the call must also name the class: "
    "allow: [\"%s\"]. %s"};
// The advice texts end the four wordings above, after a full stop, so each has to be a full
// sentence. They are inserted as values, so a placeholder inside one would not be filled.
inline constexpr Loc::TWording AdviceIdeFault{
    "IdeControlError.AdviceIdeFault",
    "An error dialog of the IDE belongs to the user: report its text instead of answering it."};
inline constexpr Loc::TWording AdviceWorkWindow{
    "IdeControlError.AdviceWorkWindow",
    "Its button usually cancels the running work: wait for the work to finish instead."};
inline constexpr Loc::TWording AdviceEditor{
    "IdeControlError.AdviceEditor",
    "Use the editor_* and designer_* tools instead: they keep source, form and IDE buffer in sync."};
// Applies to all clients because they share one IDE: what one of them closes or ends is gone for
// the others too.
inline constexpr Loc::TWording AdviceSession{
    "IdeControlError.AdviceSession",
    "Such a command ends or changes the work of every client of this IDE: ask the user to do it."};
inline constexpr Loc::TWording AdviceBuild{"IdeControlError.AdviceBuild",
                                           "Use project_compile or debug_run instead: they report the result."};
inline constexpr Loc::TWording AdviceVcs{
    "IdeControlError.AdviceVcs", "Such a command changes the repository or the Git server: ask the user to do it."};
inline constexpr Loc::TWording AdviceProject{
    "IdeControlError.AdviceProject",
    "Use project_remove_file, project_remove_from_group or project_rename_file instead: they report the result."};

/// What the selection says of the windows.
inline constexpr Loc::TWording NoWindowMatches{"IdeControlError.NoWindowMatches", "No IDE window matches."};
// A selection that fits more than one window is refused instead of taking the first. The handle is
// the way out, as it names exactly one window where captions and form names can repeat.
inline constexpr Loc::TWording SeveralWindows{"IdeControlError.SeveralWindows",
                                              "Several IDE windows match - name one by hwnd."};
/// Why the VCL details are missing.
inline constexpr Loc::TWording NoFormDetails{
    "IdeControlError.NoFormDetails",
    "No IDE window matches. Form names need the VCL details, which are missing: %s. Name the window by hwnd from "
    "ide_list_open_windows."};
// No dialog is an answer of its own here, and not a window that could not be found.
inline constexpr Loc::TWording NoBlockingDialog{"IdeControlError.NoBlockingDialog", "No dialog is blocking the IDE."};
// The value given ends the text without quotes, so an empty one leaves nothing after the colon.
inline constexpr Loc::TWording BadTarget{"IdeControlError.BadTarget", "target must be \"main\" or \"dialog\", not: %s"};
// Concerns the form of the value only. A well-formed handle can still lead to OtherProcess or
// WindowGone.
inline constexpr Loc::TWording BadHwnd{"IdeControlError.BadHwnd", "hwnd is not a window handle: %s"};
/// The handle.
inline constexpr Loc::TWording OtherProcess{
    "IdeControlError.OtherProcess",
    "Window %s does not belong to the IDE process - for the running application use the app_* tools."};
// A handle taken from an earlier list can be out of date by now, which is what the words in
// brackets point to; the list has to be read again.
inline constexpr Loc::TWording WindowGone{"IdeControlError.WindowGone", "Window %s does not exist (any more)."};
// Both mistakes end here, naming no window and naming it in two ways. Two ways could point to
// different windows, and the call would not say which of them counts.
inline constexpr Loc::TWording WindowOnce{"IdeControlError.WindowOnce",
                                          "Name the window with exactly one of hwnd, form, caption or target."};

/// Each text is read by the first wording that fits: the frames around other texts first, then the longer before the
/// shorter, which a longer text could also fit.
inline constexpr Loc::TWording All[] = {SelectionSearchedAgain,
                                        CheckedAgain,
                                        HostFromHere,
                                        HostInGroup,
                                        CommandsOff,
                                        WindowsOff,
                                        HostPackage,
                                        NotShownCovered,
                                        SeveralSelected,
                                        DragCancelled,
                                        DoubleClickNeedsList,
                                        NoVerb,
                                        NoProjectSelected,
                                        NoIndex,
                                        SelectionUnread,
                                        CommandsNotAllowed,
                                        NoFormDetails,
                                        WindowsNotAllowed,
                                        BelowModal,
                                        NotInGroup,
                                        NoTreeViewNode,
                                        NoNodeText,
                                        NoContextMenu,
                                        NotShownOutside,
                                        NoTreeNode,
                                        AdviceProject,
                                        GroupUnreadable,
                                        SelectNeedsList,
                                        NotShownHidden,
                                        SetTextNeedsEdit,
                                        UnclassifiedVerb,
                                        OtherProcess,
                                        AdviceEditor,
                                        AdviceSession,
                                        AdviceIdeFault,
                                        MultiSelect,
                                        UnknownClass,
                                        AdviceWorkWindow,
                                        AdviceVcs,
                                        NoSuchControl,
                                        NodeValueNeeded,
                                        WindowWhileSelecting,
                                        NoVclFormMenus,
                                        TabsNeeded,
                                        NodeOffScreen,
                                        NodeOutside,
                                        NoNodeRect,
                                        WindowOnce,
                                        AdviceBuild,
                                        SeveralControls,
                                        RadioCleared,
                                        TabValueNeeded,
                                        NodeNotVisible,
                                        Password,
                                        NoTreeMethod,
                                        ItemValueNeeded,
                                        PersonOnly,
                                        TreeNotSelected,
                                        NotHandedOver,
                                        EntryNotVisible,
                                        SelectingSlow,
                                        PagesRefused,
                                        TabsRefused,
                                        NoSelectedProperty,
                                        NoTopEntry,
                                        BadTarget,
                                        SeveralWindows,
                                        NoEntryBelow,
                                        CheckNeedsBox,
                                        NoMainMenu,
                                        SheetWithoutPages,
                                        NoVclForm,
                                        NoActionEntry,
                                        WindowGone,
                                        NoPageTab,
                                        NoTabControlTab,
                                        NoComboEntry,
                                        NoViewEntry,
                                        NoListEntry,
                                        BadHwnd,
                                        TabHidden,
                                        SelectingFailed,
                                        NoBlockingDialog,
                                        NoTabSetTab,
                                        ReadOnly,
                                        NoNamedEntry,
                                        NodeHidden,
                                        NamedTabHidden,
                                        Disabled,
                                        NoWindowMatches,
                                        NodeUnnamed,
                                        EmptyPath};

} // namespace Kelm::Mcp::IdeControlErrors
