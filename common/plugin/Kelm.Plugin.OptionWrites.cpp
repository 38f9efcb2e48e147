/*
 * Writes project options and records what each held before, so that a group of writes can be
 * undone.
 */
#include "common/plugin/Kelm.Plugin.OptionWrites.h"

namespace Kelm {

TProjectOptionWrites::TProjectOptionWrites(const IOTAProject* AProject)
    : FOptions(AProject ? AProject->GetProjectOptions() : nullptr)
{
    if (const auto configurations = FOptions ? Supports<IOTAProjectOptionsConfigurations>(FOptions) : nullptr)
        FBase = configurations->GetBaseConfiguration();
}

void TProjectOptionWrites::Set(const std::string& AName, const std::string& AValue)
{
    if (!FOptions)
        return;
    FPrevious.emplace_back(AName, FOptions->GetOptionValue(AName));
    FOptions->SetOptionValue(AName, AValue);
}

// Without project options nothing was recorded, so the loop does not run and FOptions is not
// dereferenced.
void TProjectOptionWrites::Undo()
{
    // Newest first: an option set from A to B to C returns to B, then A.
    for (auto previous = FPrevious.rbegin(); previous != FPrevious.rend(); ++previous) {
        const auto& [name, value] = *previous;
        if (value)
            FOptions->SetOptionValue(name, *value);
        else if (FBase)
            FBase->Remove(name);
    }
    FPrevious.clear();
}

} // namespace Kelm
