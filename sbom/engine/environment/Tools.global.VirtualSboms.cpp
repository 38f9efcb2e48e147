/*
 * Reads a folder of SBOM files once, in the constructor, and answers lookups from memory
 * afterwards. Each file becomes an entry in one vector, and two maps lead from a base name or a
 * versionless purl to its position there. Later changes in the folder are not seen.
 */
#include "sbom/engine/environment/Tools.global.VirtualSboms.h"

#include "platform/os/Directory.h"
#include "platform/os/Files.h"
#include "platform/os/OsError.h"
#include "platform/os/Path.h"
#include "sbom/engine/document/Tools.global.FileNames.h"
#include "sbom/engine/document/Tools.global.Files.h"
#include "sbom/engine/document/Tools.global.Purls.h"
#include "sbom/engine/log/SbomLog.h"
#include "sbom/engine/log/SbomLogLines.h"

namespace Kelm::Sbom {

namespace {

std::optional<TJson> TryLoad(const std::string& APath)
{
    try {
        auto root = LoadJsonObject(APath);
        if (!root)
            LOG.Log(Format(LogLines::VirtualSBOMNotAJSONObject.English, APath), llWarning);
        return root;
    } catch (const Exception& error) {
        LOG.Log(Format(LogLines::VirtualSBOMCannotRead.English, APath, error.what()), llWarning);
        return std::nullopt;
    }
}

TVirtualSBOMEntry ReadEntry(const std::string& APath)
{
    // A file that failed to load goes on as a null JSON value, so the entry still exists and keeps
    // its path.
    const auto root = TryLoad(APath).value_or(TJson());
    TVirtualSBOMEntry entry{.FilePath = APath, .Core = ReadComponentCore(root)};
    for (const auto& component : root["components"].Items())
        if (const auto& name = component["name"].AsString(); !name.empty())
            entry.ComponentNames.push_back(name);
    return entry;
}

} // namespace

TVirtualSBOMIndex::TVirtualSBOMIndex(std::string_view AFolder)
{
    // A missing folder gives an empty index without a log line, unlike a folder that cannot be
    // listed.
    if (!DirectoryExists(AFolder))
        return;
    try {
        for (const auto& entry : ListDirectory(AFolder))
            if (entry.IsFile && HasExtension(entry.Name, SbomExtension))
                AddFile(entry.Path);
    } catch (const EOSError& error) {
        LOG.Log(Format(LogLines::VirtualSBOMCannotList.English, AFolder, error.what()), llWarning);
    }
}

void TVirtualSBOMIndex::AddFile(const std::string& APath)
{
    // Taken before the append, so it is the index of the new entry. The maps hold positions
    // because references into the vector break when it grows.
    const auto position = FEntries.size();
    const auto& entry = FEntries.emplace_back(ReadEntry(APath));
    // The two maps treat duplicates differently. If entries 0 and 1 share a purl base, the purl
    // keeps leading to 0, while a shared base name leads to 1, the later one.
    FByName.insert_or_assign(SbomBaseName(APath), position);
    if (auto purl = PurlBase(entry.Core.Purl); !purl.empty())
        FByPurlBase.try_emplace(std::move(purl), position);
}

std::optional<std::string> TVirtualSBOMIndex::FindByName(std::string_view AName) const
{
    return Find(FByName, AName);
}

std::optional<std::string> TVirtualSBOMIndex::FindByPurl(std::string_view APurl) const
{
    // The key is cut down just as AddFile cut the stored ones, which is why the version plays no
    // part. A purl without a base finds nothing, since empty keys are not stored.
    return Find(FByPurlBase, PurlBase(APurl));
}

std::optional<std::string> TVirtualSBOMIndex::Find(const TPositions& APositions, std::string_view AKey) const
{
    const auto found = APositions.find(AKey);
    return found == APositions.end() ? std::nullopt : std::optional(FEntries[found->second].FilePath);
}

} // namespace Kelm::Sbom
