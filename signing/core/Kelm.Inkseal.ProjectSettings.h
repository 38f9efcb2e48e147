// What is signed, per project: whether after a successful build, the description and address of the signature, and
// the configurations whose builds are signed. Kept as option values of the project, which the IDE stores in the
// project file. Main thread only.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.OptionWrites.h"
#include "platform/ide/Project.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Kelm::Inkseal {

struct TInksealProjectSettings
{
    bool Enabled = false;
    std::string Description;
    std::string Url;
    std::string Configurations = "Release";

    static TInksealProjectSettings Defaults() { return {}; }
    bool AppliesToConfiguration(std::string_view AConfigName) const;
    bool operator==(const TInksealProjectSettings&) const = default;
};

/// The most characters of the description of the signed content, as of any short text that the suite takes.
inline constexpr std::size_t LongestDescription = 4096;

/// Empty, or why the description cannot be shown in the prompt that starts the signed program: it is too long, or it
/// holds a control character.
Loc::TBilingual DescriptionProblem(std::string_view ADescription);
/// Empty, or why the address cannot be offered in that prompt: only an http:// or https:// address is taken. An empty
/// address passes, as it is left out.
Loc::TBilingual UrlProblem(std::string_view AUrl);

/// Whether builds for the platform are signed: only the Windows platforms make programs and libraries that signtool
/// can sign. A build for any other platform is left unsigned, whatever the project's settings say.
bool IsSignedPlatform(std::string_view APlatform);

std::vector<std::string> SplitConfigurationList(std::string_view AList);
std::string JoinConfigurationList(const std::vector<std::string>& ANames);

/// The defaults without a project or its options.
TInksealProjectSettings ReadProjectSettings(IOTAProject* AProject);
/// Marks the project modified. All or nothing: when the project refuses a value (one too long for it, say), the failure
/// is logged and those written before it are taken back. The writes come back for a caller that finds afterwards that
/// the settings did not hold.
TProjectOptionWrites WriteProjectSettings(IOTAProject& AProject, const TInksealProjectSettings& ASettings);

} // namespace Kelm::Inkseal
