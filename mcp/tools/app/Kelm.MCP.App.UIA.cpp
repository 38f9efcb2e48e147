/*
 * Reads the controls of a window over the accessibility bus as a JSON tree, and carries out one
 * action on a control found by its name. Each entry point opens its own bus connection, has
 * WindowElement turn the window handle into an element and works down from there. The tree reader
 * keeps its node count and its time-out flag across the recursion, so both hold for the whole tree
 * and not for one branch. Bus failures travel as EAccessibility and become error texts in the
 * entry points, except where a helper can go on without the answer.
 */
#include "mcp/tools/app/Kelm.MCP.App.UIA.h"

#include "mcp/core/dispatch/Kelm.MCP.Tools.Results.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.Waiter.h"
#include "mcp/tools/app/Kelm.MCP.App.UIA.Elements.h"
#include "mcp/tools/app/Kelm.MCP.App.UiaWordings.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/TimeLimits.h"
#include "platform/ui/core/WindowRegistry.h"
#include "platform/x11/ForeignWindows.h"

#include <unistd.h>

#include <fmt/format.h>

#include <map>

namespace Kelm::Mcp {

namespace {

// Levels below the window that GetUiTree reads when its caller gives a depth of 0 or less.
constexpr int DefaultDepth = 6;

namespace Role = AccessibleRole;
using namespace UiaElements;

/// The control types that agents know, with their numbers for the rest.
std::string ControlTypeName(uint32_t ARole)
{
    // Several roles share one type. A password field reads "Edit" like any other, so
    // TTreeRead::Node adds "masked" to tell it apart.
    static const std::map<uint32_t, std::string> names{{Role::PushButton, "Button"},
                                                       {Role::ToggleButton, "Button"},
                                                       {Role::CheckBox, "CheckBox"},
                                                       {Role::ComboBox, "ComboBox"},
                                                       {Role::Text, "Edit"},
                                                       {Role::Entry, "Edit"},
                                                       {Role::PasswordText, "Edit"},
                                                       {Role::Link, "Hyperlink"},
                                                       {Role::ListItem, "ListItem"},
                                                       {Role::List, "List"},
                                                       {Role::ListBox, "List"},
                                                       {Role::MenuItem, "MenuItem"},
                                                       {8, "MenuItem"},
                                                       {45, "MenuItem"},
                                                       {Role::RadioButton, "RadioButton"},
                                                       {Role::StatusBar, "StatusBar"},
                                                       {Role::PageTabList, "Tab"},
                                                       {Role::PageTab, "TabItem"},
                                                       {Role::Label, "Text"},
                                                       {Role::Static, "Text"},
                                                       {Role::ToolBar, "ToolBar"},
                                                       {Role::Tree, "Tree"},
                                                       {Role::TreeTable, "Tree"},
                                                       {Role::TreeItem, "TreeItem"},
                                                       {Role::Panel, "Group"},
                                                       {Role::DocumentFrame, "Document"},
                                                       {Role::Frame, "Window"},
                                                       {Role::Dialog, "Window"},
                                                       {Role::Window, "Window"},
                                                       {Role::Filler, "Pane"},
                                                       {49, "Pane"},
                                                       {53, "Pane"},
                                                       {68, "Pane"}};
    static const std::map<uint32_t, int> numbers{{48, 50014}, {51, 50015}, {52, 50016}, {42, 50012}, {33, 50009},
                                                 {41, 50009}, {34, 50010}, {27, 50006}, {26, 50006}, {64, 50022},
                                                 {55, 50036}, {56, 50029}, {50, 50038}, {10, 50035}, {57, 50035}};
    if (const auto name = names.find(ARole); name != names.end())
        return name->second;
    const auto number = numbers.find(ARole);
    // A role without a name is written as a number: role 48 gives "ControlType(50014)", and a role
    // in neither table gives "ControlType(50025)".
    return fmt::format("ControlType({})", number != numbers.end() ? number->second : 50025);
}

// Leaves out PasswordText, and that keeps the content of a password field out of the "value" that
// AddState writes.
bool ShowsEditableText(const TAccessibleFacts& AFacts)
{
    return AFacts.Role == Role::Text || AFacts.Role == Role::Entry;
}

/// The element below the frame that covers exactly the docked window's place, found breadth first. Nothing when none
/// does, as for a pane behind another's tab: the frame would offer the controls of every other pane.
std::optional<TAccessibleRef> ElementAt(TAccessibilityBus& ABus, const TAccessibleRef& AFrame, const TRect& APlace)
{
    constexpr int MaxLooked = 400;
    std::vector<TAccessibleRef> queue{AFrame};
    // The queue grows while it is walked, so it is indexed: an iterator would not survive the
    // insert below. At most MaxLooked elements are described, however many are queued.
    for (size_t next = 0; next < queue.size() && next < MaxLooked; ++next) {
        const auto facts = ABus.Describe(queue[next]);
        const auto& place = facts.Extents;
        // Skips the frame itself even if it has the same place. An element that reports no extents
        // equals no rectangle and is passed over.
        if (next > 0 && place == APlace)
            return queue[next];
        // Appending the children puts them behind all elements of the current level, so of nested
        // elements that fill the same place the outermost is found.
        queue.insert(queue.end(), facts.Children.begin(), facts.Children.end());
    }
    return std::nullopt;
}

// Uses the fixed request limit for the debugged program. GetIdeUiTree builds its bus itself,
// because its caller chooses the limit.
TAccessibilityBus Connect()
{
    return TAccessibilityBus(TimeLimits::Mcp::AccessibilityBus.Value(), TimeLimits::Mcp::AppAccessibleRequest.Value());
}

// Searches depth first and returns the first match in that order. The root is not compared, so a
// window that bears the name of one of its controls does not hide it.
std::optional<TAccessibleRef> FindByName(TAccessibilityBus& ABus, const TAccessibleRef& ARoot, const std::string& AName,
                                         int& ASearched)
{
    for (const auto& child : ABus.Children(ARoot)) {
        // ASearched is shared by all levels. Once it passes the limit, each outer loop exceeds it
        // too at its next child, so the whole search unwinds without a result.
        if (++ASearched > MaxSearchedNodes)
            return std::nullopt;
        // The name must match exactly, letter case included.
        if (ABus.Name(child) == AName)
            return child;
        if (auto found = FindByName(ABus, child, AName, ASearched))
            return found;
    }
    return std::nullopt;
}

/// A failed action is an error: the element was found and offers the action, but the program did not do it.
std::string Refused(bool ADone, std::string_view AAction)
{
    return ADone ? std::string() : Format(UiaErrors::NotCarriedOut.English, AAction);
}

/// The action of that name, and the wait for the button to come up again.
std::string Press(TAccessibilityBus& ABus, const TAccessibleRef& AElement,
                  std::initializer_list<std::string_view> ANames, const std::string& AAction, std::string_view AMissing)
{
    // An element without such an action gets AMissing, which differs from an action that was
    // offered and then refused.
    const auto index = ActionIndex(ABus, AElement, ANames);
    if (!index)
        return std::string(AMissing);
    if (!ABus.DoAction(AElement, *index))
        return Refused(false, AAction);
    // Reached only after the program accepted the action; a refused one has no release to wait
    // for.
    AwaitRelease(ABus, AElement);
    return {};
}

std::string RunAction(TAccessibilityBus& ABus, const TAccessibleRef& AElement, const std::string& AAction,
                      const std::string& AValue)
{
    // Unknown actions are refused before the first request goes over the bus. A new action needs
    // its name here and a branch below, or it would end in the selection at the bottom.
    constexpr std::string_view Actions[] = {"invoke", "setvalue", "toggle", "select"};
    if (std::ranges::find(Actions, AAction) == std::end(Actions))
        return Format(UiaErrors::UnknownAction.English, AAction);
    // A disabled control ignores what it is asked to do and still answers that it did it; one that the screen does
    // not show is out of a person's reach. An entry to select may lie scrolled away, so its list counts.
    const auto states = ABus.States(AElement);
    // For "select" the parent must show, for the other actions the element itself.
    if (!HasState(AAction == "select" ? ABus.States(ABus.Parent(AElement)) : states, AccessibleState::Showing))
        return Format(UiaErrors::NotShownToAct.English, AAction);
    // This looks at the element itself for "select" as well: a disabled entry is refused even when
    // its list is enabled.
    if (!HasState(states, AccessibleState::Enabled))
        return Format(UiaErrors::DisabledToAct.English, AAction);
    if (AAction == "invoke")
        return Press(ABus, AElement, {"Press", "Click", "Activate"}, AAction, UiaErrors::NoInvoke.English);
    if (AAction == "setvalue")
        return Offers(ABus, AElement, "org.a11y.atspi.EditableText") ? Refused(ABus.SetText(AElement, AValue), AAction)
                                                                     : std::string(UiaErrors::NoValue.English);
    if (AAction == "toggle")
        return Press(ABus, AElement, {"Toggle"}, AAction, UiaErrors::NoToggle.English);
    // Only "select" is left here. No value means that the entry offers no way to be selected,
    // false that the program declined.
    const auto selected = SelectEntry(ABus, AElement);
    return selected ? Refused(*selected, AAction) : std::string(UiaErrors::NoSelection.English);
}

} // namespace

namespace UiaElements {

TJson TTreeRead::Node(const TAccessibleRef& AObject, int ADepth, std::optional<uint32_t> AParentRole)
{
    // Counted before the element is described, so the root is number 1 and a limit of 1 yields the
    // root without children.
    ++Count;
    auto facts = Bus.Describe(AObject);
    // The changed role is also what the children receive as AParentRole. A cell directly below a
    // tree becomes a "TreeItem", while a cell inside that item stays a cell.
    if (facts.Role == Role::TableCell && (AParentRole == Role::Tree || AParentRole == Role::TreeTable))
        facts.Role = Role::TreeItem;
    // Once set, the flag stays set for the rest of the read, whatever later elements answer.
    TimedOut = TimedOut || facts.TimedOut;
    auto node = TJson::Object({{"name", facts.Name.value_or("")}});
    if (ADepth == 0 && RootIsWindow)
        node.Add("type", "Window");
    else if (facts.Role)
        node.Add("type", ControlTypeName(*facts.Role));
    // Present but empty on each node, since the bus supplies no such id.
    node.Add("automationId", "");
    if (facts.Extents)
        node.Add("rect", RectJson(*facts.Extents));
    // Without states both fields are left out, so a reader can tell "not known" from false.
    if (facts.States)
        node.Add("enabled", facts.Has(AccessibleState::Enabled)).Add("showing", facts.Has(AccessibleState::Showing));
    if (facts.Role == Role::PasswordText)
        node.Add("masked", true);
    if (WithState)
        AddState(node, AObject, facts);
    auto children = TJson::Array();
    // A program that has not answered once would only let each further request wait out its time.
    for (const auto& child : facts.Children) {
        // Tested before each child, because the subtree of the child before may have used up the
        // nodes or the time. With MaxDepth 2 the window, its children and its grandchildren are
        // read; a node at depth 2 stops here.
        if (ADepth >= MaxDepth || Count >= MaxNodes || TimedOut)
            break;
        children.Append(Node(child, ADepth + 1, facts.Role));
    }
    // A missing "children" field does not prove a leaf: a node at the depth limit lacks it too.
    if (children.Count() > 0)
        node.Add("children", std::move(children));
    return node;
}

void TTreeRead::AddState(TJson& ANode, const TAccessibleRef& AObject, const TAccessibleFacts& AFacts)
{
    if (!AFacts.States || !AFacts.Role)
        return;
    // Checked is asked first, so a box that reports both states reads "on".
    if (*AFacts.Role == Role::CheckBox || *AFacts.Role == Role::RadioButton || *AFacts.Role == Role::ToggleButton)
        ANode.Add("toggleState", AFacts.Has(AccessibleState::Checked)         ? "on"
                                 : AFacts.Has(AccessibleState::Indeterminate) ? "indeterminate"
                                                                              : "off");
    if (*AFacts.Role == Role::ListItem || *AFacts.Role == Role::TreeItem || *AFacts.Role == Role::PageTab)
        ANode.Add("selected", AFacts.Has(AccessibleState::Selected));
    // After a time-out the text is not requested, as it would be one more wait.
    if (ShowsEditableText(AFacts) && !TimedOut) {
        try {
            ANode.Add("value", Bus.Text(AObject));
        } catch (const EAccessibility& AError) {
            // A text that cannot be read costs this node its "value" and nothing more. Only a
            // time-out stops the rest of the tree.
            TimedOut = TimedOut || AError.TimedOut;
        }
    }
}

std::string BusError(const EAccessibility& AError)
{
    // For a time-out what() fills the place of the operation in the message, and the limit named
    // is the one that Connect sets.
    return AError.TimedOut
               ? Format(UiaErrors::Busy.English, AError.what(), TimeLimits::Mcp::AppAccessibleRequest.Value().count())
               : Format(UiaErrors::BusFailed.English, AError.what());
}

std::optional<TAccessibleRef> WindowElement(TAccessibilityBus& ABus, uint64_t AHandle)
{
    if (AHandle >= FirstOwnWindowHandle) {
        const auto root = WindowRegistry::FindRoot(AHandle);
        // The IDE finds its own frame on the bus like that of any program: by process, title and
        // place. The registry supplies these for the root window, since a docked pane is no
        // top-level object.
        const auto frame =
            root ? ABus.FindWindow(static_cast<uint32_t>(getpid()), root->Title, root->Rect) : std::nullopt;
        const auto pane = WindowRegistry::Find(AHandle);
        // The handle of the root itself gets the frame. For a pane inside it the frame is searched
        // for an element with the pane's rectangle, and the result may be nothing.
        return frame && pane && root->Handle != AHandle ? ElementAt(ABus, *frame, pane->Rect) : frame;
    }
    // The description is fetched anew on each call, so title and place are current when they are
    // compared with those on the bus.
    const auto window =
        AHandle < ForeignHandleLimit ? DescribeForeignWindow(static_cast<uint32_t>(AHandle)) : std::nullopt;
    // Without a process id there is no program on the bus to search.
    if (!window || window->ProcessId == 0)
        return std::nullopt;
    return ABus.FindWindow(window->ProcessId, window->Title, window->Rect);
}

std::optional<int> ActionIndex(TAccessibilityBus& ABus, const TAccessibleRef& AElement,
                               std::initializer_list<std::string_view> ANames)
{
    const auto actions = ABus.ActionNames(AElement);
    // The order of ANames decides, not that of the element. With "Press" asked before "Click", an
    // element that offers "Click" and then "Press" gives index 1.
    for (const auto name : ANames)
        for (size_t index = 0; index < actions.size(); ++index)
            if (SameText(actions[index], name))
                return static_cast<int>(index);
    return std::nullopt;
}

bool Offers(TAccessibilityBus& ABus, const TAccessibleRef& AElement, std::string_view AInterface)
{
    const auto interfaces = ABus.Interfaces(AElement);
    return std::ranges::find(interfaces, AInterface) != interfaces.end();
}

void AwaitRelease(TAccessibilityBus& ABus, const TAccessibleRef& AElement)
{
    try {
        // The result of the wait is dropped: a button still down when the time is up is not an
        // error, because the action itself was accepted.
        PollUntil(TimeLimits::Mcp::ButtonRelease.Value(), std::chrono::milliseconds(10),
                  [&] { return !HasState(ABus.States(AElement), AccessibleState::Pressed); });
    } catch (const EAccessibility&) {
        // The click may have closed the button's window.
    }
}

std::optional<bool> SelectEntry(TAccessibilityBus& ABus, const TAccessibleRef& AElement)
{
    const auto parent = ABus.Parent(AElement);
    // The parent's selection interface comes first, and its answer is final: when it declines, the
    // entry's own action is not tried.
    if (Offers(ABus, parent, "org.a11y.atspi.Selection"))
        return ABus.SelectChild(parent, ABus.IndexInParent(AElement));
    const auto facts = ABus.Describe(AElement);
    // Some toolkits let an entry of a list switch its own selection instead, and a tab come forward when pressed.
    const bool entry = facts.Role == Role::ListItem || facts.Role == Role::TreeItem;
    // Each role has its own list of names, the preferred one first. Any other role has no action
    // here and ends as not selectable.
    const auto action = facts.Role == Role::PageTab ? ActionIndex(ABus, AElement, {"Select", "Press"})
                        : entry                     ? ActionIndex(ABus, AElement, {"Select", "Toggle"})
                                                    : std::nullopt;
    // An entry with children of its own is not acted on in this way either.
    if (!action || !facts.Children.empty())
        return std::nullopt;
    // "Toggle" on an entry that is already selected would switch it off, so this counts as done
    // without an action.
    if (facts.Has(AccessibleState::Selected))
        return true;
    return ABus.DoAction(AElement, *action);
}

} // namespace UiaElements

// Does not throw for bus failures: they come back as an object with "error" in place of the tree.
// A tree that was read in part is still returned, with marks that say so.
TJson TAppUIA::GetUiTree(uint64_t AHandle, int AMaxDepth)
{
    try {
        auto bus = Connect();
        const auto window = WindowElement(bus, AHandle);
        if (!window)
            return TJson::Object({{"error", std::string(UiaErrors::NoWindowElementAtAll.English)}});
        TTreeRead read{bus, AMaxDepth > 0 ? AMaxDepth : DefaultDepth};
        auto tree = read.Node(*window, 0);
        // Set when the node limit was reached, so a tree of exactly 1500 elements bears it too.
        // Levels cut off by the depth limit are not marked.
        if (read.Count >= MaxNodes)
            tree.Add("truncated", true);
        if (read.TimedOut)
            tree.Add("incomplete", fmt::format("UI Automation did not answer within {} ms for part of the tree",
                                               TimeLimits::Mcp::AppAccessibleRequest.Value().count()));
        return tree;
    } catch (const EAccessibility& AError) {
        return TJson::Object({{"error", BusError(AError)}});
    }
}

TJson TAppUIA::GetIdeUiTree(uint64_t AHandle, int AMaxDepth, int AMaxNodes, int ATimeoutMs)
{
    try {
        TAccessibilityBus bus(TimeLimits::Mcp::AccessibilityBus.Value(), std::chrono::milliseconds(ATimeoutMs));
        const auto window = WindowElement(bus, AHandle);
        if (!window)
            return TJson::Object({{"error", std::string(UiaErrors::NoWindowElementAtAll.English)}});
        // The caller's limits are used as they are: a depth of 0 reads the window alone, with no
        // default put in its place. The last argument adds check states, selection and edit texts.
        TTreeRead read{bus, AMaxDepth, AMaxNodes, true};
        auto tree = read.Node(*window, 0);
        if (read.Count >= AMaxNodes)
            tree.Add("truncated", true);
        if (read.TimedOut)
            tree.Add("incomplete",
                     fmt::format("UI Automation did not answer within {} ms for part of the tree", ATimeoutMs));
        return tree;
    } catch (const EAccessibility& AError) {
        // Words the error itself rather than through BusError, so that a time-out names the
        // caller's ATimeoutMs.
        return TJson::Object({{"error", AError.TimedOut ? Format(UiaErrors::Busy.English, AError.what(), ATimeoutMs)
                                                        : Format(UiaErrors::BusFailed.English, AError.what())}});
    }
}

std::string TAppUIA::InvokeElement(uint64_t AHandle, const std::string& AAutomationId, const std::string& AName,
                                   const std::string& AAction, const std::string& AValue, std::string& AFoundName)
{
    // Cleared before anything can fail, so the caller does not see the name found by an earlier
    // call.
    AFoundName.clear();
    try {
        auto bus = Connect();
        const auto window = WindowElement(bus, AHandle);
        if (!window)
            return std::string(UiaErrors::NoWindowElementAtAll.English);
        if (AAutomationId.empty() && AName.empty())
            return std::string(UiaErrors::SelectorRequired.English);
        // No element carries an automation id on the bus.
        int searched = 0;
        // A given id rules out a match even when a name is given as well; the name is then not
        // searched for.
        const auto element = AAutomationId.empty() ? FindByName(bus, *window, AName, searched) : std::nullopt;
        if (!element)
            return std::string(UiaErrors::NoMatch.English);
        // Set before the action runs, so the caller can name the control even when the action is
        // refused.
        AFoundName = bus.Name(*element);
        // Trimmed and in lower case, as RunAction compares the action exactly: " SetValue "
        // arrives as "setvalue". The value is passed on untouched.
        return RunAction(bus, *element, LowerCase(Trim(AAction)), AValue);
    } catch (const EAccessibility& AError) {
        return BusError(AError);
    }
}

} // namespace Kelm::Mcp
