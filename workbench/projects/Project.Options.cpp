/*
 * Answers a project's questions about options, building and platforms, mostly by delegating.
 * Active names are read from FOptions, while platform lists are read and changed through a
 * TPlatformList built over Xml() for each call, so no platform list is cached here. Builds go to
 * the IDE's compile services.
 */
#include "workbench/projects/Project.h"

#include "platform/ide/IdeServices.h"
#include "workbench/configurations/PlatformList.h"
#include "workbench/configurations/ProjectOptions.h"

namespace Kelm::Workbench {

TRef<IOTAProjectOptions> TProject::GetProjectOptions() const
{
    return FOptions.get();
}

TRef<IOTAProjectBuilder> TProject::GetProjectBuilder()
{
    // The builder is this same object; the cast compiles only inside the class, because
    // IOTAProjectBuilder is a private base. Callers get null when there are no compile services.
    return IdeService<IOTACompileServices>() ? static_cast<IOTAProjectBuilder*>(this) : nullptr;
}

bool TProject::BuildProject(TOTACompileMode AMode, bool AWait, bool AClearMessages)
{
    const auto services = IdeService<IOTACompileServices>();
    return services && services->CompileProject(*this, AMode, AWait, AClearMessages);
}

std::string TProject::GetCurrentConfiguration() const
{
    return FOptions->GetActiveConfigurationName();
}

std::string TProject::GetCurrentPlatform() const
{
    return FOptions->GetActivePlatformName();
}

void TProject::SetCurrentPlatform(const std::string& APlatform)
{
    TPlatformList(Xml()).Activate(APlatform);
    OnSelectionChanged.Emit();
}

TStringArray TProject::GetSupportedPlatforms() const
{
    return TPlatformList(Xml()).Targetable();
}

bool TProject::Implements(const TGuid& AIid) const noexcept
{
    return AIid == IOTAProjectPlatforms::Iid || TXmlModule::Implements(AIid);
}

TStringArray TProject::GetEnabledPlatforms() const
{
    return TPlatformList(Xml()).Enabled();
}

bool TProject::GetSupported(const std::string& APlatform) const
{
    // Searches Listed, whereas GetSupportedPlatforms returns Targetable.
    return IndexOfText(TPlatformList(Xml()).Listed(), APlatform).has_value();
}

bool TProject::GetEnabled(const std::string& APlatform) const
{
    return IndexOfText(GetEnabledPlatforms(), APlatform).has_value();
}

void TProject::AddPlatform(const std::string& APlatform)
{
    // A platform already listed keeps its enabled state; a new one starts disabled.
    if (!GetSupported(APlatform))
        SetEnabled(APlatform, false);
}

void TProject::SetEnabled(const std::string& APlatform, bool AEnabled)
{
    TPlatformList(Xml()).SetEnabled(APlatform, AEnabled);
    // Also drops the cached units and raises FilesVersion, through ForgetFiles.
    MarkModified();
}

} // namespace Kelm::Workbench
