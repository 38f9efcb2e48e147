/*
 * Copies values from an action to the menu items and controls linked to it, through the published
 * properties that the class information lists. One table per kind of client pairs its properties
 * with the action's, and lists of values are matched to that table by index. A follower remembers
 * what the action last held; when the action changes, a client property that still equals the
 * remembered value moves along, and one that differs is left alone.
 */
#include "platform/ui/ActionLink.h"

#include "platform/runtime/Text.h"
#include "platform/ui/Actions.h"
#include "platform/ui/Bars.h"
#include "platform/ui/Control.h"
#include "platform/ui/Menus.h"

namespace Kelm {
namespace {

constexpr TLinkedValue ControlValues[] = {
    {"Caption", "Caption"}, {"Enabled", "Enabled"}, {"Hint", "Hint"}, {"Visible", "Visible"}};
constexpr TLinkedValue ToolButtonValues[] = {{"Caption", "Caption"}, {"Enabled", "Enabled"},       {"Hint", "Hint"},
                                             {"Visible", "Visible"}, {"ImageIndex", "ImageIndex"}, {"Down", "Checked"}};
constexpr TLinkedValue MenuItemValues[] = {
    {"Caption", "Caption"},       {"Checked", "Checked"},   {"Enabled", "Enabled"}, {"Hint", "Hint"},
    {"ImageIndex", "ImageIndex"}, {"ShortCut", "ShortCut"}, {"Visible", "Visible"}};

const TCommandComponent* ActionOf(const TComponent& AClient)
{
    if (const auto* item = dynamic_cast<const TMenuItem*>(&AClient))
        return item->Action();
    if (const auto* control = dynamic_cast<const TControl*>(&AClient))
        return control->Action();
    return nullptr;
}

// Gives an empty value when the class has no such property or it cannot be read. The getter takes
// a mutable object, hence the cast.
TValue ValueOf(const TComponent& AObject, const char* AName)
{
    const auto* property = AObject.ClassInfo().FindProperty(AName);
    return property && property->Get ? property->Get(const_cast<TComponent&>(AObject)) : TValue{};
}

/// The class library counts a caption that is the client's name as one that nobody gave it.
bool HoldsDefault(const TComponent& AClient, const TPropertyInfo& AProperty, const TValue& AValue)
{
    if (AValue == AProperty.Default)
        return true;
    const auto* text = std::get_if<std::string>(&AValue);
    return SameText(AProperty.Name, "Caption") && text && *text == AClient.Name();
}

} // namespace

std::span<const TLinkedValue> LinkedValues(const TComponent& AClient)
{
    if (dynamic_cast<const TMenuItem*>(&AClient))
        return MenuItemValues;
    // Must come before the test for TControl, which would otherwise give a tool button the shorter
    // table, without ImageIndex and Down.
    if (dynamic_cast<const TToolButton*>(&AClient))
        return ToolButtonValues;
    if (dynamic_cast<const TControl*>(&AClient))
        return ControlValues;
    return {};
}

std::vector<TValue> ActionValues(const TComponent& AClient, const TCommandComponent& AAction)
{
    std::vector<TValue> values;
    for (const auto& linked : LinkedValues(AClient))
        values.push_back(ValueOf(AAction, linked.Action));
    return values;
}

void TakeActionValues(TComponent& AClient, const TCommandComponent& AAction, TActionTake AHow,
                      const std::vector<TValue>& ABefore)
{
    const auto linked = LinkedValues(AClient);
    for (std::size_t i = 0; i < linked.size(); ++i) {
        const auto* property = AClient.ClassInfo().FindProperty(linked[i].Client);
        // A client that does not publish the property, or has it for reading or writing only, is
        // skipped; the index still advances, so ABefore stays aligned.
        if (!property || !property->Get || !property->Set)
            continue;
        const auto current = property->Get(AClient);
        // For atLinked, say the action's caption went from "Open" to "Load": a client showing
        // "Open" takes "Load", one showing "Start" keeps it. Without an entry in ABefore nothing
        // is taken.
        const bool takes = AHow == atAll || (AHow == atDefaults && HoldsDefault(AClient, *property, current)) ||
                           (AHow == atLinked && i < ABefore.size() && current == ABefore[i]);
        // Setting only a value that differs spares the client needless setter calls.
        if (const auto value = ValueOf(AAction, linked[i].Action); takes && value != current)
            property->Set(AClient, value);
    }
}

void TActionFollower::Follow(TComponent& AClient, TCommandComponent* AAction)
{
    // Drops the connection to the previous action first, so that its changes no longer reach this
    // client; with a null action the client keeps the values it has.
    FHook.Reset();
    FSeen.clear();
    if (!AAction)
        return;
    TakeActionValues(AClient, *AAction, AAction->ComponentState().Has(csLoading) ? atDefaults : atAll);
    // Records the action's values, not the client's, so a property that the client holds on its
    // own differs from the record and is kept later.
    FSeen = ActionValues(AClient, *AAction);
    // The handler holds the addresses of this follower, the client and the action, so none of them
    // may move or go away while the hook is connected.
    FHook = AAction->Changed.Connect([this, &AClient, AAction] {
        TakeActionValues(AClient, *AAction, atLinked, FSeen);
        // Refreshed after each change; otherwise the next one would be compared with outdated
        // values and the client would stop following.
        FSeen = ActionValues(AClient, *AAction);
    });
}

bool ShowsItsAction(const TComponent& AClient, std::string_view AProperty)
{
    const auto* action = ActionOf(AClient);
    if (!action)
        return false;
    for (const auto& linked : LinkedValues(AClient))
        if (SameText(linked.Client, AProperty))
            return ValueOf(AClient, linked.Client) == ValueOf(*action, linked.Action);
    // A property outside the table never counts as the action's, even if both happen to hold equal
    // values.
    return false;
}

} // namespace Kelm
