/*
 * Completes each tool definition, then stores it as a shared constant record; a family lends its
 * error wording to tools without their own.
 */
#include "mcp/core/dispatch/Kelm.MCP.Tools.Reg.h"

namespace Kelm::Mcp {

void TToolRegistry::Add(TToolDef ADefinition)
{
    if (!ADefinition.ShownError)
        ADefinition.ShownError = FFamilyError;
    if (ADefinition.Arguments)
        ADefinition.Params = ADefinition.Arguments->Params();
    FItems.push_back(std::make_shared<const TToolDef>(std::move(ADefinition)));
}

TToolFamily::TToolFamily(TToolRegistry& ARegistry, TShownError AShownError) : FRegistry(ARegistry)
{
    FRegistry.FFamilyError = std::move(AShownError);
}

TToolFamily::~TToolFamily()
{
    // Clears the wording instead of restoring an earlier one, so families must not nest.
    FRegistry.FFamilyError = nullptr;
}

} // namespace Kelm::Mcp
