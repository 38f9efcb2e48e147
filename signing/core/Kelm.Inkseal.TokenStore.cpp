/*
 * Keeps the server's sign token as a Windows credential, one entry for each server address.
 * Testing, storing and deleting go through Guarded, which derives the entry's name and turns a
 * credential error into ETokenStoreError with that name and the system's error code.
 */
#include "signing/core/Kelm.Inkseal.TokenStore.h"

#include "platform/os/Credentials.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"
#include "signing/core/Kelm.Inkseal.InksealServer.h"

namespace Kelm::Inkseal {
namespace {

// The deduced return type lets one template serve actions that return bool and the storing one
// that returns nothing. Other exception types pass through unchanged.
template <typename TAction>
auto Guarded(std::string_view AAddress, TFormatPattern<std::string, std::string> APattern, TAction AAction)
{
    const auto target = TokenTargetName(AAddress);
    try {
        return AAction(target);
    } catch (const ECredentialError& error) {
        throw ETokenStoreError(Format(APattern, target, SysErrorMessage(error.ErrorCode)), target,
                               static_cast<uint32_t>(error.ErrorCode));
    }
}

} // namespace

// Addresses that differ only in trailing slashes share one entry: both a and a/ give
// KelmInkseal:a.
std::string TokenTargetName(std::string_view AAddress)
{
    return "KelmInkseal:" + StripTrailingSlashes(AAddress);
}

bool HasStoredToken(std::string_view AAddress)
{
    return Guarded(AAddress, "The Windows Credential Manager entry %s cannot be read: %s",
                   [](const std::string& ATarget) { return HasCredential(ATarget); });
}

void StoreToken(std::string_view AAddress, std::string_view AToken)
{
    Guarded(AAddress, "The sign token cannot be stored in the Windows Credential Manager as %s: %s",
            [&](const std::string& ATarget) { StoreCredential(ATarget, "token", AToken); });
}

bool DeleteToken(std::string_view AAddress)
{
    return Guarded(AAddress, "The Windows Credential Manager entry %s cannot be deleted: %s",
                   [](const std::string& ATarget) { return DeleteCredential(ATarget); });
}

} // namespace Kelm::Inkseal
