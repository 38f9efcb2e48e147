// Tells from its text alone what a statement would do. Engines disagree on what is a comment or a quoted text, so a
// statement is read as each of them would read it, and the worst reading counts. Linear in the text; any thread.
#pragma once

#include "platform/db/SqlText.h"

namespace Kelm::Mcp {

/// In the order of the access they need; `scUnknown` is never allowed.
enum TSqlCategory { scUnknown, scRead, scWrite, scDdl, scDangerous };

/// The reading that the others are compared with.
inline constexpr TSqlDialectFlags DefaultSqlDialect = sdBackslashEscape | sdHashComment;

std::string_view SqlCategoryName(TSqlCategory ACategory);
bool CategoryAllowed(TSqlCategory ACategory, TSqlCategory ACeiling);

/// The content of executable comments and optimizer hints stays, since MySQL runs it.
std::string BlankCommentsAndLiterals(std::string_view ASql, TSqlDialectFlags AFlags = DefaultSqlDialect);
/// Those of `sdBackslashEscape`, `sdHashComment` and `sdDashComment` that change how the text reads.
TSqlDialectFlags DialectAmbiguity(std::string_view ASql);

TSqlCategory ClassifySql(std::string_view ASql);
/// For SQL Server, which needs no ";" between statements: a verb counts wherever it stands.
TSqlCategory ClassifySqlBatch(std::string_view ASql);
std::string LeadingKeyword(std::string_view ASql);
bool ReturnsRows(std::string_view ASql);
/// A CALL or EXECUTE returns what its procedure or prepared statement selects, which only running it shows.
bool MayReturnRows(std::string_view ASql);
/// One closing ";" is allowed.
bool HasSeveralStatements(std::string_view ASql);

/// The files that the statement has the engine write, as it names them: MySQL's INTO OUTFILE and INTO DUMPFILE,
/// Firebird's shadow, secondary, difference and external files and a new database. Each grammar takes these as a
/// quoted text, read here as the connection's engine reads it.
TStringArray FilesNamedToWrite(std::string_view ASql, TSqlDialectFlags ADialect);

/// Splits at ";", or at what a DELIMITER line names. The statements are trimmed but otherwise as written; a piece
/// that holds only comments is none.
TStringArray SplitSqlScript(std::string_view AScript, TSqlDialectFlags ADialect = DefaultSqlDialect);

} // namespace Kelm::Mcp
