/*
 * Chooses how a connection's schema is read and holds the helpers that the providers share. The
 * driver id MySQL gets the provider that queries the server's catalog, and any other id gets one
 * that asks the connection for its metadata. Both send their rows through SchemaRowsToJson, so
 * values are converted alike.
 */
#include "mcp/tools/database/Kelm.MCP.Db.Schema.Provider.h"

#include "mcp/tools/database/Kelm.MCP.Db.Schema.MySQL.h"
#include "mcp/tools/database/Kelm.MCP.Db.Statements.h"
#include "platform/runtime/Unicode.h"

namespace Kelm::Mcp {

namespace {

// Counted in UTF-16 units, not in bytes.
constexpr size_t LongestIdentifier = 128;

// Leaves SupportsDdl and Ddl as the base class has them, so it offers no DDL.
class TDriverMetaSchemaProvider final : public TDbSchemaProvider
{
public:
    using TDbSchemaProvider::TDbSchemaProvider;

    std::string_view SourceName() const override { return "driver-metadata"; }
    std::string ObjectType(const TDbObjectName& AName) override { return Ask(mkTables, AName)[0]["TABLE_TYPE"].Text(); }
    TJson ListTables(const std::string& ASchema) override { return Ask(mkTables, {ASchema}); }
    TJson Describe(const TDbObjectName& AName) override { return Ask(mkTableFields, AName); }
    TJson Indexes(const TDbObjectName& AName) override { return Ask(mkIndexes, AName); }
    TJson ForeignKeys(const TDbObjectName& AName) override { return Ask(mkForeignKeys, AName); }

private:
    TJson Ask(TMetaInfoKind AKind, const TDbObjectName& AName)
    {
        return SchemaRowsToJson(FConnection.MetaInfo(AKind, AName.Schema, AName.Table));
    }
};

/// Catalogs hold texts in binary columns too.
TJson SchemaValueToJson(const TField&, const TDbValue& AValue)
{
    // Doubles become text as well, which keeps to the value kinds that SchemaRowsToJson promises.
    const bool asText = std::holds_alternative<TDbBytes>(AValue) || std::holds_alternative<double>(AValue);
    return asText ? TJson(ValueText(AValue)) : FieldToJson(AValue);
}

} // namespace

std::unique_ptr<TDbSchemaProvider> CreateSchemaProvider(std::string_view ADriverId, TFDConnection& AConnection)
{
    if (SameText(TrimView(ADriverId), "MySQL"))
        return std::make_unique<TMySQLSchemaProvider>(AConnection);
    return std::make_unique<TDriverMetaSchemaProvider>(AConnection);
}

bool IsUsableIdentifier(std::string_view AName)
{
    // The unsigned type matters: as negative chars, the bytes of non-ASCII letters would fall
    // below the space and be refused.
    const auto isUnsafe = [](unsigned char AChar) { return AChar < ' ' || AChar == '"' || AChar == '`'; };
    return !AName.empty() && Utf16Length(AName) <= LongestIdentifier && std::ranges::none_of(AName, isUnsafe);
}

std::string QuoteIdentifier(std::string_view AName, char AQuote)
{
    // A quote inside the name is not doubled, so the name must have passed IsUsableIdentifier.
    return AQuote + std::string(AName) + AQuote;
}

TJson SchemaRowsToJson(const TDataSet& ARows)
{
    return TJson::ArrayOf(ARows.Rows,
                          [&](const TDbRow& ARow) { return RowToJson(ARows.Fields, ARow, SchemaValueToJson); });
}

} // namespace Kelm::Mcp
