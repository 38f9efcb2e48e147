// An index over a folder of virtual SBOMs: hand-kept descriptions of components that detection cannot describe by
// itself. It is a snapshot for one run. Problems with the folder or a file are logged and never raised.
#pragma once

#include "platform/runtime/Text.h"
#include "sbom/engine/document/Tools.global.Records.h"

#include <unordered_map>

namespace Kelm::Sbom {

// A file that cannot be read has an entry too, with only its path.
struct TVirtualSBOMEntry
{
    std::string FilePath;
    TSBOMComponentCore Core;
    TStringArray ComponentNames; // of the top-level components
};

class TVirtualSBOMIndex
{
public:
    explicit TVirtualSBOMIndex(std::string_view AFolder);

    const std::vector<TVirtualSBOMEntry>& Entries() const { return FEntries; }
    // The path of the file with that base name, ignoring case.
    std::optional<std::string> FindByName(std::string_view AName) const;
    // The path of the first file that describes that purl in any version, ignoring case.
    std::optional<std::string> FindByPurl(std::string_view APurl) const;

private:
    using TPositions = std::unordered_map<std::string, std::size_t, TTextHash, TTextEqual>;

    void AddFile(const std::string& APath);
    std::optional<std::string> Find(const TPositions& APositions, std::string_view AKey) const;

    std::vector<TVirtualSBOMEntry> FEntries;
    TPositions FByName;
    TPositions FByPurlBase;
};

} // namespace Kelm::Sbom
