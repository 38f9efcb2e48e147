/*
 * The process id in a folder's name is the only record of who made it, and the cleanup rests on
 * it. Creation and cleanup share the prefix and the user's temporary folder, so a change to either
 * must reach both.
 */
#include "signing/signtool/Kelm.SignTool.Scratch.h"

#include "platform/os/Directory.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Process.h"
#include "platform/runtime/Text.h"

#include <fmt/core.h>

#include <optional>

namespace Kelm::SignTool {
namespace {

constexpr std::string_view Prefix = "signtool-";

/// The process that made a folder named "signtool-<process>-XXXXXX".
std::optional<int> MakerOf(std::string_view AName)
{
    if (!AName.starts_with(Prefix))
        return std::nullopt;
    AName.remove_prefix(Prefix.size());
    // "signtool-4711-Ab12Cd" has become "4711-Ab12Cd" here and gives 4711; without a further dash
    // there is no maker, and the folder stays.
    const auto dash = AName.find('-');
    return dash == std::string_view::npos ? std::nullopt : TryStrToInt(AName.substr(0, dash));
}

} // namespace

TTempFolder NewScratchFolder()
{
    return TTempFolder(fmt::format("{}{}", Prefix, CurrentProcessId()), UserTemporaryFolder());
}

void RemoveLeftScratchFolders()
{
    // A folder that cannot be listed counts as empty.
    for (const auto& entry : TryListDirectory(UserTemporaryFolder()).value_or(std::vector<TDirectoryEntry>{}))
        if (const auto maker = MakerOf(entry.Name);
            entry.IsDirectory && !entry.IsLink && maker && !IsProcessAlive(*maker)) {
            try {
                DeleteTree(entry.Path);
            } catch (const std::exception&) {
            }
        }
}

} // namespace Kelm::SignTool
