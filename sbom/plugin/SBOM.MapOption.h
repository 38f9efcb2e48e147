// Makes a Delphi build write the MAP file that the SBOM engine reads: reads and, when need be, switches on the
// compiler option for one configuration and platform or for all that get an SBOM, and checks what the saved project
// file gives the build. Main thread only; what the IDE throws passes to the caller.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/ide/Project.h"
#include "platform/ide/ProjectOptions.h"
#include "sbom/engine/project/Tool.ProjectSettings.h"

#include <optional>
#include <vector>

namespace Kelm::Sbom {

std::string MapPropertyFor(std::string_view APlatform);
bool IsMapValueOn(std::string_view APlatform, std::string_view AValue);
/// What the user has to set by hand.
Loc::TBilingual MapHint(std::string_view APlatform);

struct TMapOptionResult
{
    std::string Config;
    std::string Platform;
    std::string PropertyName;
    std::string Before; ///< Empty when not set.
    std::string After;
    std::string WrittenTo; ///< The key of the configuration that got the value, when that made it effective.

    bool Effective() const { return IsMapValueOn(Platform, After); }
    Loc::TBilingual AsText() const;
};

class TDelphiMapOption
{
public:
    explicit TDelphiMapOption(TRef<IOTAProject> AProject);

    /// The configurations listed in the settings, else all but the base one.
    TStringArray SbomConfigurations(const TSBOMGenerationSettings& ASettings) const;
    /// The project's platforms that the engine supports, in the project's order.
    TStringArray Platforms() const;
    TMapOptionResult Ensure(const std::string& AConfigName, const std::string& APlatform);
    /// One result per configuration and platform that gets an SBOM; none for a project that is not Delphi.
    std::vector<TMapOptionResult> EnsureForSettings(const TSBOMGenerationSettings& ASettings);
    /// Needs the project saved first: one text for each result that the saved file does not switch on.
    std::vector<Loc::TBilingual> SavedProblems(const std::vector<TMapOptionResult>& AResults) const;
    /// Gives every node that Ensure wrote to its own value back, or lets it inherit again. Returns one text for each
    /// node whose own value could not be given back: a platform node drops a value that equals the one it inherits.
    TStringArray Undo();

private:
    using TChain = std::vector<TRef<IOTABuildConfiguration>>;
    struct TWrite
    {
        TRef<IOTABuildConfiguration> Node;
        std::string Property;
        std::optional<std::string> Before;
    };

    TRef<IOTABuildConfiguration> FindConfiguration(const std::string& AName) const;
    TChain ChainFor(const TRef<IOTABuildConfiguration>& AConfig, const std::string& APlatform) const;
    bool WriteAndCheck(const TRef<IOTABuildConfiguration>& ATarget, const TChain& AChain, const std::string& AValue,
                       TMapOptionResult& AResult);

    TRef<IOTAProject> FProject;
    TRef<IOTAProjectOptionsConfigurations> FConfigs;
    std::vector<TWrite> FWrites;
};

} // namespace Kelm::Sbom
