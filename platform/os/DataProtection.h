// Secrets at rest: AES-256-GCM under a random key that only this user can read ("Kelm/protection.key" below the
// application-data folder, made on first use). Any thread.
#pragma once

#include "platform/os/OsError.h"

#include <optional>
#include <string>
#include <string_view>

namespace Kelm {

/// Binary, and different at each call. A description labels the data: it is kept in the clear beside the cipher
/// text, and altering it spoils the data. Throws EOSError when the key cannot be read or made.
std::string ProtectData(std::string_view APlainBytes, std::string_view ADescription = {});
/// Overwrites the bytes in a way that the compiler keeps, before the text is emptied.
void WipeBytes(std::string& ABytes);

/// Nothing when the bytes were altered or were protected by another user or on another machine.
std::optional<std::string> UnprotectData(std::string_view AProtectedBytes);
/// The description that protected bytes carry, which needs no key to read: empty for bytes protected without one,
/// nothing for bytes that are no protected data. Whether the data can be unprotected is not checked.
std::optional<std::string> ProtectedDataDescription(std::string_view AProtectedBytes);

/// The key's file. Whoever replaces it destroys every secret protected so far.
std::string DataProtectionKeyPath();

} // namespace Kelm
