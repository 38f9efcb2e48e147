// Counting the version variables for the steps of a run and working out the version each step writes. Values only.
// Main thread.
#pragma once

#include "Kelm.Anvilor.Model.h"

namespace Kelm::Anvilor {

struct TStepVersion
{
    /// Some part comes from a pattern; otherwise the version is left as it is.
    bool Apply = false;
    TBuildVersion Version;
    bool DisableIdeAutoInc = false;
};

struct TVersionStepInput
{
    TProjectSettings* Project = nullptr; ///< Not owned; steps of one project share it.
    TBuildVersion NodeVersion;           ///< What the project options give the cell now.
};

struct TVersionStepResult
{
    TStepVersion Version;
    /// The project's variables, then the group's, after counting.
    std::vector<TNamedValue> Values;
};

/// Counts the variables of the projects and of the group (which may be null) in the settings themselves. True when
/// nothing was found wrong.
bool ComputeStepVersions(const std::vector<TVersionStepInput>& AInputs, TGroupSettings* AGroup, bool ABuilding,
                         std::vector<TVersionStepResult>& AResults, TFindings& AFindings);

/// The project's texts in order; a group text of the same key replaces the project's in place, the others follow.
std::vector<TVerInfoEntry> MergedVerInfo(const TProjectSettings& AProject, const TGroupSettings* AGroup);

/// A different count, or a different value at the same place.
bool VariablesChanged(const TVersionVariables& ABefore, const TVersionVariables& AAfter);

} // namespace Kelm::Anvilor
