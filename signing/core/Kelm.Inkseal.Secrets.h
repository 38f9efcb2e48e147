// The two passwords of the settings at rest: protected for this user (see platform/os/DataProtection.h), as Base64 of
// the protected UTF-16LE text. Any thread.
#pragma once

#include <string>
#include <string_view>

namespace Kelm::Inkseal {

/// Empty for an empty text, or when protection fails. ADescription labels the data; it is not secret.
std::string ProtectString(std::string_view AText, std::string_view ADescription);
/// The same, but a failure throws, so that a caller can say why the secret is lost.
std::string ProtectStringOrThrow(std::string_view AText, std::string_view ADescription);
/// Empty when the text is empty, not Base64, damaged, or protected by another user or machine. Never throws.
std::string UnprotectString(std::string_view AText);

/// Overwrites the bytes before the text goes.
void WipeString(std::string& AText);

} // namespace Kelm::Inkseal
