// The errors that the database tools word themselves, and the names of the scopes. They stay English where agents
// read them: tool answers, the log that agents get, the scope that db_connect lists. A window shows such a text, and
// a message of the database layer, in its own language through `ShownDbText`. Any thread.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "mcp/tools/database/Kelm.MCP.Db.Connection.h"

namespace Kelm::Mcp::DbWordings {

inline constexpr Loc::TWording NotInThisBuild{"DbError.NotInThisBuild",
                                              R"(Driver "%s" is not available in this build. Available: %s.)"};
inline constexpr Loc::TWording LibraryWithoutFile{
    "DbError.LibraryWithoutFile",
    R"(The client library "%s" was not loaded: the connection belongs to scope "%s", and no file of that scope is open to ask about.)"};
inline constexpr Loc::TWording LibraryNotAllowed{"DbError.LibraryNotAllowed",
                                                 R"(The client library "%s" that %s names was not loaded: %s.)"};
inline constexpr Loc::TWording LibraryRefused{"DbError.LibraryRefused", "the user did not allow it"};
inline constexpr Loc::TWording NobodyToAsk{
    "DbError.NobodyToAsk",
    "nobody could be asked to allow it, since this IDE shows no windows. A library that a project's or group's "
    "connection file names is loaded only when the user agrees; one that the user's own (System) connection names "
    "needs no question"};
inline constexpr Loc::TWording ScopeUnavailable{
    "DbError.ScopeUnavailable", R"(Scope "%s" is not available (no matching project or group is open).)"};
inline constexpr Loc::TWording FileUnreadable{
    "DbError.FileUnreadable", R"(File "%s" could not be read and will not be overwritten. Fix or remove it first.)"};

/// The database file, a file that it has the engine write, and why that file is refused.
inline constexpr Loc::TWording DatabaseWritesFile{"DbError.DatabaseWritesFile",
                                                  "The database %s has the engine write %s: %s"};
/// The database file as the connection names it, the connection, and why the file is refused.
inline constexpr Loc::TWording DatabaseFileRefused{"DbError.DatabaseFileRefused",
                                                   R"(The database file %s of the connection "%s" is refused: %s)"};
/// The connection, a file that connecting has its client library write, and why that file is refused.
inline constexpr Loc::TWording ConnectionWritesFile{
    "DbError.ConnectionWritesFile", R"(The connection "%s" would have its client library write %s: %s)"};

// The tools' refusals and errors, as db_connect, db_sql and db_schema answer them.

inline constexpr Loc::TWording UnknownMode{"DbError.UnknownMode",
                                           R"(Error: unknown mode "%s". Use readonly, readwrite or full.)"};
/// The name asked for, and the known names, or NoConnectionNames.
inline constexpr Loc::TWording NoSuchConnection{"DbError.NoSuchConnection",
                                                R"(Error: no connection named "%s". Known connections: %s)"};
inline constexpr Loc::TWording NoConnectionNames{
    "DbError.NoConnectionNames",
    R"(<none configured - ask the user to add one in the MCP Server window, tab "DB-Connections">)"};
inline constexpr Loc::TWording ConnectionDisabled{
    "DbError.ConnectionDisabled",
    R"(Error: connection "%s" is disabled. Only the user can enable it, in the MCP Server window, tab "DB-Connections" - ask the user to do it. Do not try to enable it yourself.)"};
/// The database asked for, the connection, and the stored names, or NoStoredDatabases.
inline constexpr Loc::TWording DatabaseNotStored{
    "DbError.DatabaseNotStored", R"(Error: database "%s" is not stored on connection "%s". Stored: %s)"};
inline constexpr Loc::TWording NoStoredDatabases{"DbError.NoStoredDatabases", "<none stored on this connection>"};
/// The message of the driver or of the database layer.
inline constexpr Loc::TWording CouldNotConnect{"DbError.CouldNotConnect", "Error: could not connect - %s"};
inline constexpr Loc::TWording NoSession{"DbError.NoSession",
                                         "Error: no active database connection. Call db_connect first."};

inline constexpr Loc::TWording ActionRequired{
    "DbError.ActionRequired",
    R"(Error: "action" is required. Use list_tables, describe, indexes, foreign_keys or ddl.)"};
inline constexpr Loc::TWording UnknownAction{
    "DbError.UnknownAction", R"(Error: unknown action "%s". Use list_tables, describe, indexes, foreign_keys or ddl.)"};
inline constexpr Loc::TWording NoSchema{
    "DbError.NoSchema",
    R"(Error: the session is connected without a database. Pass "schema", or reconnect with db_connect and a database.)"};
inline constexpr Loc::TWording UnusableSchema{"DbError.UnusableSchema", R"(Error: "%s" is not a usable schema name.)"};
inline constexpr Loc::TWording TableRequired{"DbError.TableRequired", R"(Error: "table" is required for action "%s".)"};
inline constexpr Loc::TWording UnusableTable{"DbError.UnusableTable", R"(Error: "%s" is not a usable table name.)"};
/// The table and the schema.
inline constexpr Loc::TWording NoSuchObject{"DbError.NoSuchObject", R"(Error: "%s" does not exist in schema "%s".)"};
inline constexpr Loc::TWording NoDdl{
    "DbError.NoDdl",
    R"(Error: action "ddl" is not available for driver "%s" - there is no dialect here that can produce a CREATE statement for it. Use describe, indexes and foreign_keys to reconstruct the structure.)"};

inline constexpr Loc::TWording SqlRequired{"DbError.SqlRequired", R"(Error: "sql" is required.)"};
/// The hints below that apply, one after the other: each takes the rest of them, or nothing.
inline constexpr Loc::TWording DialectAmbiguity{
    "DbError.DialectAmbiguity",
    R"(Error: "sql" reads differently depending on the SQL dialect, so it cannot be classified safely.%s)"};
inline constexpr Loc::TWording BackslashHint{
    "DbError.BackslashHint",
    R"( A backslash escapes a quote in MySQL, but not in PostgreSQL or with NO_BACKSLASH_ESCAPES: write a quote inside a string as '' instead of \', and avoid a backslash right before the closing quote.%s)"};
inline constexpr Loc::TWording HashHint{
    "DbError.HashHint",
    R"( # starts a comment in MySQL, but is an operator in PostgreSQL (#, #>, #>>, #-): start comments with "-- " (two dashes and a space) and use the function form of such an operator (e.g. jsonb_extract_path).%s)"};
inline constexpr Loc::TWording DashHint{
    "DbError.DashHint",
    R"( -- starts a comment in PostgreSQL even without a space after it, in MySQL only with one (1--1 is 1 - -1 there): write "-- " with a space for a comment and put a space between minus signs (1 - -1).%s)"};
inline constexpr Loc::TWording ParamsNotObject{"DbError.ParamsNotObject", R"(Error: "params" must be a JSON object.)"};
inline constexpr Loc::TWording SeveralStatements{
    "DbError.SeveralStatements",
    R"(Error: "sql" contains more than one statement. Set script=true (requires access mode full) to run a multi-statement script.)"};
inline constexpr Loc::TWording ScriptNeedsFull{
    "DbError.ScriptNeedsFull",
    R"(Error: script=true requires access mode full, but the session is "%s". Reconnect with db_connect using mode=full.)"};
inline constexpr Loc::TWording EmptyScript{"DbError.EmptyScript", "Error: the script contains no statement."};
/// The statement's number, the script's count, and why the statement is refused: one of the two below.
inline constexpr Loc::TWording ScriptStatement{"DbError.ScriptStatement", "Error: statement %s of %s: %s"};
/// After "Error: " or ScriptStatement.
inline constexpr Loc::TWording NotRecognised{
    "DbError.NotRecognised",
    R"(statement not recognised (leading keyword "%s"). It is rejected because the classifier cannot tell what it would do.)"};
/// The statement's category and the session's mode.
inline constexpr Loc::TWording NotAllowed{
    "DbError.NotAllowed",
    R"(statement is classified as "%s", which the current access mode "%s" does not allow. Reconnect with db_connect using a higher mode (readonly < readwrite < full).)"};
/// The file as the statement names it, and why it is refused.
inline constexpr Loc::TWording StatementWritesFile{"DbError.StatementWritesFile",
                                                   "the statement would have the database write %s: %s"};
inline constexpr Loc::TWording StatementLoadsLibrary{
    "DbError.StatementLoadsLibrary",
    "the statement would have the database load a library into this process (load_extension), which could run "
    "anything and write any file. Load extensions into a database outside the IDE."};

/// In the order of `TDbScope`. The stored value and what tools answer is the English name.
inline constexpr Loc::TWording Scopes[] = {
    {"DbScope.System", "System"}, {"DbScope.Group", "Group"}, {"DbScope.Project", "Project"}};

/// The tools' wordings above, the scopes and the database layer's own errors.
std::span<const Loc::TWording> All();

} // namespace Kelm::Mcp::DbWordings

namespace Kelm::Mcp {

/// AText, an error of the database layer or tools, in the windows' language where it follows one of their wordings.
/// A client library's own message stays as it is.
std::string ShownDbText(std::string_view AText);
/// The same beside the English: how the Kelm tab shows the database tools' errors.
Loc::TBilingual DbErrorText(std::string_view AEnglish);

/// The scope's name in the windows' language.
std::string ScopeCaption(TDbScope AScope);

} // namespace Kelm::Mcp
