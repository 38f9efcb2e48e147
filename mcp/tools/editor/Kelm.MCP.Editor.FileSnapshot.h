// What a file on disk was like before a save, to tell afterwards what the IDE really wrote. Any thread.
#pragma once

#include "mcp/core/ide/Kelm.MCP.Ide.WrittenFiles.h"
#include "platform/os/Files.h"

namespace Kelm::Mcp {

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
