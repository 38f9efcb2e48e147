/*
 * Takes a fresh snapshot of the modules' files, compares it with an earlier one and returns the
 * sorted names whose facts show a write.
 */
#include "mcp/core/ide/Kelm.MCP.Ide.WrittenFiles.h"

#include "platform/runtime/Unicode.h"

#include <algorithm>

namespace Kelm::Mcp {

TFileAges SnapshotFileAges(const TModules& AModules)
{
    TFileAges ages;
    for (const auto& module : AModules)
        for (const auto& name : ModuleFileNames(module))
            ages.emplace(name, GetFileFacts(name));
    return ages;
}

TStringArray FilesWrittenSince(TFileAges ABefore, const TModules& AModules)
{
    TStringArray written;
    // A name missing from the earlier snapshot reads as no file, so an existing one counts as
    // written.
    for (const auto& [name, facts] : SnapshotFileAges(AModules))
        if (WasWritten(ABefore[name], facts))
            written.push_back(name);
    std::ranges::sort(written, [](const auto& ALeft, const auto& ARight) { return CompareOrdinal(ALeft, ARight) < 0; });
    return written;
}

} // namespace Kelm::Mcp
