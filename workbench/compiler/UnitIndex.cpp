/*
 * Turns ppudump's JSON for a compiled unit into declarations with source places, and numbers of
 * types into names. The public queries go through IndexedUnit, which answers from the cache or has
 * ReadUnit run the dump. A parameter's type is kept only as a unit name and a number; TypeName
 * resolves it later, by indexing the declaring unit in turn. Cached units are const and shared, so
 * a caller can go on using one after another thread has replaced it.
 */
#include "workbench/compiler/UnitIndex.h"

#include "platform/os/CaseBlind.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/os/Process.h"
#include "workbench/compiler/BuildTools.h"
#include "workbench/compiler/Toolchain.h"

#include <fmt/format.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace Kelm::Workbench {

namespace {

struct TIndexedUnit
{
    // The compiled unit's own time, taken before the dump; together with SourceFolders it decides
    // whether the entry still holds.
    TFileTime Time{};
    TStringArray SourceFolders;
    /// The unit's own file, which the compiler names first; its include files follow.
    std::string Source;
    std::vector<TDeclarationPlace> Declarations;
    /// The names of the types that the unit declares, by their number.
    std::map<int, std::string> TypeNames;
    /// The units whose types it refers to, by the number it gives them.
    TStringArray ReferencedUnits;
};

// Guards the map alone. It is not held while ppudump runs, so a slow read does not block other
// units.
std::mutex CacheLock;
// One entry for each path as the caller wrote it. Reading a unit with other source folders
// replaces its entry.
std::map<std::string, std::shared_ptr<const TIndexedUnit>> Cache;

/// The compiler records the names of a unit's files, not their folders.
std::string FindSource(const std::string& AName, const TStringArray& AFolders)
{
    for (const auto& folder : AFolders)
        if (const auto found = LocateFile(CombinePath(folder, AName)))
            return *found;
    return {};
}

/// The overloads of a routine share the place of its first; each one's own lies where its parameters begin.
void ReadParameters(const TJson& ARoutine, const TStringArray& AReferencedUnits, TDeclarationPlace& APlace)
{
    for (const auto& parameter : ARoutine["Params"].Items()) {
        const auto& type = parameter["VarType"];
        // The number is an index from 0 into the referenced units: with "system" and "sysutils"
        // listed, 1 means "sysutils". Without one, the name stays empty, which stands for the unit
        // itself.
        const auto unit = type.Has("Unit") ? type["Unit"].AsInt() : -1;
        APlace.ParameterTypes.push_back(
            {unit >= 0 && unit < static_cast<int>(AReferencedUnits.size()) ? AReferencedUnits[unit] : "",
             type["Id"].AsInt()});
        // Ends as the position of the last parameter without a default: for (A; B; C = 1) it is
        // set to 1, then 2, and stays 2.
        if (!parameter.Has("Default"))
            APlace.RequiredParameters = APlace.ParameterTypes.size();
    }
    if (const auto& first = ARoutine["Params"][std::size_t{0}]["Pos"];
        first.Has("Line") && first["Line"].AsInt() != APlace.Line) {
        APlace.Line = first["Line"].AsInt();
        APlace.Column = 0;
    }
}

TIndexedUnit ReadUnit(const std::string& ACompiledUnit, const TStringArray& ASourceFolders)
{
    const auto dump = DumpCompiledUnit(ACompiledUnit, "to read the declarations of compiled units");
    TStringArray folders{ExtractFileDir(ACompiledUnit)};
    std::ranges::copy(ASourceFolders, std::back_inserter(folders));
    std::ranges::copy(TToolchain::Installed().SourceFolders(ctLinux64), std::back_inserter(folders));

    // A file that is not found keeps its slot as an empty string, since the symbols refer to files
    // by position.
    TStringArray files;
    for (const auto& file : dump["Files"].Items())
        files.push_back(FindSource(file["Name"].Text(), folders));
    TIndexedUnit unit{.SourceFolders = ASourceFolders, .Source = files.empty() ? "" : files.front()};
    for (const auto& referenced : dump["Units"].Items())
        unit.ReferencedUnits.push_back(referenced.Text());
    for (const auto& symbol : dump["Interface"].Items()) {
        const auto name = symbol["Name"].Text();
        // Done before the filter below, so that a type without a usable source place can still be
        // named.
        if (symbol.Has("Id") && symbol["Type"] != "proc")
            unit.TypeNames.emplace(symbol["Id"].AsInt(), name);
        const auto& place = symbol["Pos"];
        const auto file = place["File"].AsInt();
        // File numbers count from 1, so 2 means files[1], and 0 means no place. Names that begin
        // with $ are left out as well.
        if (name.empty() || name.starts_with('$') || file < 1 || file > static_cast<int>(files.size()))
            continue;
        auto& declared = unit.Declarations.emplace_back(TDeclarationPlace{
            name, files[static_cast<std::size_t>(file - 1)], place["Line"].AsInt(), place["Col"].AsInt()});
        if (symbol["Type"] == "proc")
            ReadParameters(symbol, unit.ReferencedUnits, declared);
    }
    return unit;
}

/// The unit as the cache holds it, read anew when it has changed. Without source folders any entry of the unit will
/// do: the names of its types do not depend on where its sources lie.
std::shared_ptr<const TIndexedUnit> IndexedUnit(const std::string& ACompiledUnit,
                                                const std::optional<TStringArray>& ASourceFolders)
{
    // Read before the dump: if the unit is rewritten meanwhile, the entry carries the older time
    // and the next call reads it again.
    const auto facts = GetFileFacts(ACompiledUnit);
    const auto time = facts ? facts->Modified : TFileTime{};
    {
        const std::scoped_lock lock(CacheLock);
        if (const auto found = Cache.find(ACompiledUnit);
            found != Cache.end() && found->second->Time == time &&
            (!ASourceFolders || found->second->SourceFolders == *ASourceFolders))
            return found->second;
    }
    // Two threads may both get here for one unit. Each returns its own result and the later one
    // stays in the cache.
    auto unit = ReadUnit(ACompiledUnit, ASourceFolders.value_or(TStringArray()));
    unit.Time = time;
    const std::scoped_lock lock(CacheLock);
    return Cache[ACompiledUnit] = std::make_shared<const TIndexedUnit>(std::move(unit));
}

} // namespace

