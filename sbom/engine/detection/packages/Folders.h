// How folders relate. The paths are absolute, normalised and spelled as on disk. Links are left in them, because a
// package is named after the folder that the project knows it by. Any thread.
#pragma once

#include "platform/runtime/Text.h"

#include <optional>

namespace Kelm::Sbom {

bool IsRootFolder(std::string_view AFolder);

/// The folder, its parent, and so on up to the root.
TStringArray FolderAndParents(const std::string& AFolder);

/// The names that lead from ARoot down to AFolder, as written or else through links; none for ARoot itself. Nothing
/// when the folder lies elsewhere or the root is empty.
std::optional<TStringArray> NamesBelow(const std::string& ARoot, const std::string& AFolder);

} // namespace Kelm::Sbom
