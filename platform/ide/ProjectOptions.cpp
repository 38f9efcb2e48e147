/*
 * Flattens a project's indexed configurations into a list and tells Windows platforms by their
 * name's prefix.
 */
#include "platform/ide/ProjectOptions.h"

namespace Kelm {

std::vector<TRef<IOTABuildConfiguration>> AllConfigurations(const IOTAProjectOptionsConfigurations& AConfigurations)
{
    std::vector<TRef<IOTABuildConfiguration>> configurations;
    // Empty references are skipped, so a position in the result can differ from the
    // configuration's index.
    for (int index = 0; index < AConfigurations.GetConfigurationCount(); ++index)
        if (auto configuration = AConfigurations.GetConfiguration(index))
            configurations.push_back(std::move(configuration));
    return configurations;
}

bool IsWindowsPlatform(std::string_view APlatform)
{
    // Trimmed first, so " Win64" still matches.
    return StartsWithText(Trim(APlatform), "Win");
}

} // namespace Kelm
