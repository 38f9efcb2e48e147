// The database tools. They run on the transport's threads and need neither the IDE nor its lock.
#pragma once

namespace Kelm::Mcp {

class TToolRegistry;

void RegisterDbConnectTool(TToolRegistry& ARegistry);
void RegisterDbSqlTool(TToolRegistry& ARegistry);
void RegisterDbSchemaTool(TToolRegistry& ARegistry);

inline void RegisterDbTools(TToolRegistry& ARegistry)
{
    RegisterDbConnectTool(ARegistry);
    RegisterDbSqlTool(ARegistry);
    RegisterDbSchemaTool(ARegistry);
}

} // namespace Kelm::Mcp
