#include "mcp/tools/app/Kelm.MCP.App.UIA.h"

#include "mcp/core/windows/Kelm.MCP.Window.Dialogs.h"
#include "platform/atspi/Accessibility.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/TimeLimits.h"
#include "platform/runtime/Unicode.h"
#include "platform/ui/core/WindowRegistry.h"
#include "platform/x11/ForeignWindows.h"

#include <unistd.h>

#include <fmt/format.h>

#include <map>
#include <thread>
#include <variant>

namespace Kelm::Mcp {

namespace {

constexpr int DefaultDepth = 6;
constexpr int MaxNodes = 1500;
/// No window has more; a search stops there rather than follow a program whose tree never ends.
constexpr int MaxSearchedNodes = 20000;
/// What the bus library waits for each answer when told no time of its own.
constexpr int DefaultRequestTimeoutMs = 25000;

namespace Role = AccessibleRole;

/// The control types that agents know, with their numbers for the rest.
std::string ControlTypeName(uint32_t ARole)
{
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
    return fmt::format("ControlType({})", number != numbers.end() ? number->second : 50025);
}

TJson RectJson(const TAccessibleRect& ARect)
{
    return TJson::Object({{"x", ARect.Left}, {"y", ARect.Top}, {"w", ARect.Width}, {"h", ARect.Height}});
}

bool ShowsEditableText(const TAccessibleFacts& AFacts)
{
    return AFacts.Role == Role::Text || AFacts.Role == Role::Entry;
}

struct TTreeRead
{
    TAccessibilityBus& Bus;
    int MaxDepth;
    int MaxNodes = ::Kelm::Mcp::MaxNodes;
    bool WithState = false;
    /// The root is a window's element, which is the frame whatever its toolkit calls it.
    bool RootIsWindow = true;
    int Count = 0;
    bool TimedOut = false;

    TJson Node(const TAccessibleRef& AObject, int ADepth)
    {
        ++Count;
        const auto facts = Bus.Describe(AObject);
        TimedOut = TimedOut || facts.TimedOut;
        auto node = TJson::Object({{"name", facts.Name.value_or("")}});
        if (ADepth == 0 && RootIsWindow)
            node.Add("type", "Window");
        else if (facts.Role)
            node.Add("type", ControlTypeName(*facts.Role));
        node.Add("automationId", "");
        if (facts.Extents)
            node.Add("rect", RectJson(*facts.Extents));
        if (facts.States)
            node.Add("enabled", facts.Has(AccessibleState::Enabled));
        if (facts.Role == Role::PasswordText)
            node.Add("masked", true);
        if (WithState)
            AddState(node, AObject, facts);
        auto children = TJson::Array();
        for (const auto& child : facts.Children) {
            if (ADepth >= MaxDepth || Count >= MaxNodes)
                break;
            children.Append(Node(child, ADepth + 1));
        }
        if (children.Count() > 0)
            node.Add("children", std::move(children));
        return node;
    }

