// What the program's and the IDE's ways over the accessibility bus share: a window's element, the description of an
// element and its subtree, and the actions that an element offers. Private to the units of TAppUIA; worker threads
// only.
#pragma once

#include "platform/atspi/Accessibility.h"
#include "platform/runtime/Json.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace Kelm::Mcp::UiaElements {

inline constexpr int MaxNodes = 1500;
/// No window has more; a search stops there rather than follow a program whose tree never ends.
inline constexpr int MaxSearchedNodes = 20000;

/// Describes an element and, down to the limits, what lies below it.
struct TTreeRead
{
    TAccessibilityBus& Bus;
    int MaxDepth;
    int MaxNodes = UiaElements::MaxNodes;
    bool WithState = false;
    /// The root is a window's element, which is the frame whatever its toolkit calls it.
    bool RootIsWindow = true;
    int Count = 0;
    bool TimedOut = false;

    /// AParentRole tells a tree's entries, which toolkits offer as table cells, from a table's cells.
    TJson Node(const TAccessibleRef& AObject, int ADepth, std::optional<uint32_t> AParentRole = std::nullopt);

private:
    /// What the IDE flavour adds: the check state of what can be checked, whether an entry is selected, and the
    /// text of an edit.
    void AddState(TJson& ANode, const TAccessibleRef& AObject, const TAccessibleFacts& AFacts);
};

/// A failed request of the program's flavour, which waits the bus library's time.
std::string BusError(const EAccessibility& AError);
/// The window's element: the top-level object of its process that bears its title, or for a docked pane of the IDE
/// the part of its frame that the pane fills; nothing when the pane fills none.
std::optional<TAccessibleRef> WindowElement(TAccessibilityBus& ABus, uint64_t AHandle);

/// The first of the names that the element offers as an action.
std::optional<int> ActionIndex(TAccessibilityBus& ABus, const TAccessibleRef& AElement,
                               std::initializer_list<std::string_view> ANames);
bool Offers(TAccessibilityBus& ABus, const TAccessibleRef& AElement, std::string_view AInterface);
/// A toolkit may hold a pressed button down for a moment and report its click only when it comes up, after the action
/// has been answered. Waiting for that lets the next read see what the click did.
void AwaitRelease(TAccessibilityBus& ABus, const TAccessibleRef& AElement);
/// Selects an entry through the list that holds it, or through the entry's own action; nothing when neither is
/// offered, else whether the program did it.
std::optional<bool> SelectEntry(TAccessibilityBus& ABus, const TAccessibleRef& AElement);

} // namespace Kelm::Mcp::UiaElements
