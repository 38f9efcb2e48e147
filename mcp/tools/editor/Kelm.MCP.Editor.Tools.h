// The tools that read, edit, open, save and close source files in the IDE. docs/mcp-editor-tools.md has an overview.
#pragma once

namespace Kelm::Mcp {

class TToolRegistry;

void RegisterEditorTools(TToolRegistry& ARegistry);

} // namespace Kelm::Mcp
