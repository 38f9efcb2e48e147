// Finds the file of a linked unit by its name, from one listing of each search path.
#pragma once

#include "platform/runtime/Text.h"

#include <string>
#include <unordered_map>

namespace Kelm::Sbom {

struct TUnitFileRef;

class TUnitFileIndex
{
public:
    /// AProjectSource is the ".dpr" or ".dpk", or empty.
    TUnitFileIndex(const TStringArray& ASearchPaths, const std::string& AProjectSource);

    /// The path that the project source gives for the unit, else the first file on the search paths; empty when
    /// there is none. A useless path in the project source is reported only now, when its unit turns out linked.
    std::string FindUnitFile(const std::string& AUnitName);
    /// How many units were found through the project source.
    int FromSource() const { return FFromSource; }

private:
    template <typename TValue>
    using TByUnit = std::unordered_map<std::string, TValue, TTextHash, TTextEqual>;

    struct TNamedPath
    {
        std::string Path;
        std::string Problem; ///< Why the path cannot be used.
    };

    void CollectSourcePaths(const std::string& AProjectSource);
    void AddSourcePath(const std::string& AProjectSource, const TUnitFileRef& ARef);
    void IndexFolder(const std::string& AFolder);

    TByUnit<TNamedPath> FSourcePaths;
    TByUnit<std::string> FFileIndex;
    /// Sources that the compiler does not look for, taken only for a unit that no search path holds otherwise.
    TByUnit<std::string> FLastResort;
    int FFromSource = 0;
};

} // namespace Kelm::Sbom
