/*
 * Reads the lines of the IDE's event log by finding its form, then the tree on it, then the tree's
 * lines; the first stage that fails ends the reading with its own error text.
 */
#include "mcp/tools/debugger/Kelm.MCP.Debug.EventLog.h"

#include "mcp/core/ide/Kelm.MCP.Ide.Trees.h"
#include "mcp/tools/debugger/Kelm.MCP.Debug.Wordings.h"
#include "platform/ui/Form.h"
#include "platform/ui/core/ClassInfo.h"

namespace Kelm::Mcp {

namespace {

std::optional<int64_t> ReadOrdinalProperty(TComponent& AComponent, std::string_view AName)
{
    try {
        // A property holding anything but an int64_t makes std::get throw, which the catch turns
        // into no value.
        return std::get<int64_t>(GetPropValue(AComponent, AName));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

TEventLogReading ReadEventLogTree()
{
    const TForm* form = FindEventLogForm();
    if (!form)
        return {.Error = std::string(DebuggerErrors::NoEventLogWindow.English)};
    TComponent* tree = FindEventLogTree(form);
    if (!tree)
        return {.Error = std::string(DebuggerErrors::NoLogTree.English)};
    auto read = TryReadTreeLines(tree);
    if (!read)
        return {.Error = Format(DebuggerErrors::LogTreeUnread.English, read.Error)};

    TEventLogReading reading{.Component = tree->Name(), .Lines = std::move(read.Lines)};
    // An empty tree is no error; the two counts are read only then, each left empty if unreadable.
    if (reading.Lines.empty()) {
        reading.RootNodeCount = ReadOrdinalProperty(*tree, "RootNodeCount");
        reading.UpdateCount = ReadOrdinalProperty(*tree, "UpdateCount");
    }
    return reading;
}

} // namespace Kelm::Mcp
