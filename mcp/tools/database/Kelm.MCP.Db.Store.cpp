/*
 * Keeps the database connections in memory, loaded from one JSON file for each scope, and writes
 * changes back to those files. One global state behind a mutex holds the list, the file paths and
 * the text last seen in each file. `Reload` has to come first, since it resolves the paths;
 * lookups then return copies from the list. Every edit takes one route: files changed on disk are
 * loaded again, a copy of the list is edited, the scopes concerned are written, the copy replaces
 * the list, and the listener is called once the mutex is free.
 */
#include "mcp/tools/database/Kelm.MCP.Db.Store.h"

#include "common/ide/Kelm.OTAHelper.ErrorText.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.Services.h"
#include "mcp/core/server/Kelm.MCP.Config.h"
#include "mcp/tools/database/Kelm.MCP.Db.Wordings.h"
#include "platform/ide/Project.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Path.h"

#include <set>

namespace Kelm::Mcp {

namespace {

using TScopePaths = std::array<std::string, std::size(AllDbScopes)>;

// `Lock` guards all the other members. The helpers that load, compare and write scopes do not take
// it themselves; their caller must hold it.
struct TStoreState
{
    std::mutex Lock;
    TDbConnectionList Connections;
    // Indexed by scope; an empty path means that the scope is unavailable.
    TScopePaths Paths;
    // Scopes whose file exists but could not be read as a JSON object. Writing to them is refused,
    // which keeps the file's content.
    std::set<TDbScope> Unreadable;
    /// Each scope file's text as last read or written here; none when there was no file.
    std::array<std::optional<std::string>, std::size(AllDbScopes)> Seen;
    std::function<void()> OnChange;
};

TStoreState Store;

// Blanks at either end do not count, so " Main " and "Main" are one name.
bool SameName(std::string_view ALeft, std::string_view ARight)
{
    return SameText(TrimView(ALeft), TrimView(ARight));
}

// The predicate holds only a view of the id, so the id's text must outlive it.
auto HasId(std::string_view AId)
{
    return [AId](const TDbConnection& AConn) { return SameText(AConn.Id, AId); };
}

// Returns a copy, as a reference would be open to changes once the lock is gone. It takes the lock
// itself, so it must not be called from within an edit passed to `Change`: the mutex is not
// recursive.
std::optional<TDbConnection> FindFirst(auto AMatches)
{
    const std::lock_guard lock(Store.Lock);
    const auto found = std::ranges::find_if(Store.Connections, AMatches);
    return found == Store.Connections.end() ? std::nullopt : std::optional(*found);
}

// C:\Work\App.dproj gives C:\Work\App.db.json. The path is empty without a module, for a name that
// is not absolute, or when the folder does not exist.
std::string ScopeFileBeside(const TRef<IOTAModule>& AModule)
{
    const std::string file = AModule ? AModule->GetFileName() : "";
    return IsAbsolutePath(file) && DirectoryExists(ExtractFileDir(file)) ? ChangeFileExt(file, ".db.json") : "";
}

TScopePaths ResolveScopePaths()
{
    TScopePaths paths;
    // Set ahead of the `try`, so the system scope keeps its path even if the IDE's services fail.
    paths[dsSystem] = CombinePath(ConfigDir(), "db.json");
    try {
        if (const auto modules = GetHostService<IOTAModuleServices>()) {
            const auto group = modules->GetMainProjectGroup();
            paths[dsGroup] = ScopeFileBeside(group);
            paths[dsProject] = ScopeFileBeside(group ? group->GetActiveProject() : modules->GetActiveProject());
        }
    } catch (const std::exception& error) {
        PluginLogError(
            Loc::FormatBoth("DbLog.NoScopePaths", "DbStore: cannot resolve scope paths - %s", Loc::ErrorText(error)));
    }
    // A group and a project of one name share a file; as two scopes, each would overwrite the other's entries.
    if (SameFile(paths[dsGroup], paths[dsProject]))
        paths[dsGroup].clear();
    return paths;
}

// A missing file gives no value, which differs from an empty file. Read errors pass to the caller
// as EOSError.
std::optional<std::string> ScopeFileText(TDbScope AScope)
{
    const std::string& path = Store.Paths[AScope];
    return FileExists(path) ? std::optional(ReadAllText(path)) : std::nullopt;
}

std::optional<TJson> ReadScopeFile(TDbScope AScope)
{
    const std::string& path = Store.Paths[AScope];
    try {
        // Stored before parsing, so a malformed file counts as seen and is not loaded again at
        // every edit, only when its text changes.
        Store.Seen[AScope] = ScopeFileText(AScope);
        if (auto document = TJson::TryParse(Store.Seen[AScope].value_or("")); document && document->IsObject())
            return document;
        PluginLogError(Loc::FormatBoth("DbLog.NotAnObject", "DbStore: not a JSON object, scope ignored - %s", path));
    } catch (const EOSError& error) {
        PluginLogError(
            Loc::FormatBoth("DbLog.NotReadable", "DbStore: cannot read %s - %s", path, Loc::ErrorText(error)));
    }
    return std::nullopt;
}

void LoadScope(TDbScope AScope)
{
    // Cleared first, so that a file that has gone, or cannot be read, does not keep its former
    // text. A missing file is no error: the scope is empty and its first write creates the file.
    Store.Seen[AScope].reset();
    if (!FileExists(Store.Paths[AScope]))
        return;
    const auto document = ReadScopeFile(AScope);
    if (!document) {
        // Without this mark the next write would replace the file with only the entries known
        // here.
        Store.Unreadable.insert(AScope);
        return;
    }
    for (const auto& item : (*document)["connections"].Items())
        if (item.IsObject())
            Store.Connections.emplace_back(TDbConnection{.Scope = AScope}).LoadFromJson(item);
}

void RequireWritable(TDbScope AScope)
{
    if (Store.Paths[AScope].empty())
        throw EDbStoreError(Format(DbWordings::ScopeUnavailable.English, TDbConnection::ScopeName(AScope)));
    if (Store.Unreadable.contains(AScope))
        throw EDbStoreError(Format(DbWordings::FileUnreadable.English, Store.Paths[AScope]));
}

// Rewrites the scope's whole file from the list, not just the entry that changed.
// `RequireWritable` must have passed for the scope.
void WriteScope(TDbScope AScope, const TDbConnectionList& AConnections)
{
    auto entries = TJson::Array();
    for (const auto& connection : AConnections)
        if (connection.Scope == AScope)
            entries.Append(connection.ToJson());
    ForceDirectories(ExtractFileDir(Store.Paths[AScope]));
    const std::string text = TJson::Object({{"version", 1}, {"connections", entries}}).Format() + CrLf;
    ReplaceFileBytes(Store.Paths[AScope], text);
    // Set only after the write has succeeded; otherwise the next edit would take our own text for
    // a foreign change.
    Store.Seen[AScope] = text;
}

// `LoadScope` appends, so the list has to be emptied first. The flags for shadowing are not set
// here; `FinishChange` does that.
void LoadScopes()
{
    Store.Connections.clear();
    Store.Unreadable.clear();
    std::ranges::for_each(AllDbScopes, LoadScope);
}

bool ChangedOnDisk(TDbScope AScope)
{
    try {
        // Compares the whole text. A file that has appeared or vanished since then differs too, as
        // one side has no value.
        return ScopeFileText(AScope) != Store.Seen[AScope];
    } catch (const EOSError&) {
        // Counted as changed, so that the reload marks the scope as unreadable if the file still
        // cannot be read, and the write is refused.
        return true;
    }
}

/// Another workbench may share a scope file; its entries must survive the next write of ours.
bool ReloadChangedScopes()
{
    // One changed file is enough to reload every scope, since the list is rebuilt as a whole.
    if (std::ranges::none_of(AllDbScopes, ChangedOnDisk))
        return false;
    LoadScopes();
    return true;
}

// Among namesakes in different scopes, the one with the highest scope value stays visible and the
// others are shadowed. Namesakes within one scope do not shadow each other.
void ComputeShadowing()
{
    for (auto& connection : Store.Connections)
        connection.Shadowed = std::ranges::any_of(Store.Connections, [&](const TDbConnection& AOther) {
            return AOther.Scope > connection.Scope && SameName(AOther.Name, connection.Name);
        });
}

// Takes over the caller's lock in order to release it before the listener runs. The listener can
// thus call the store again without a deadlock, and the copy keeps it alive if another thread
// replaces it meanwhile.
void FinishChange(std::unique_lock<std::mutex> ALock)
{
    ComputeShadowing();
    const auto listener = Store.OnChange;
    ALock.unlock();
    if (listener)
        listener();
}

using TScopeList = std::vector<TDbScope>;

/// AEdit changes a copy of the list and names the scopes to write; the copy takes over once they are on disk.
void Change(const std::function<TScopeList(TDbConnectionList&)>& AEdit)
{
    std::unique_lock lock(Store.Lock);
    // Comes before the copy is made, so that the edit builds on entries that another process has
    // added.
    const bool reloaded = ReloadChangedScopes();
    auto changed = Store.Connections;
    const TScopeList scopes = AEdit(changed);
    // The edit changed nothing, but a reload may have replaced the list, and then the listener
    // still has to know.
    if (scopes.empty()) {
        if (reloaded)
            FinishChange(std::move(lock));
        return;
    }
    // All scopes are checked before the first is written, so that a move does not write one file
    // and then find the other refused.
    std::ranges::for_each(scopes, RequireWritable);
    for (const TDbScope scope : scopes)
        WriteScope(scope, changed);
    Store.Connections = std::move(changed);
    FinishChange(std::move(lock));
}

} // namespace

void TDbStore::Reload()
{
    // Resolved before the lock is taken, so the mutex is not held during calls into the IDE.
    auto paths = ResolveScopePaths();
    std::unique_lock lock(Store.Lock);
    Store.Paths = std::move(paths);
    LoadScopes();
    FinishChange(std::move(lock));
}

std::string TDbStore::ScopeFilePath(TDbScope AScope)
{
    const std::lock_guard lock(Store.Lock);
    return Store.Paths[AScope];
}

bool TDbStore::ScopeAvailable(TDbScope AScope)
{
    // The system scope counts as available even before `Reload` has filled in its path.
    return AScope == dsSystem || !ScopeFilePath(AScope).empty();
}

bool TDbStore::ScopeUnreadable(TDbScope AScope)
{
    const std::lock_guard lock(Store.Lock);
    return Store.Unreadable.contains(AScope);
}

TDbConnectionList TDbStore::Snapshot()
{
    const std::lock_guard lock(Store.Lock);
    auto list = Store.Connections;
    // Sorts the copy only; the store keeps its load order, which decides the first match in
    // lookups and the order in the files. Equal names in a scope stay in that order.
    std::ranges::stable_sort(list, [](const TDbConnection& ALeft, const TDbConnection& ARight) {
        return ALeft.Scope != ARight.Scope ? ALeft.Scope < ARight.Scope : CompareText(ALeft.Name, ARight.Name) < 0;
    });
    return list;
}

std::optional<TDbConnection> TDbStore::FindById(std::string_view AId)
{
    // Finds shadowed entries too, unlike the search by name. If an id occurs twice, the first in
    // the list is returned.
    return FindFirst(HasId(AId));
}

std::optional<TDbConnection> TDbStore::FindByName(std::string_view AName)
{
    // A blank name would otherwise match an entry that has no name.
    if (TrimView(AName).empty())
        return std::nullopt;
    return FindFirst([&](const TDbConnection& AConn) { return !AConn.Shadowed && SameName(AConn.Name, AName); });
}

// AExceptId lets an entry that is being edited keep its own name. Other scopes are ignored, since
// a namesake there is a matter of shadowing.
bool TDbStore::NameExists(std::string_view AName, TDbScope AScope, std::string_view AExceptId)
{
    const auto isNamesake = [&](const TDbConnection& AConn) {
        return AConn.Scope == AScope && SameName(AConn.Name, AName) && !SameText(AConn.Id, AExceptId);
    };
    return FindFirst(isNamesake).has_value();
}

void TDbStore::Save(const TDbConnection& AConn, TDbScope AScope)
{
    Change([&](TDbConnectionList& AList) {
        // A copied file repeats its ids, and then the entry of this scope is the one that is meant.
        auto target = std::ranges::find_if(
            AList, [&](const TDbConnection& AOther) { return AOther.Scope == AScope && HasId(AConn.Id)(AOther); });
        // The id was not found in this scope. Found in another, it means a move; found nowhere, a
        // new entry is appended.
        if (target == AList.end())
            target = std::ranges::find_if(AList, HasId(AConn.Id));
        if (target == AList.end())
            target = AList.insert(target, TDbConnection{.Scope = AScope});
        // The exchange hands back the entry as it was, whose scope tells which file it leaves. A
        // new entry was inserted with AScope, so only one file is written for it.
        const TDbScope oldScope = std::exchange(*target, AConn).Scope;
        target->Scope = AScope;
        // The new file comes first: a failure in between leaves the entry twice rather than nowhere.
        return oldScope == AScope ? TScopeList{AScope} : TScopeList{AScope, oldScope};
    });
}

void TDbStore::Delete(std::string_view AId)
{
    // Removes every entry with this id, whichever scope it is in. The scopes are collected before
    // the erasure, while the entries can still name them; an unknown id leaves the set empty and
    // nothing is written.
    Change([&](TDbConnectionList& AList) {
        std::set<TDbScope> scopes;
        for (const auto& connection : AList)
            if (HasId(AId)(connection))
                scopes.insert(connection.Scope);
        std::erase_if(AList, HasId(AId));
        return TScopeList(scopes.begin(), scopes.end());
    });
}

void TDbStore::SetEnabled(std::string_view AId, bool AEnabled)
{
    Change([&](TDbConnectionList& AList) {
        const auto target = std::ranges::find_if(AList, HasId(AId));
        // The exchange yields the old value, so setting the state that is already there writes no
        // file.
        if (target == AList.end() || std::exchange(target->Enabled, AEnabled) == AEnabled)
            return TScopeList();
        return TScopeList{target->Scope};
    });
}

// Replaces the former listener. It runs on the thread that made the change, and not at
// registration.
void TDbStore::SetOnChange(std::function<void()> AOnChange)
{
    const std::lock_guard lock(Store.Lock);
    Store.OnChange = std::move(AOnChange);
}

} // namespace Kelm::Mcp