TJson DumpCompiledUnit(const std::string& ACompiledUnit, std::string_view APurpose)
{
    const auto dumper = RequireTool("ppudump", fmt::format("{} (package fp-utils)", APurpose));
    // The error stream is kept apart because a warning mixed into the output would spoil the JSON.
    const auto result = RunAndCapture({.Program = dumper, .Arguments = {"-Fj", ACompiledUnit}, .SeparateErrors = true});
    // Unparsable output, a failed run and an empty array all end in the one throw below, which
    // quotes what ppudump said.
    try {
        if (auto dump = TJson::Parse(result.Output); result.Succeeded() && dump.IsArray() && dump.Count() > 0)
            return dump[0];
    } catch (const EJSONException&) {
    }
    throw EBuildError(fmt::format("ppudump could not read {}: {}", ACompiledUnit, Trim(result.Errors + result.Output)));
}

std::vector<TDeclarationPlace> UnitDeclarations(const std::string& ACompiledUnit, const TStringArray& ASourceFolders)
{
    return IndexedUnit(ACompiledUnit, ASourceFolders)->Declarations;
}

std::string CompiledUnitSource(const std::string& ACompiledUnit, const TStringArray& ASourceFolders)
{
    return IndexedUnit(ACompiledUnit, ASourceFolders)->Source;
}

std::string TypeName(const std::string& ACompiledUnit, const TTypeReference& AType)
{
    auto declaring = ACompiledUnit;
    // The declaring unit is looked for beside the referring one first, then among the compiler's
    // own. Given {"sysutils", 40}, its file is indexed and type 40 looked up there.
    if (!AType.Unit.empty())
        declaring = FindCompiledUnit(AType.Unit, {ExtractFileDir(ACompiledUnit)});
    if (declaring.empty())
        return {};
    const auto unit = IndexedUnit(declaring, std::nullopt);
    const auto found = unit->TypeNames.find(AType.Id);
    return found == unit->TypeNames.end() ? std::string() : found->second;
}

std::string FindCompiledUnit(std::string_view AUnitName, const TStringArray& AUnitFolders)
{
    for (const auto& folder : AUnitFolders)
        if (const auto found = LocateFile(CombinePath(folder, std::string(AUnitName) + ".ppu")))
            return *found;
    // The fallback knows the Linux64 units only, matching the source folders that ReadUnit adds.
    return TToolchain::Installed().FindCompiledUnit(AUnitName, ctLinux64);
}

} // namespace Kelm::Workbench
