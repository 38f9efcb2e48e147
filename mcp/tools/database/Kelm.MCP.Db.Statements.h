// Running statements that have been allowed, with their parameters and results as JSON. The caller holds the session.
#pragma once

#include "mcp/tools/database/Kelm.MCP.Db.SqlClassifier.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Json.h"

namespace Kelm::Mcp {

struct TSqlStatement
{
    std::string Text;
    TSqlCategory Category;
};

struct TSqlOptions
{
    TDbParams Params;
    size_t MaxRows = 0;
    /// The session may write, so a read whose rows are cut runs to its end all the same: a function that it calls
    /// may write, and a statement stopped part-way would leave part of that written.
    bool MayWrite = false;
    // For scripts.
    bool StopOnError = true;
    bool Transaction = false;
};

TDbParams ParamsFromJson(const TJson& AObject);
/// Large binary values are replaced by their size.
TJson FieldToJson(const TDbValue& AValue);
/// As FieldToJson, but a decimal is a number written with the digits that the engine sent, however many.
TJson ColumnToJson(const TField& AField, const TDbValue& AValue);
/// One member for each field.
TJson RowToJson(const TFields& AFields, const TDbRow& ARow,
                TJson (*AConvert)(const TField&, const TDbValue&) = ColumnToJson);

/// {columns, rows, rowCount, truncated}, with moreResultSets when further result sets were left out, or
/// {affectedRows, ok}. Throws EDatabaseError.
TJson ExecuteSqlStatement(TFDConnection& AConnection, const TSqlStatement& AStatement, const TSqlOptions& AOptions);
/// A statement that fails is reported in the answer; only the script's own transaction can make this throw.
TJson ExecuteSqlScript(TFDConnection& AConnection, const std::vector<TSqlStatement>& AStatements,
                       const TSqlOptions& AOptions);

} // namespace Kelm::Mcp
