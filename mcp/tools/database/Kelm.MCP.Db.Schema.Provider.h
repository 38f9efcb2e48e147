// Where db_schema gets its answers. A provider runs fixed queries only; its caller holds the session.
#pragma once

#include "platform/db/Connection.h"
#include "platform/runtime/Json.h"

namespace Kelm::Mcp {

struct TDbObjectName
{
    std::string Schema;
    std::string Table;
};

class TDbSchemaProvider
{
public:
    explicit TDbSchemaProvider(TFDConnection& AConnection) : FConnection(AConnection) {}
    virtual ~TDbSchemaProvider() = default;

    virtual std::string_view SourceName() const = 0;
    virtual bool SupportsDdl() const { return false; }

    /// Empty if there is no such table or view.
    virtual std::string ObjectType(const TDbObjectName& AName) = 0;
    // Each of these four gives an array.
    virtual TJson ListTables(const std::string& ASchema) = 0;
    virtual TJson Describe(const TDbObjectName& AName) = 0;
    virtual TJson Indexes(const TDbObjectName& AName) = 0;
    virtual TJson ForeignKeys(const TDbObjectName& AName) = 0;
    virtual std::string Ddl(const TDbObjectName&, std::string_view /*AObjectType*/) { return ""; }

protected:
    TFDConnection& FConnection;
};

/// That of the driver's dialect, or else one that asks the driver's metadata.
std::unique_ptr<TDbSchemaProvider> CreateSchemaProvider(std::string_view ADriverId, TFDConnection& AConnection);

/// Whether the name is safe between double quotes or backquotes.
bool IsUsableIdentifier(std::string_view AName);
std::string QuoteIdentifier(std::string_view AName, char AQuote);

/// An array of objects whose values are null, integers, Booleans or texts.
TJson SchemaRowsToJson(const TDataSet& ARows);

} // namespace Kelm::Mcp
