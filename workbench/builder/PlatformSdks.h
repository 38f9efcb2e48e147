// The SDKs and connection profiles of the platforms that are not Windows. This machine builds and runs Linux64
// programs itself, so that platform has both by default. The registry below the IDE's key may name others, or none
// ("Default_<platform>" under "PlatformSDKs" and "RemoteProfiles"). Main thread only.
#pragma once

#include "platform/ide/PlatformSdk.h"
#include "workbench/app/Feature.h"

namespace Kelm::Workbench {

class TWorkbench;

/// What this machine offers without any setting. The SDK's name is stored, shown as it stands in either language and
/// read by agents, so it says nothing in words of one language.
inline constexpr char NativeLinuxSdk[] = "Debian 12 (localhost)";
/// The name that earlier versions stored for it. Their key stays where a store holds it, and a default that names it,
/// which no user chose, moves to the name of now.
inline constexpr char FormerNativeLinuxSdk[] = "Debian 12 (this machine)";
inline constexpr char NativeLinuxProfile[] = "localhost";

class TPlatformSdks : public TFeature, public TInterfacedObject<IOTAPlatformSDKServices, IOTARemoteProfileServices>
{
public:
    explicit TPlatformSdks(TWorkbench& AWorkbench);

    std::string GetDefaultPlatformSDK(const std::string& APlatform) const override;
    std::string GetDefaultProfile(const std::string& APlatform) const override;
};

} // namespace Kelm::Workbench
