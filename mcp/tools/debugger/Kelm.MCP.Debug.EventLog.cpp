#include "mcp/tools/debugger/Kelm.MCP.Debug.EventLog.h"

#include "mcp/core/ide/Kelm.MCP.Ide.Trees.h"
#include "platform/ui/Form.h"
#include "platform/ui/core/ClassInfo.h"

namespace Kelm::Mcp {

namespace {

std::optional<int64_t> ReadOrdinalProperty(TComponent& AComponent, std::string_view AName)
{
    try {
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
        return {.Error = "TDebugLogView not found (IDE has no Event Log window — start a debug session at least once)"};
    TComponent* tree = FindEventLogTree(form);
    if (!tree)
        return {.Error = "LogTree component not found on TDebugLogView"};
    auto read = TryReadTreeLines(tree);
    if (!read)
        return {.Error = "TDebugLogView.LogTree: " + read.Error};

    TEventLogReading reading{.Component = tree->Name(), .Lines = std::move(read.Lines)};
    if (reading.Lines.empty()) {
        reading.RootNodeCount = ReadOrdinalProperty(*tree, "RootNodeCount");
        reading.UpdateCount = ReadOrdinalProperty(*tree, "UpdateCount");
    }
    return reading;
}

} // namespace Kelm::Mcp
