// The reason of the last failed SBOM generation per project, platform and configuration, for as long as the IDE runs.
// Letter case does not tell keys apart. Main thread only.
#pragma once

#include <string>

namespace Kelm::Sbom {

class TSBOMGenerationStatus
{
public:
    TSBOMGenerationStatus() = delete;

    static void SetFailure(const std::string& AProjectFile, const std::string& APlatform, const std::string& AConfig,
                           const std::string& AReason);
    static void ClearFailure(const std::string& AProjectFile, const std::string& APlatform, const std::string& AConfig);
    /// Empty when the last generation of that key did not fail.
    static std::string FailureOf(const std::string& AProjectFile, const std::string& APlatform,
                                 const std::string& AConfig);
};

} // namespace Kelm::Sbom
