// The sign token of the Kelm Inkseal Server, kept only in this user's credential store as "KelmInkseal:<address>",
// where the server's library, its configuration tool and build scripts find it too. The plug-in writes, tests and
// deletes the entry, but never reads its value. Any thread.
#pragma once

#include "platform/runtime/Exceptions.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Kelm::Inkseal {

struct ETokenStoreError : Exception
{
    ETokenStoreError(const std::string& AMessage, std::string ATarget, uint32_t AErrorCode)
        : Exception(AMessage), Target(std::move(ATarget)), ErrorCode(AErrorCode)
    {}

    std::string Target;
    uint32_t ErrorCode;
};

/// "KelmInkseal:" and the address, trimmed, without trailing slashes; its case is kept.
std::string TokenTargetName(std::string_view AAddress);
/// Throw ETokenStoreError for any failure but "no entry".
bool HasStoredToken(std::string_view AAddress);
void StoreToken(std::string_view AAddress, std::string_view AToken);
bool DeleteToken(std::string_view AAddress);

} // namespace Kelm::Inkseal
