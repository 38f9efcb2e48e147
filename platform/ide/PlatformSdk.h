// What a build for a platform that is not Windows needs besides the compiler: an SDK with the platform's libraries,
// and a connection profile of the machine that runs and debugs the program. Main thread only.
#pragma once

#include "platform/runtime/Interface.h"

#include <string>

namespace Kelm {

struct IOTAPlatformSDKServices : virtual IInterface
{
    static constexpr TGuid Iid{"{6C659F7B-FD36-478C-85C5-F2942C224FD9}"};

    /// The name of the SDK that builds for the platform use; empty when none is set up. Names ignore case.
    virtual std::string GetDefaultPlatformSDK(const std::string& APlatform) const = 0;
};

struct IOTARemoteProfileServices : virtual IInterface
{
    static constexpr TGuid Iid{"{AF6D9681-143F-48FD-AC78-418DFCF6BAC8}"};

    /// The name of the connection profile that the platform's programs run through; empty when none is set up.
    virtual std::string GetDefaultProfile(const std::string& APlatform) const = 0;
};

} // namespace Kelm
