// The schema provider of MySQL and MariaDB, which reads the server's information_schema.
#pragma once

#include "mcp/tools/database/Kelm.MCP.Db.Schema.Provider.h"

namespace Kelm::Mcp {

class TMySQLSchemaProvider final : public TDbSchemaProvider
{
public:
    using TDbSchemaProvider::TDbSchemaProvider;

    std::string_view SourceName() const override { return "information_schema"; }
    bool SupportsDdl() const override { return true; }

    std::string ObjectType(const TDbObjectName& AName) override;
    TJson ListTables(const std::string& ASchema) override;
    TJson Describe(const TDbObjectName& AName) override;
    TJson Indexes(const TDbObjectName& AName) override;
    TJson ForeignKeys(const TDbObjectName& AName) override;
    /// Both parts of the name must have passed `IsUsableIdentifier`.
    std::string Ddl(const TDbObjectName& AName, std::string_view AObjectType) override;

private:
    TJson QuerySchemaRows(std::string_view ASql, const TDbObjectName& AName);
};

} // namespace Kelm::Mcp
