// What a file on disk was like before a save, to tell afterwards what the IDE really wrote. Any thread.
#pragma once

#include "platform/os/Files.h"

namespace Kelm::Mcp {

/// Whether a file exists now and is not the one that was there before. Two saves can fall into one tick of the file
/// system's clock, so a replaced file counts as written whatever its time.
inline bool WasWritten(const std::optional<TFileFacts>& ABefore, const std::optional<TFileFacts>& ANow)
{
    return ANow && (!ABefore || ANow->Modified != ABefore->Modified || ANow->Identity != ABefore->Identity);
}

enum TSnapshotChange { scNotWritten, scChanged, scSameContent };

struct TFileSnapshot
{
    std::string FileName;
    std::optional<TFileFacts> Facts;
    std::optional<std::string> Content;

    static TFileSnapshot Take(const std::string& AFileName)
    {
        return {AFileName, GetFileFacts(AFileName), TryReadFileBytes(AFileName)};
    }

    TSnapshotChange Compare() const
    {
        if (!WasWritten(Facts, GetFileFacts(FileName)))
            return scNotWritten;
        return Content && TryReadFileBytes(FileName) == Content ? scSameContent : scChanged;
    }
};

} // namespace Kelm::Mcp
