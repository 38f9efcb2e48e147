// Generic credentials of this user, kept by the desktop's secret service (libsecret) where other programs find them
// too: `secret-tool lookup target <name>`. Any thread; each call talks to the service over the session bus.
//
// Failures are ECredentialError with a Windows error number: ErrorNoSuchLogonSession when no service answers, and
// ErrorAccessDenied when the keyring is locked, so that a caller never takes either for "no entry".
#pragma once

#include "platform/os/OsError.h"

#include <optional>
#include <string>
#include <string_view>

namespace Kelm {

struct ECredentialError : EOSError
{
    using EOSError::EOSError;
};

bool HasCredential(std::string_view ATarget);
/// Creates or replaces the entry.
void StoreCredential(std::string_view ATarget, std::string_view AUserName, std::string_view ASecret);
/// Nothing when there is no entry.
std::optional<std::string> ReadCredential(std::string_view ATarget);
/// False when there was no entry.
bool DeleteCredential(std::string_view ATarget);

} // namespace Kelm
