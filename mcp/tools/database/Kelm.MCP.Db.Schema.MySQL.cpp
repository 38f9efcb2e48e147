/*
 * Answers schema questions for MySQL and MariaDB from information_schema, with the schema and
 * table names bound as :s and :t. QuerySchemaRows turns each of these results into a JSON array of
 * row objects, which Indexes then folds into one object per index. Ddl builds its statement as
 * text instead, which is why it needs names checked beforehand.
 */
#include "mcp/tools/database/Kelm.MCP.Db.Schema.MySQL.h"

#include <fmt/format.h>

namespace Kelm::Mcp {

namespace {

constexpr char ObjectTypeQuery[] =
    "SELECT TABLE_TYPE FROM information_schema.TABLES WHERE TABLE_SCHEMA = :s AND TABLE_NAME = :t";

constexpr char TablesQuery[] = "SELECT TABLE_NAME, TABLE_TYPE, ENGINE, TABLE_ROWS, TABLE_COMMENT "
                               "FROM information_schema.TABLES WHERE TABLE_SCHEMA = :s ORDER BY TABLE_NAME";

constexpr char ColumnsQuery[] =
    "SELECT COLUMN_NAME, ORDINAL_POSITION, COLUMN_TYPE, DATA_TYPE, IS_NULLABLE, COLUMN_DEFAULT, EXTRA, COLUMN_KEY, "
    "CHARACTER_SET_NAME, COLLATION_NAME, COLUMN_COMMENT "
    "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = :s AND TABLE_NAME = :t ORDER BY ORDINAL_POSITION";

// Indexes relies on this order: the rows of one index must be adjacent, with their columns in key
// order.
constexpr char IndexesQuery[] =
    "SELECT INDEX_NAME, NON_UNIQUE, INDEX_TYPE, SEQ_IN_INDEX, COLUMN_NAME, SUB_PART, NULLABLE, INDEX_COMMENT "
    "FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = :s AND TABLE_NAME = :t ORDER BY INDEX_NAME, SEQ_IN_INDEX";

// KEY_COLUMN_USAGE lists primary and unique keys too; the test for a referenced table leaves the
// foreign keys. A key over two columns gives two rows, in key order.
constexpr char ForeignKeysQuery[] =
    "SELECT k.CONSTRAINT_NAME, k.COLUMN_NAME, k.ORDINAL_POSITION, k.REFERENCED_TABLE_SCHEMA, k.REFERENCED_TABLE_NAME, "
    "k.REFERENCED_COLUMN_NAME, r.UPDATE_RULE, r.DELETE_RULE "
    "FROM information_schema.KEY_COLUMN_USAGE k JOIN information_schema.REFERENTIAL_CONSTRAINTS r "
    "ON r.CONSTRAINT_SCHEMA = k.CONSTRAINT_SCHEMA AND r.CONSTRAINT_NAME = k.CONSTRAINT_NAME "
    "WHERE k.TABLE_SCHEMA = :s AND k.TABLE_NAME = :t AND k.REFERENCED_TABLE_NAME IS NOT NULL "
    "ORDER BY k.CONSTRAINT_NAME, k.ORDINAL_POSITION";

// Starts the object of an index from its first row. The columns stay empty here, and Indexes
// appends them row by row.
TJson IndexOfRow(const TJson& ARow)
{
    const std::string& name = ARow["INDEX_NAME"].Text();
    auto index = TJson::Object({{"name", name},
                                {"unique", ARow["NON_UNIQUE"].Text() == "0"},
                                {"primary", SameText(name, "PRIMARY")},
                                {"type", ARow["INDEX_TYPE"].Text()}});
    if (const std::string& comment = ARow["INDEX_COMMENT"].Text(); !comment.empty())
        index.Add("comment", comment);
    index.Add("columns", TJson::Array());
    return index;
}

} // namespace

std::string TMySQLSchemaProvider::ObjectType(const TDbObjectName& AName)
{
    return QuerySchemaRows(ObjectTypeQuery, AName)[0]["TABLE_TYPE"].Text();
}

TJson TMySQLSchemaProvider::ListTables(const std::string& ASchema)
{
    return QuerySchemaRows(TablesQuery, {ASchema});
}

TJson TMySQLSchemaProvider::Describe(const TDbObjectName& AName)
{
    return QuerySchemaRows(ColumnsQuery, AName);
}

TJson TMySQLSchemaProvider::Indexes(const TDbObjectName& AName)
{
    const TJson rows = QuerySchemaRows(IndexesQuery, AName);
    auto indexes = TJson::Array();
    // Points into the array, where adding an element may move the others. It is set anew at each
    // addition, so it stays valid.
    TJson* current = nullptr;
    for (const auto& row : rows.Items()) {
        // A changed name starts the next index: the rows PRIMARY/id, ix_a/a, ix_a/b give two
        // objects, with the columns ["id"] and ["a", "b"].
        if (!current || (*current)["name"].Text() != row["INDEX_NAME"].Text())
            current = &indexes.EditItems().emplace_back(IndexOfRow(row));
        current->Find("columns")->Append(row["COLUMN_NAME"].Text());
    }
    return indexes;
}

TJson TMySQLSchemaProvider::ForeignKeys(const TDbObjectName& AName)
{
    return QuerySchemaRows(ForeignKeysQuery, AName);
}

std::string TMySQLSchemaProvider::Ddl(const TDbObjectName& AName, std::string_view AObjectType)
{
    // Names cannot be bound as parameters in SHOW CREATE, so they are quoted into the text. A type
    // other than VIEW, such as "BASE TABLE", is asked for as TABLE.
    const TDataSet result =
        FConnection.QueryAll(fmt::format("SHOW CREATE {} {}.{}", SameText(AObjectType, "VIEW") ? "VIEW" : "TABLE",
                                         QuoteIdentifier(AName.Schema, '`'), QuoteIdentifier(AName.Table, '`')));
    // The first column holds the name and the second the CREATE statement.
    return result.Rows.empty() || result.Fields.size() < 2 ? "" : ValueText(result.Rows[0][1]);
}

TJson TMySQLSchemaProvider::QuerySchemaRows(std::string_view ASql, const TDbObjectName& AName)
{
    return SchemaRowsToJson(FConnection.QueryAll(ASql, {{"s", AName.Schema}, {"t", AName.Table}}));
}

} // namespace Kelm::Mcp
