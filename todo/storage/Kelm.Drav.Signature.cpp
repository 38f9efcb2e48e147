/*
 * Condenses a folder listing into one text that can be compared: the number of .json and .md
 * files, then name and time of those that concern the to-do list, as in
 * "2|A0001.json:1700000000|A0001.md:1700000050".
 */
#include "todo/storage/Kelm.Drav.Signature.h"

#include "platform/os/Directory.h"
#include "platform/os/Path.h"
#include "todo/model/Kelm.Drav.Workflow.h"
#include "todo/storage/Kelm.Drav.TodoFolder.h"

#include <fmt/core.h>

namespace Kelm::Drav {

bool AffectsTodoList(std::string_view APath)
{
    return (HasExtension(APath, ".json") || HasExtension(APath, ".md")) &&
           (IsTodoFileName(APath) || SameText(ExtractFileName(APath), WorkflowFileName));
}

std::string FolderSignature(std::string_view ATodoDir)
{
    if (!DirectoryExists(ATodoDir))
        return {};
    const auto entries = ListDirectory(ATodoDir);
    int count = 0;
    std::string stamps;
    for (const auto* extension : {".json", ".md"}) {
        for (const auto& entry : entries) {
            if (!entry.IsFile || !HasExtension(entry.Name, extension))
                continue;
            // Counted before the filter below, so a settings file adds to the number but leaves no
            // stamp.
            ++count;
            if (const auto facts = AffectsTodoList(entry.Name) ? GetFileFacts(entry.Path) : std::nullopt)
                stamps += fmt::format("|{}:{}", entry.Name, std::chrono::system_clock::to_time_t(facts->Modified));
        }
    }
    return std::to_string(count) + stamps;
}

} // namespace Kelm::Drav
