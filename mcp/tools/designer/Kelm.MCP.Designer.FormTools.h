// The designer tools that inspect and change a form's components, properties, events and collection items.
#pragma once

namespace Kelm::Mcp {

class TToolRegistry;

/// In the order in which clients list them: the inspection tools, then those that change the form.
void RegisterFormDesignerTools(TToolRegistry& ARegistry);

void RegisterGetCurrentFormTool(TToolRegistry& ARegistry);
void RegisterListComponentsTool(TToolRegistry& ARegistry);
void RegisterComponentPropertiesTool(TToolRegistry& ARegistry);
void RegisterSetPropertyTool(TToolRegistry& ARegistry);
void RegisterAddComponentTool(TToolRegistry& ARegistry);
void RegisterDeleteComponentTool(TToolRegistry& ARegistry);
void RegisterSelectComponentTool(TToolRegistry& ARegistry);
void RegisterSetEventTool(TToolRegistry& ARegistry);
void RegisterClearEventTool(TToolRegistry& ARegistry);
void RegisterAddCollectionItemTool(TToolRegistry& ARegistry);
void RegisterDeleteCollectionItemTool(TToolRegistry& ARegistry);

} // namespace Kelm::Mcp
