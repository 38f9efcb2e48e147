/*
 * Answers which SDK and which connection profile a platform uses by default; both queries share
 * one registry lookup that falls back to this machine's own names for Linux64.
 */
#include "workbench/builder/PlatformSdks.h"

#include "platform/os/Registry.h"
#include "platform/runtime/Text.h"
#include "workbench/app/Workbench.h"
#include "workbench/configurations/IdeSettings.h"
#include "workbench/configurations/PlatformList.h"

namespace Kelm::Workbench {

namespace {

std::string DefaultFor(std::string_view AKey, const std::string& APlatform, std::string_view ANative)
{
    const auto key = std::string(BaseRegistryKey) + "\\" + std::string(AKey);
    // Tests whether a value is stored, not whether it has text: a stored empty name comes back
    // empty, so even Linux64 then has no default.
    if (auto name = ReadRegistryString(TRegistryRoot::rrCurrentUser, key, "Default_" + Trim(APlatform)))
        return Trim(*name);
    return SameText(Trim(APlatform), Linux64Platform) ? std::string(ANative) : std::string();
}

} // namespace

TPlatformSdks::TPlatformSdks(TWorkbench& AWorkbench)
{
    AWorkbench.Services().Add(this);
}

std::string TPlatformSdks::GetDefaultPlatformSDK(const std::string& APlatform) const
{
    return DefaultFor("PlatformSDKs", APlatform, NativeLinuxSdk);
}

std::string TPlatformSdks::GetDefaultProfile(const std::string& APlatform) const
{
    return DefaultFor("RemoteProfiles", APlatform, NativeLinuxProfile);
}

} // namespace Kelm::Workbench
