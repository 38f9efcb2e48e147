// What a link, an image in rendered markdown or an address in a document may lead to. Anybody can have written
// the text. Any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Kelm {

/// Trimmed, and without the line breaks and tabs that a browser would ignore.
std::string CleanLinkTarget(std::string_view ATarget);
/// In lower case; empty for none. A drive letter is no scheme.
std::string LinkTargetScheme(std::string_view ATarget);
/// The schemes are separated by commas, semicolons or blanks. A target without a scheme is never allowed.
bool IsLinkSchemeAllowed(std::string_view ATarget, std::string_view AAllowedSchemes);
/// The full path of a relative target, unless it leaves the base folder, be it by ".." or through a symbolic link.
std::optional<std::string> TryResolveLocalTarget(std::string_view ATarget, std::string_view ABaseFolder);

} // namespace Kelm
