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
    "DbError.LibraryWithoutFile", R"(The client library "%s" was not loaded: the connection belongs to scope "%s", )"
                                  R"(and no file of that scope is open to ask about.)"};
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

/// The scope's name in the windows' language.
std::string ScopeCaption(TDbScope AScope);

} // namespace Kelm::Mcp
