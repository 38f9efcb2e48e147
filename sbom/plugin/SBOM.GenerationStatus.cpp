/*
 * Keeps the failures in one map in memory, from a combined key to the reason. Setting a failure
 * replaces the earlier reason, and clearing one that is not there does nothing. An empty reason
 * would read as no failure, so callers need to give a text.
 */
#include "sbom/plugin/SBOM.GenerationStatus.h"

#include "platform/runtime/Unicode.h"

#include <map>

namespace Kelm::Sbom {

namespace {

std::map<std::string, std::string>& Failures()
{
    static std::map<std::string, std::string> failures;
    return failures;
}

std::string FailureKey(const std::string& AProjectFile, const std::string& APlatform, const std::string& AConfig)
{
    // The three parts are joined and lowered as one: "App.dproj", "Win32" and "Release" give
    // "app.dproj|win32|release".
    return UnicodeLowerCase(AProjectFile + "|" + APlatform + "|" + AConfig);
}

} // namespace

void TSBOMGenerationStatus::SetFailure(const std::string& AProjectFile, const std::string& APlatform,
                                       const std::string& AConfig, const std::string& AReason)
{
    Failures()[FailureKey(AProjectFile, APlatform, AConfig)] = AReason;
}

void TSBOMGenerationStatus::ClearFailure(const std::string& AProjectFile, const std::string& APlatform,
                                         const std::string& AConfig)
{
    Failures().erase(FailureKey(AProjectFile, APlatform, AConfig));
}

std::string TSBOMGenerationStatus::FailureOf(const std::string& AProjectFile, const std::string& APlatform,
                                             const std::string& AConfig)
{
    // Uses `find`, since `[]` would add an empty entry for every key asked about.
    const auto found = Failures().find(FailureKey(AProjectFile, APlatform, AConfig));
    return found == Failures().end() ? std::string() : found->second;
}

} // namespace Kelm::Sbom
