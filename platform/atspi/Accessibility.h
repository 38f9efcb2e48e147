// The accessibility bus of the desktop, spoken to directly: what toolkits tell assistive programs about the
// controls of their windows, and the actions they offer. Any thread but a program's own main thread; each object is
// one connection of its own for one call, used on one thread.
//
// A request is a message to the program, answered by its main thread, so a program that hangs answers nothing: every
// request has a time-out. Only single properties are asked for, because some toolkits crash on a request for all
// properties of an object, or for its description.
#pragma once

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Geometry.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Kelm {

/// An object of a program on the bus.
struct TAccessibleRef
{
    std::string Bus;
    std::string Path;

    bool operator==(const TAccessibleRef&) const = default;
};

/// The bus's numbers for roles and states that callers look at.
namespace AccessibleRole {
inline constexpr uint32_t CheckBox = 7, ComboBox = 11, Dialog = 16, Filler = 20, Frame = 23, Label = 29, List = 31,
                          ListItem = 32, MenuItem = 35, PageTab = 37, PageTabList = 38, Panel = 39, PasswordText = 40,
                          PushButton = 43, RadioButton = 44, StatusBar = 54, TableCell = 56, Text = 61,
                          ToggleButton = 62, ToolBar = 63, Tree = 65, TreeTable = 66, Window = 69, Entry = 79,
                          DocumentFrame = 82, Link = 88, TreeItem = 91, ListBox = 98, Static = 116;
}
namespace AccessibleState {
inline constexpr int Checked = 4, Enabled = 8, Pressed = 20, Indeterminate = 32, Selected = 23, Sensitive = 24,
                     Showing = 25;
}

/// Whether a state's bit is set in a set of states numbered as AccessibleState.
constexpr bool HasState(uint64_t AStates, int AState)
{
    return (AStates >> AState & 1) != 0;
}

struct TAccessibleFacts
{
    std::optional<std::string> Name;
    std::optional<uint32_t> Role;
    /// On the screen; in the screen's device pixels for a program whose window was found by its place.
    std::optional<TRect> Extents;
    /// One bit for each state, numbered as AccessibleState.
    std::optional<uint64_t> States;
    std::vector<TAccessibleRef> Children;
    /// A request ran out of time; the members it would have filled are empty.
    bool TimedOut = false;

    bool Has(int AState) const { return States && HasState(*States, AState); }
};

/// A request that failed; the text says which and why.
struct EAccessibility : Exception
{
    EAccessibility(const std::string& AMessage, bool ATimedOut, std::string ARequest = {})
        : Exception(AMessage), TimedOut(ATimedOut), Request(std::move(ARequest))
    {}
    bool TimedOut;
    /// What was asked, such as "listing children".
    std::string Request;
};

class TAccessibilityBus
{
public:
    /// Connects to the session bus and through it to the accessibility bus, each step within ASetupTimeout. Requests
    /// to programs wait ARequestTimeout each, or the bus library's default. Throws EAccessibility without a bus, or
    /// when one does not answer.
    TAccessibilityBus(std::chrono::milliseconds ASetupTimeout,
                      std::optional<std::chrono::milliseconds> ARequestTimeout = std::nullopt);
    ~TAccessibilityBus();
    TAccessibilityBus(const TAccessibilityBus&) = delete;
    TAccessibilityBus& operator=(const TAccessibilityBus&) = delete;

    /// The top-level object of the program's that bears the title; nothing when the program offers none. Of several
    /// with that title, the one that lies at APlace on the screen. A window found by its place also tells how the
    /// program's places lie on the screen: a toolkit that gives the bus its logical pixels under a display scale has
    /// them scaled alike, and from then on Describe gives every place of that program as the screen has it.
    std::optional<TAccessibleRef> FindWindow(uint32_t AProcessId, const std::string& ATitle,
                                             const std::optional<TRect>& APlace = std::nullopt);

    /// Name, role, extents, states and children, asked at once. Never throws.
    TAccessibleFacts Describe(const TAccessibleRef& AObject);

    /// These throw EAccessibility.
    std::string Name(const TAccessibleRef& AObject);
    std::vector<TAccessibleRef> Children(const TAccessibleRef& AObject);
    uint64_t States(const TAccessibleRef& AObject);
    std::vector<std::string> Interfaces(const TAccessibleRef& AObject);
    std::vector<std::string> ActionNames(const TAccessibleRef& AObject);
    /// Whether the program says that it did it.
    bool DoAction(const TAccessibleRef& AObject, int AIndex);
    bool SetText(const TAccessibleRef& AObject, const std::string& AText);
    /// The whole text of an object that shows text, such as an edit.
    std::string Text(const TAccessibleRef& AObject);
    TAccessibleRef Parent(const TAccessibleRef& AObject);
    int IndexInParent(const TAccessibleRef& AObject);
    bool SelectChild(const TAccessibleRef& AParent, int AIndex);

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};

} // namespace Kelm
