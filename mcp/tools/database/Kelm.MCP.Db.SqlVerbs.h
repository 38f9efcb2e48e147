// The classifier's keyword rules. Each judges one reading of a statement: its text after `BlankSql`, with
// `SqlQuoteMark` in place of the quoted texts. Any thread.
#pragma once

#include "mcp/tools/database/Kelm.MCP.Db.SqlClassifier.h"

namespace Kelm::Mcp {

/// The first word, or for WITH the verb that follows the common table expressions; empty if there is none.
std::string MainVerb(std::string_view ACode);
bool HasIntoOutfile(std::string_view ACode);

TSqlCategory CategoryOfCode(std::string_view ACode);
/// The highest category of the verbs anywhere in a SQL Server batch.
TSqlCategory CategoryOfBatchCode(std::string_view ACode);
bool CodeReturnsRows(std::string_view ACode);

} // namespace Kelm::Mcp
