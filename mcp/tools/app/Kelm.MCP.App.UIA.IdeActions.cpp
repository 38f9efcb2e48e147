#include "mcp/tools/app/Kelm.MCP.App.UIA.h"

#include "mcp/core/windows/Kelm.MCP.Window.Dialogs.h"
#include "mcp/tools/app/Kelm.MCP.App.UIA.Elements.h"
#include "mcp/tools/app/Kelm.MCP.App.UiaWordings.h"
#include "platform/runtime/Text.h"
#include "platform/runtime/TimeLimits.h"
#include "platform/runtime/Unicode.h"
#include "platform/ui/core/WindowRegistry.h"

#include <fmt/format.h>

#include <variant>

namespace Kelm::Mcp {

namespace {

namespace Role = AccessibleRole;
using namespace UiaElements;

/// A request of the IDE flavour that failed, named by what it was for.
std::string RequestError(std::string_view AOperation, const EAccessibility& AError, int ATimeoutMs)
{
    return AError.TimedOut ? Format(UiaErrors::Busy.English, AOperation, ATimeoutMs)
                           : Format(UiaErrors::RequestFailed.English, AOperation, AError.what());
}

/// A request that was answered, but not done.
std::string NotDone(std::string_view AOperation)
{
    return Format(UiaErrors::NotDone.English, AOperation);
}

struct TIdeElementSearch
{
    TAccessibilityBus& Bus;
    const std::string& Name;
    int Searched = 0;
    /// Matches that are no better than a control that bears the name and shows, for when none does: a label first,
    /// then what the screen does not show.
    std::optional<TAccessibleRef> Label;
    std::optional<TAccessibleRef> Hidden;

    /// The first element of the subtree, its root included, that bears the name in any letter case, shows and is no
    /// label. Qt names an edit by the caption that points at it, and that caption is on the bus too, just before it;
    /// a closed drop-down's entries and a scrolled list's rows bear the names of controls too.
    std::optional<TAccessibleRef> Find(const TAccessibleRef& ARoot)
    {
        if (UnicodeSameText(Bus.Name(ARoot), Name)) {
            const auto facts = Bus.Describe(ARoot);
            if (facts.States && !facts.Has(AccessibleState::Showing)) {
                if (!Hidden)
                    Hidden = ARoot;
            } else if (facts.Role != AccessibleRole::Label)
                return ARoot;
            else if (!Label)
                Label = ARoot;
        }
        for (const auto& child : Bus.Children(ARoot)) {
            if (++Searched > MaxSearchedNodes)
                return std::nullopt;
            if (auto found = Find(child))
                return found;
        }
        return std::nullopt;
    }
};

/// The element named below ARoot, or the refusal.
std::variant<TAccessibleRef, std::string> SearchIdeElement(TAccessibilityBus& ABus, const TAccessibleRef& ARoot,
                                                           const std::string& AName, int ATimeoutMs)
{
    try {
        TIdeElementSearch search{ABus, AName};
        if (auto found = search.Find(ARoot))
            return *found;
        if (auto other = search.Label ? search.Label : search.Hidden)
            return *other;
        return std::string(UiaErrors::NoIdeMatch.English);
    } catch (const EAccessibility& AError) {
        return RequestError(UiaErrors::SearchFailed.English, AError, ATimeoutMs);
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
        return AControl.Rect.TopLeft() == place.TopLeft() && AControl.Rect.Contains(place);
    };
    for (const auto& control : WindowRegistry::Descendants(WindowRegistry::RootOf(AWindow)))
        if (samePlace(control) && WindowRegistry::IsReservedForPerson(control.Handle))
            return true;
    return false;
}

std::string IdeClick(TAccessibilityBus& ABus, const TAccessibleRef& AElement)
{
    const auto index = ActionIndex(ABus, AElement, {"Press", "Click", "Activate"});
    if (!index)
        return std::string(UiaErrors::NotClickable.English);
    if (!ABus.DoAction(AElement, *index))
        return NotDone(UiaErrors::ClickFailed.English);
    AwaitRelease(ABus, AElement);
    return {};
}

std::string IdeCheck(TAccessibilityBus& ABus, const TAccessibleRef& AElement, const std::string& AValue, int ATimeoutMs)
{
    const bool wanted = !SameText(Trim(AValue), "false");
    const auto toggle = ActionIndex(ABus, AElement, {"Toggle"});
    if (!toggle)
        return std::string(UiaErrors::NotCheckable.English);
    for (int toggles = 0;; ++toggles) {
        uint64_t states = 0;
        try {
            states = ABus.States(AElement);
        } catch (const EAccessibility& AError) {
            return RequestError(UiaErrors::StateUnread.English, AError, ATimeoutMs);
        }
        if (HasState(states, AccessibleState::Checked) == wanted)
            return {};
        // A box with three states passes the grayed one on its way.
        if (toggles == 2)
            return std::string(UiaErrors::CheckStateMissed.English);
        try {
            if (!ABus.DoAction(AElement, *toggle))
                return NotDone(UiaErrors::ToggleFailed.English);
        } catch (const EAccessibility& AError) {
            return RequestError(UiaErrors::ToggleFailed.English, AError, ATimeoutMs);
        }
    }
}

std::string IdeSetText(TAccessibilityBus& ABus, const TAccessibleRef& AElement, const TAccessibleFacts& AFacts,
                       const std::string& AValue)
{
    if (AFacts.Role == Role::PasswordText)
        return std::string(UiaErrors::Password.English);
    if (!Offers(ABus, AElement, "org.a11y.atspi.EditableText"))
        return std::string(UiaErrors::NoText.English);
    return ABus.SetText(AElement, AValue) ? std::string() : NotDone(UiaErrors::SetTextFailed.English);
}

std::string IdeSelect(TAccessibilityBus& ABus, const TAccessibleRef& AElement)
{
    const auto selected = SelectEntry(ABus, AElement);
    if (!selected)
        return std::string(UiaErrors::NotSelectable.English);
    return *selected ? std::string() : NotDone(UiaErrors::SelectFailed.English);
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
    // A hidden widget is offered on the bus as well, with no place that tells it from its neighbours, and a person
    // could not reach it; the entry that a selection picks may lie scrolled away, so its list counts.
    if (const auto shown = selects ? ABus.Describe(AElement) : facts;
        shown.States && !shown.Has(AccessibleState::Showing))
        return {std::string(UiaErrors::NotShown.English)};
    if (IsReservedForPersonAt(AWindow, facts))
        return {std::string(UiaErrors::PersonOnly.English)};
    if (facts.States && !facts.Has(AccessibleState::Enabled))
        return {std::string(UiaErrors::Disabled.English)};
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
            error = Format(UiaErrors::UnknownIdeAction.English, AAction);
        return {error, target};
    } catch (const EAccessibility& AError) {
        const auto operation = AAction == "click"      ? UiaErrors::ClickFailed.English
                               : AAction == "set_text" ? UiaErrors::SetTextFailed.English
                                                       : UiaErrors::SelectFailed.English;
        return {RequestError(operation, AError, ATimeoutMs)};
    }
}

} // namespace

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
            return RequestError(UiaErrors::NoWindowElement.English, AError, ATimeoutMs);
        }
        if (!window)
            return std::string(UiaErrors::NoWindowElementAtAll.English);
        if (AAutomationId.empty() && AName.empty())
            return std::string(UiaErrors::IdeSelectorRequired.English);
        // No element carries an automation id on the bus, so an id matches nothing.
        if (!AAutomationId.empty())
            return std::string(UiaErrors::NoIdeMatch.English);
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

} // namespace Kelm::Mcp
