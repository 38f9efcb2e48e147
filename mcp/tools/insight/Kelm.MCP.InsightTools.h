// code_get_diagnostics, code_probe.
#pragma once

namespace Kelm::Mcp {

// Declared only, as the functions take it by reference.
class TToolRegistry;

void RegisterDiagnosticsTool(TToolRegistry& ARegistry);
void RegisterCodeProbeTool(TToolRegistry& ARegistry);

} // namespace Kelm::Mcp
