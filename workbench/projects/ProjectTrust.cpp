/*
 * Answers at once for a pair of connection file and library that was allowed before, and puts
 * others to the prompter.
 */
#include "workbench/projects/ProjectTrust.h"

#include "workbench/modules/Prompter.h"

namespace Kelm::Workbench {

TTrustAnswer TProjectTrust::TrustClientLibrary(const std::string& AConnectionFile, const std::string& ALibrary)
{
    const auto library = std::pair(AConnectionFile, ALibrary);
    if (FTrustedLibraries.contains(library))
        return taAllowed;
    const TTrustAnswer answer = FPrompter.AskToLoadLibrary(AConnectionFile, ALibrary);
    // Other answers aren't kept, so the next call asks again.
    if (answer == taAllowed)
        FTrustedLibraries.insert(library);
    return answer;
}

} // namespace Kelm::Workbench
