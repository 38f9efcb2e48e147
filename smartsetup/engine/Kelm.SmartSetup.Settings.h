// The plug-in's three settings in the per-user file "smartsetup.json". There is no shared instance: each use makes a
// settings object, which reads the file as it is then. Main thread.
#pragma once

#include "platform/runtime/Interface.h"

#include <string>
#include <string_view>

namespace Kelm::SmartSetup {

struct ISmartSetupSettings : virtual IInterface
{
    static constexpr TGuid Iid{"{2E9D5C18-7A34-4B06-9E52-C1F8A07B3D64}"};

    virtual std::string Folder() const = 0;
    /// Stores the value trimmed. Each setter saves at once outside BeginUpdate, even an unchanged value.
    virtual void SetFolder(std::string_view AValue) = 0;
    virtual bool RefreshOnStartup() const = 0;
    virtual void SetRefreshOnStartup(bool AValue) = 0;
    virtual bool SbomAfterBuild() const = 0;
    virtual void SetSbomAfterBuild(bool AValue) = 0;
    virtual void BeginUpdate() = 0;
    /// The outermost one saves what changed since the first BeginUpdate.
    virtual void EndUpdate() = 0;
    /// The file exists but could not be read, so the values are defaults; what it holds must not be overwritten
    /// unasked.
    virtual bool Unreadable() const = 0;
};

TRef<ISmartSetupSettings> NewSmartSetupSettings();
std::string SmartSetupSettingsPath();

} // namespace Kelm::SmartSetup
