// What a control or a menu item takes from its action, as the class library's action links do. Main thread only.
#pragma once

#include "platform/ui/core/ClassInfo.h"
#include "platform/ui/core/Events.h"

#include <span>
#include <string_view>
#include <vector>

namespace Kelm {

class TComponent;
class TCommandComponent;

/// A published property of a client and the property of its action that it follows.
struct TLinkedValue
{
    const char* Client;
    const char* Action;
};

/// The client's properties that follow its action (a tool button's Down follows Checked).
std::span<const TLinkedValue> LinkedValues(const TComponent& AClient);

enum TActionTake {
    /// Every linked value: an action linked by code or by a tool.
    atAll,
    /// Only those that the client still holds at their defaults: the action is read with the client's form, whose
    /// text gives what the client holds of its own.
    atDefaults,
    /// Only those that still showed the action's value before the action changed.
    atLinked
};

/// The action's values that the client follows, in the order of LinkedValues.
std::vector<TValue> ActionValues(const TComponent& AClient, const TCommandComponent& AAction);

/// Sets the client's linked values to the action's, as AHow says; ABefore holds ActionValues of before the change.
void TakeActionValues(TComponent& AClient, const TCommandComponent& AAction, TActionTake AHow,
                      const std::vector<TValue>& ABefore = {});

/// Keeps a client on its action: all its linked values when linked, or only the defaults while the action is being
/// read with the form, and after each change of the action those that still showed what it had.
class TActionFollower
{
public:
    void Follow(TComponent& AClient, TCommandComponent* AAction);

private:
    THook FHook;
    std::vector<TValue> FSeen;
};

/// Whether the client's property shows its action's value, which a stored form then leaves out.
bool ShowsItsAction(const TComponent& AClient, std::string_view AProperty);

} // namespace Kelm
