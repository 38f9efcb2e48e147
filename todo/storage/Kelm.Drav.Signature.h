// Telling from names and times alone whether a ".todo" folder has changed. Any thread.
#pragma once

#include <string>
#include <string_view>

namespace Kelm::Drav {

/// True for a to-do, its notes and the status rules; false for the board's settings and for temporary files.
bool AffectsTodoList(std::string_view APath);

/// A text to compare with an earlier one; times count in whole seconds. Empty for a missing folder. Throws when the
/// folder cannot be read.
std::string FolderSignature(std::string_view ATodoDir);

} // namespace Kelm::Drav
