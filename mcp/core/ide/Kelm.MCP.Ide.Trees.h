// Reading the IDE's own windows, which its interfaces do not expose: forms are found by class name, and trees are
// walked through their published methods. Main thread only.
#pragma once

#include "platform/runtime/Text.h"
#include "platform/ui/core/ClassInfo.h"

namespace Kelm {
class TComponent;
class TForm;
class TPersistent;
} // namespace Kelm

namespace Kelm::Mcp {

/// The first form of exactly that class; null without one.
TForm* FindFormByClassName(std::string_view AClassName);
TForm* FindMessageViewForm();
/// One tree for each tab of the message window; "MessageTreeView0" has the build messages.
std::vector<TComponent*> FindMessageTreeViews(const TForm* AForm);
/// The debugger's Event Log window, which exists once a debug session has run; null before.
TForm* FindEventLogForm();
inline constexpr char EventLogTreeName[] = "LogTree";
/// The tree of its lines; null without the window.
TComponent* FindEventLogTree(const TForm* AForm);

struct TTreeLines
{
    /// All of them or none, never a part.
    TStringArray Lines;
    /// Why the tree could not be read.
    std::string Error;

    explicit operator bool() const { return Error.empty(); }
};

/// The node that a tree's method returned; null for a value that is none.
void* NodeOf(const TValue& AValue);

/// The text of every node as agents read it, so a line that the Kelm log shows in German comes in English; a node
/// whose text fails reads "(error: ...)".
TTreeLines TryReadTreeLines(TPersistent* ATree);

} // namespace Kelm::Mcp