    /// What the IDE flavour adds: the check state of what can be checked, whether an entry is selected, and the
    /// text of an edit.
    void AddState(TJson& ANode, const TAccessibleRef& AObject, const TAccessibleFacts& AFacts)
    {
        if (!AFacts.States || !AFacts.Role)
            return;
        if (*AFacts.Role == Role::CheckBox || *AFacts.Role == Role::RadioButton || *AFacts.Role == Role::ToggleButton)
            ANode.Add("toggleState", AFacts.Has(AccessibleState::Checked)         ? "on"
                                     : AFacts.Has(AccessibleState::Indeterminate) ? "indeterminate"
                                                                                  : "off");
        if (*AFacts.Role == Role::ListItem || *AFacts.Role == Role::TreeItem || *AFacts.Role == Role::PageTab)
            ANode.Add("selected", AFacts.Has(AccessibleState::Selected));
        if (ShowsEditableText(AFacts)) {
            try {
                ANode.Add("value", Bus.Text(AObject));
            } catch (const EAccessibility& AError) {
                TimedOut = TimedOut || AError.TimedOut;
            }
        }
    }
};

std::string BusError(const EAccessibility& AError)
{
    return AError.TimedOut ? fmt::format("UIA: {} - no answer within {} ms, the window's thread is busy", AError.what(),
                                         DefaultRequestTimeoutMs)
                           : fmt::format("UIA: {}", AError.what());
}

/// The element below the frame that covers exactly the docked window's place, found breadth first; the frame itself
/// when none does.
TAccessibleRef ElementAt(TAccessibilityBus& ABus, const TAccessibleRef& AFrame, const TRect& APlace)
{
    constexpr int MaxLooked = 400;
    std::vector<TAccessibleRef> queue{AFrame};
    for (size_t next = 0; next < queue.size() && next < MaxLooked; ++next) {
        const auto facts = ABus.Describe(queue[next]);
        const auto& place = facts.Extents;
        if (next > 0 && place && place->Left == APlace.Left && place->Top == APlace.Top &&
            place->Width == APlace.Width() && place->Height == APlace.Height())
            return queue[next];
        queue.insert(queue.end(), facts.Children.begin(), facts.Children.end());
    }
    return AFrame;
}

/// The window's element: the top-level object of its process that bears its title.
std::optional<TAccessibleRef> WindowElement(TAccessibilityBus& ABus, uint64_t AHandle)
{
    if (AHandle >= FirstOwnWindowHandle) {
        const auto root = WindowRegistry::Find(WindowRegistry::RootOf(AHandle));
        const auto frame = root ? ABus.FindWindow(static_cast<uint32_t>(getpid()), root->Title) : std::nullopt;
        const auto pane = WindowRegistry::Find(AHandle);
        return frame && pane && root->Handle != AHandle ? ElementAt(ABus, *frame, pane->Rect) : frame;
    }
    const auto window =
        AHandle < ForeignHandleLimit ? DescribeForeignWindow(static_cast<uint32_t>(AHandle)) : std::nullopt;
    if (!window || window->ProcessId == 0)
        return std::nullopt;
    return ABus.FindWindow(window->ProcessId, window->Title);
}

TAccessibilityBus Connect()
{
    return TAccessibilityBus(TimeLimits::Mcp::AccessibilityBus.Value());
}

std::optional<TAccessibleRef> FindByName(TAccessibilityBus& ABus, const TAccessibleRef& ARoot, const std::string& AName,
                                         int& ASearched)
{
    for (const auto& child : ABus.Children(ARoot)) {
        if (++ASearched > MaxSearchedNodes)
            return std::nullopt;
        if (ABus.Name(child) == AName)
            return child;
        if (auto found = FindByName(ABus, child, AName, ASearched))
            return found;
    }
    return std::nullopt;
}

std::optional<int> ActionIndex(TAccessibilityBus& ABus, const TAccessibleRef& AElement,
                               std::initializer_list<std::string_view> ANames)
{
    const auto actions = ABus.ActionNames(AElement);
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

/// A failed action is an error: the element was found and offers the action, but the program did not do it.
std::string Refused(bool ADone, std::string_view AAction)
{
    return ADone ? std::string() : fmt::format("UIA: the application did not carry out \"{}\" on the element", AAction);
}

/// A toolkit may hold a pressed button down for a moment and report its click only when it comes up, after the action
/// has been answered. Waiting for that lets the next read see what the click did.
void AwaitRelease(TAccessibilityBus& ABus, const TAccessibleRef& AElement)
{
    const auto end = std::chrono::steady_clock::now() + TimeLimits::Mcp::ButtonRelease.Value();
    try {
        while (HasState(ABus.States(AElement), AccessibleState::Pressed) && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } catch (const EAccessibility&) {
        // The click may have closed the button's window.
    }
}

/// The action of that name, and the wait for the button to come up again.
std::string Press(TAccessibilityBus& ABus, const TAccessibleRef& AElement,
                  std::initializer_list<std::string_view> ANames, const std::string& AAction, const char* AMissing)
{
    const auto index = ActionIndex(ABus, AElement, ANames);
    if (!index)
        return AMissing;
    if (!ABus.DoAction(AElement, *index))
        return Refused(false, AAction);
    AwaitRelease(ABus, AElement);
    return {};
}

/// Selects an entry through the list that holds it, or through the entry's own action; nothing when neither is
/// offered, else whether the program did it.
std::optional<bool> SelectEntry(TAccessibilityBus& ABus, const TAccessibleRef& AElement)
{
    const auto parent = ABus.Parent(AElement);
    if (Offers(ABus, parent, "org.a11y.atspi.Selection"))
        return ABus.SelectChild(parent, ABus.IndexInParent(AElement));
    const auto facts = ABus.Describe(AElement);
    // Some toolkits let an entry of a list switch its own selection instead, and a tab come forward when pressed.
    const bool entry = facts.Role == Role::ListItem || facts.Role == Role::TreeItem;
    const auto action = facts.Role == Role::PageTab ? ActionIndex(ABus, AElement, {"Select", "Press"})
                        : entry                     ? ActionIndex(ABus, AElement, {"Select", "Toggle"})
                                                    : std::nullopt;
    if (!action || !facts.Children.empty())
        return std::nullopt;
    if (facts.Has(AccessibleState::Selected))
        return true;
    return ABus.DoAction(AElement, *action);
}

std::string RunAction(TAccessibilityBus& ABus, const TAccessibleRef& AElement, const std::string& AAction,
                      const std::string& AValue)
{
    constexpr std::string_view Actions[] = {"invoke", "setvalue", "toggle", "select"};
    if (std::ranges::find(Actions, AAction) == std::end(Actions))
        return fmt::format("UIA: unknown action \"{}\" (expected invoke|setvalue|toggle|select)", AAction);
    // A disabled control ignores what it is asked to do and still answers that it did it.
    if (!HasState(ABus.States(AElement), AccessibleState::Enabled))
        return fmt::format("UIA: the element is disabled, so the application did not carry out \"{}\"", AAction);
    if (AAction == "invoke")
        return Press(ABus, AElement, {"Press", "Click", "Activate"}, AAction,
                     "UIA: element does not support InvokePattern");
    if (AAction == "setvalue")
        return Offers(ABus, AElement, "org.a11y.atspi.EditableText") ? Refused(ABus.SetText(AElement, AValue), AAction)
                                                                     : "UIA: element does not support ValuePattern";
    if (AAction == "toggle")
        return Press(ABus, AElement, {"Toggle"}, AAction, "UIA: element does not support TogglePattern");
    const auto selected = SelectEntry(ABus, AElement);
    return selected ? Refused(*selected, AAction) : "UIA: element does not support SelectionItemPattern";
}

/// A request of the IDE flavour that failed, named by what it was for.
std::string RequestError(std::string_view AOperation, const EAccessibility& AError, int ATimeoutMs)
{
    return AError.TimedOut
               ? fmt::format("UIA: {} - no answer within {} ms, the window's thread is busy", AOperation, ATimeoutMs)
               : fmt::format("UIA: {} ({})", AOperation, AError.what());
}

/// A request that was answered, but not done.
std::string NotDone(std::string_view AOperation)
{
    return fmt::format("UIA: {} (the control did not carry it out)", AOperation);
}

/// The first element of the subtree, its root included, that bears the name in any letter case.
std::optional<TAccessibleRef> FindIdeElement(TAccessibilityBus& ABus, const TAccessibleRef& ARoot,
                                             const std::string& AName, int& ASearched)
{
    if (UnicodeSameText(ABus.Name(ARoot), AName))
        return ARoot;
    for (const auto& child : ABus.Children(ARoot)) {
        if (++ASearched > MaxSearchedNodes)
            return std::nullopt;
        if (auto found = FindIdeElement(ABus, child, AName, ASearched))
            return found;
    }
    return std::nullopt;
}

/// The element named below ARoot, or the refusal.
std::variant<TAccessibleRef, std::string> SearchIdeElement(TAccessibilityBus& ABus, const TAccessibleRef& ARoot,
                                                           const std::string& AName, int ATimeoutMs)
{
    try {
        int searched = 0;
        if (auto found = FindIdeElement(ABus, ARoot, AName, searched))
            return *found;
        return std::string("UIA: no element matches the selector - read the names with ide_get_controls");
    } catch (const EAccessibility& AError) {
        return RequestError("the search failed", AError, ATimeoutMs);
    }
}

/// The bus knows nothing of the marks that keep a control for a person, so the control is found by its place: the
/// element of a widget starts at the widget's corner and lies inside it (a check box's element is only as wide as
/// its box and caption).
bool IsReservedForPersonAt(uint64_t AWindow, const TAccessibleFacts& AFacts)
{
    if (AWindow < FirstOwnWindowHandle || !AFacts.Extents)
        return false;
    const auto& place = *AFacts.Extents;
    const auto samePlace = [&](const TWindowInfo& AControl) {
        return AControl.Rect.Left == place.Left && AControl.Rect.Top == place.Top &&
               place.Width <= AControl.Rect.Width() && place.Height <= AControl.Rect.Height();
    };
    for (const auto& control : WindowRegistry::Descendants(WindowRegistry::RootOf(AWindow)))
        if (samePlace(control) && IsReservedForPerson(control.Handle))
            return true;
    return false;
}

std::string IdeClick(TAccessibilityBus& ABus, const TAccessibleRef& AElement)
{
    const auto index = ActionIndex(ABus, AElement, {"Press", "Click", "Activate"});
    if (!index)
        return "UIA: the element cannot be clicked (no InvokePattern) - for a check box use \"check\", for a tab or "
               "list entry \"select_tab\"/\"select_item\"";
    if (!ABus.DoAction(AElement, *index))
        return NotDone("the click failed");
    AwaitRelease(ABus, AElement);
    return {};
}

std::string IdeCheck(TAccessibilityBus& ABus, const TAccessibleRef& AElement, const std::string& AValue, int ATimeoutMs)
{
    const bool wanted = !SameText(Trim(AValue), "false");
    const auto toggle = ActionIndex(ABus, AElement, {"Toggle"});
    if (!toggle)
        return "UIA: the element cannot be checked (no TogglePattern)";
    for (int toggles = 0;; ++toggles) {
        uint64_t states = 0;
        try {
            states = ABus.States(AElement);
        } catch (const EAccessibility& AError) {
            return RequestError("the check state cannot be read", AError, ATimeoutMs);
        }
        if (HasState(states, AccessibleState::Checked) == wanted)
            return {};
        // A box with three states passes the grayed one on its way.
        if (toggles == 2)
            return "UIA: the element did not reach the wanted check state";
        try {
            if (!ABus.DoAction(AElement, *toggle))
                return NotDone("toggling failed");
        } catch (const EAccessibility& AError) {
            return RequestError("toggling failed", AError, ATimeoutMs);
        }
    }
}

std::string IdeSetText(TAccessibilityBus& ABus, const TAccessibleRef& AElement, const TAccessibleFacts& AFacts,
                       const std::string& AValue)
{
    if (AFacts.Role == Role::PasswordText)
        return "UIA: the element is a password field - a person enters passwords";
    if (!Offers(ABus, AElement, "org.a11y.atspi.EditableText"))
        return "UIA: the element takes no text (no ValuePattern)";
    return ABus.SetText(AElement, AValue) ? std::string() : NotDone("setting the text failed");
}

std::string IdeSelect(TAccessibilityBus& ABus, const TAccessibleRef& AElement)
{
    const auto selected = SelectEntry(ABus, AElement);
    if (!selected)
        return "UIA: the element cannot be selected (no SelectionItemPattern)";
    return *selected ? std::string() : NotDone("selecting failed");
}

/// The element that the action ends on: for a selection the entry below the named element that bears the value.
struct TIdeActionResult
{
    std::string Error;
    std::optional<TAccessibleRef> Target;
};

TIdeActionResult RunIdeAction(TAccessibilityBus& ABus, uint64_t AWindow, const TAccessibleRef& AElement,
                              const std::string& AAction, const std::string& AValue, int ATimeoutMs)
{
    auto target = AElement;
    const bool selects = AAction == "select_tab" || AAction == "select_item";
    if (selects && !Trim(AValue).empty()) {
        auto found = SearchIdeElement(ABus, AElement, Trim(AValue), ATimeoutMs);
        if (auto* refusal = std::get_if<std::string>(&found))
            return {*refusal};
        target = std::get<TAccessibleRef>(found);
    }
    const auto facts = ABus.Describe(target);
    if (IsReservedForPersonAt(AWindow, facts))
        return {"UIA: the control is changed only by a person, not by a tool"};
    if (facts.States && !facts.Has(AccessibleState::Enabled))
        return {"UIA: the element is disabled"};
    try {
        std::string error;
        if (AAction == "click")
            error = IdeClick(ABus, target);
        else if (AAction == "check")
            error = IdeCheck(ABus, target, AValue, ATimeoutMs);
        else if (AAction == "set_text")
            error = IdeSetText(ABus, target, facts, AValue);
        else if (selects)
            error = IdeSelect(ABus, target);
        else
            error = fmt::format("UIA: unknown action \"{}\"", AAction);
        return {error, target};
    } catch (const EAccessibility& AError) {
        const char* operation = AAction == "click"      ? "the click failed"
                                : AAction == "set_text" ? "setting the text failed"
                                                        : "selecting failed";
        return {RequestError(operation, AError, ATimeoutMs)};
    }
}

} // namespace

TJson TAppUIA::GetUiTree(uint64_t AHandle, int AMaxDepth)
{
    try {
        auto bus = Connect();
        const auto window = WindowElement(bus, AHandle);
        if (!window)
            return TJson::Object({{"error", "UIA: could not resolve element from window handle"}});
        TTreeRead read{bus, AMaxDepth > 0 ? AMaxDepth : DefaultDepth};
        auto tree = read.Node(*window, 0);
        if (read.Count >= MaxNodes)
            tree.Add("truncated", true);
        if (read.TimedOut)
            tree.Add("incomplete", fmt::format("UI Automation did not answer within {} ms for part of the tree",
                                               DefaultRequestTimeoutMs));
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
            return TJson::Object({{"error", "UIA: could not resolve element from window handle"}});
        TTreeRead read{bus, AMaxDepth, AMaxNodes, true};
        auto tree = read.Node(*window, 0);
        if (read.Count >= AMaxNodes)
            tree.Add("truncated", true);
        if (read.TimedOut)
            tree.Add("incomplete",
                     fmt::format("UI Automation did not answer within {} ms for part of the tree", ATimeoutMs));
        return tree;
    } catch (const EAccessibility& AError) {
        return TJson::Object({{"error", AError.TimedOut ? fmt::format("UIA: {} - no answer within {} ms, the "
                                                                      "window's thread is busy",
                                                                      AError.what(), ATimeoutMs)
                                                        : fmt::format("UIA: {}", AError.what())}});
    }
}

std::string TAppUIA::ActOnIdeElement(uint64_t AHandle, const std::string& AAutomationId, const std::string& AName,
                                     const std::string& AAction, const std::string& AValue, int ATimeoutMs,
                                     TJson& AState)
{
    AState = TJson();
    try {
        TAccessibilityBus bus(TimeLimits::Mcp::AccessibilityBus.Value(), std::chrono::milliseconds(ATimeoutMs));
        std::optional<TAccessibleRef> window;
        try {
            window = WindowElement(bus, AHandle);
        } catch (const EAccessibility& AError) {
            return RequestError("could not resolve element from window handle", AError, ATimeoutMs);
        }
        if (!window)
            return "UIA: could not resolve element from window handle";
        if (AAutomationId.empty() && AName.empty())
            return "UIA: a selector is required (automationId or caption)";
        // No element carries an automation id on the bus, so an id matches nothing.
        if (!AAutomationId.empty())
            return "UIA: no element matches the selector - read the names with ide_get_controls";
        auto found = SearchIdeElement(bus, *window, AName, ATimeoutMs);
        if (auto* refusal = std::get_if<std::string>(&found))
            return *refusal;
        const auto result =
            RunIdeAction(bus, AHandle, std::get<TAccessibleRef>(found), LowerCase(Trim(AAction)), AValue, ATimeoutMs);
        if (!result.Error.empty())
            return result.Error;
        TTreeRead read{.Bus = bus, .MaxDepth = 0, .MaxNodes = 1, .WithState = true, .RootIsWindow = false};
        AState = read.Node(*result.Target, 0);
        return {};
    } catch (const EAccessibility& AError) {
        return BusError(AError);
    }
}

std::string TAppUIA::InvokeElement(uint64_t AHandle, const std::string& AAutomationId, const std::string& AName,
                                   const std::string& AAction, const std::string& AValue, std::string& AFoundName)
{
    AFoundName.clear();
    try {
        auto bus = Connect();
        const auto window = WindowElement(bus, AHandle);
        if (!window)
            return "UIA: could not resolve element from window handle";
        if (AAutomationId.empty() && AName.empty())
            return "UIA: selector required (automationId or name)";
        // No element carries an automation id on the bus.
        int searched = 0;
        const auto element = AAutomationId.empty() ? FindByName(bus, *window, AName, searched) : std::nullopt;
        if (!element)
            return "UIA: no element matched the selector";
        AFoundName = bus.Name(*element);
        return RunAction(bus, *element, LowerCase(Trim(AAction)), AValue);
    } catch (const EAccessibility& AError) {
        return BusError(AError);
    }
}

} // namespace Kelm::Mcp
