// The connections that the user has defined, merged from the files of the three scopes: "db.json" among the user's
// settings, and "<name>.db.json" beside the project group and beside the active project.
//
// Any thread unless noted. What is handed out is a copy. A change that cannot be written throws and changes nothing.
#pragma once

#include "mcp/tools/database/Kelm.MCP.Db.Connection.h"

namespace Kelm::Mcp {

struct EDbStoreError : Exception
{
    using Exception::Exception;
};

class TDbStore
{
public:
    /// Asks the IDE where the files are now, and reads them. Main thread only.
    static void Reload();

    /// Empty while there is no such project or group on disk.
    static std::string ScopeFilePath(TDbScope AScope);
    static bool ScopeAvailable(TDbScope AScope);
    /// Such a scope is empty, and its file is never overwritten.
    static bool ScopeUnreadable(TDbScope AScope);

    /// Sorted by scope, then by name.
    static TDbConnectionList Snapshot();
    static std::optional<TDbConnection> FindById(std::string_view AId);
    /// That of the narrowest scope, enabled or not.
    static std::optional<TDbConnection> FindByName(std::string_view AName);
    static bool NameExists(std::string_view AName, TDbScope AScope, std::string_view AExceptId);

    /// Adds the connection, or replaces the one of its id.
    static void Save(const TDbConnection& AConn, TDbScope AScope);
    static void Delete(std::string_view AId);
    static void SetEnabled(std::string_view AId, bool AEnabled);

    /// The one listener. It is called after each change and reload, on that thread and outside the store's lock.
    static void SetOnChange(std::function<void()> AOnChange);
};

} // namespace Kelm::Mcp
