#include "workbench/compiler/UnitIndex.h"

#include "platform/os/CaseBlind.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/os/Process.h"
#include "workbench/compiler/BuildTools.h"
#include "workbench/compiler/Toolchain.h"

#include <fmt/format.h>

#include <map>
#include <mutex>

namespace Kelm::Workbench {

namespace {

struct TIndexedUnit
{
    TFileTime Time{};
    TStringArray SourceFolders;
    /// The unit's own file, which the compiler names first; its include files follow.
    std::string Source;
    std::vector<TDeclarationPlace> Declarations;
};

std::mutex CacheLock;
std::map<std::string, TIndexedUnit> Cache;

/// The compiler records the names of a unit's files, not their folders.
std::string FindSource(const std::string& AName, const TStringArray& AFolders)
{
    for (const auto& folder : AFolders)
        if (const auto found = LocateFile(CombinePath(folder, AName)))
            return *found;
    return {};
}

TIndexedUnit ReadUnit(const std::string& ACompiledUnit, const TStringArray& ASourceFolders)
{
    const auto dump = DumpCompiledUnit(ACompiledUnit, "to read the declarations of compiled units");
    TStringArray folders{ExtractFileDir(ACompiledUnit)};
    std::ranges::copy(ASourceFolders, std::back_inserter(folders));
    std::ranges::copy(TToolchain::Installed().SourceFolders(ctLinux64), std::back_inserter(folders));

    TStringArray files;
    for (const auto& file : dump["Files"].Items())
        files.push_back(FindSource(file["Name"].Text(), folders));
    TIndexedUnit unit{.SourceFolders = ASourceFolders, .Source = files.empty() ? "" : files.front()};
    for (const auto& symbol : dump["Interface"].Items()) {
        const auto name = symbol["Name"].Text();
        const auto& place = symbol["Pos"];
        const auto file = place["File"].AsInt();
        if (name.empty() || name.starts_with('$') || file < 1 || file > static_cast<int>(files.size()))
            continue;
        unit.Declarations.push_back(
            {name, files[static_cast<std::size_t>(file - 1)], place["Line"].AsInt(), place["Col"].AsInt()});
    }
    return unit;
}

TIndexedUnit IndexedUnit(const std::string& ACompiledUnit, const TStringArray& ASourceFolders)
{
    const auto facts = GetFileFacts(ACompiledUnit);
    const auto time = facts ? facts->Modified : TFileTime{};
    {
        const std::scoped_lock lock(CacheLock);
        if (const auto found = Cache.find(ACompiledUnit);
            found != Cache.end() && found->second.Time == time && found->second.SourceFolders == ASourceFolders)
            return found->second;
    }
    auto unit = ReadUnit(ACompiledUnit, ASourceFolders);
    unit.Time = time;
    const std::scoped_lock lock(CacheLock);
    return Cache[ACompiledUnit] = std::move(unit);
}

} // namespace

TJson DumpCompiledUnit(const std::string& ACompiledUnit, std::string_view APurpose)
{
    const auto dumper = RequireTool("ppudump", fmt::format("{} (package fp-utils)", APurpose));
    const auto result = RunAndCapture({.Program = dumper, .Arguments = {"-Fj", ACompiledUnit}, .SeparateErrors = true});
    try {
        if (auto dump = TJson::Parse(result.Output); result.Succeeded() && dump.IsArray() && dump.Count() > 0)
            return dump[0];
    } catch (const EJSONException&) {
    }
    throw EBuildError(fmt::format("ppudump could not read {}: {}", ACompiledUnit, Trim(result.Errors + result.Output)));
}

std::vector<TDeclarationPlace> UnitDeclarations(const std::string& ACompiledUnit, const TStringArray& ASourceFolders)
{
    return IndexedUnit(ACompiledUnit, ASourceFolders).Declarations;
}

std::string CompiledUnitSource(const std::string& ACompiledUnit, const TStringArray& ASourceFolders)
{
    return IndexedUnit(ACompiledUnit, ASourceFolders).Source;
}

std::string FindCompiledUnit(std::string_view AUnitName, const TStringArray& AUnitFolders)
{
    for (const auto& folder : AUnitFolders)
        if (const auto found = LocateFile(CombinePath(folder, std::string(AUnitName) + ".ppu")))
            return *found;
    return TToolchain::Installed().FindCompiledUnit(AUnitName, ctLinux64);
}

} // namespace Kelm::Workbench
