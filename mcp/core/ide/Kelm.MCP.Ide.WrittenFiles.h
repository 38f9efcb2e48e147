// What the IDE really wrote of the open modules' files: a save of one module may write others of its files, such as a
// project's .dproj beside its program source. Main thread only, but `WasWritten`, which any thread may call.
#pragma once

#include "mcp/core/ide/Kelm.MCP.Ide.Modules.h"
#include "platform/os/Files.h"

#include <map>
#include <optional>
#include <string>

namespace Kelm::Mcp {

/// Whether a file exists now and is not the one that was there before. Two saves can fall into one tick of the file
/// system's clock, so a replaced file counts as written whatever its time.
inline bool WasWritten(const std::optional<TFileFacts>& ABefore, const std::optional<TFileFacts>& ANow)
{
    return ANow && (!ABefore || ANow->Modified != ABefore->Modified || ANow->Identity != ABefore->Identity);
}

/// The files of the modules, by full path, and what they were like on disk; nothing for one that did not exist.
using TFileAges = std::map<std::string, std::optional<TFileFacts>>;

TFileAges SnapshotFileAges(const TModules& AModules);
/// The files of the modules that were written since the snapshot, in ordinal order.
TStringArray FilesWrittenSince(TFileAges ABefore, const TModules& AModules);

} // namespace Kelm::Mcp
