/*
 * Gathers the notes shown beside the settings of a project or a group. Loading comes first because
 * it fills the settings that the check then reads, and the notes of the load lead the list. A
 * problem found in a cell becomes one more remark and does not end the check.
 */
#include "Kelm.Anvilor.ProjectCheck.h"

#include "buildprofiles/build/Kelm.Anvilor.ProjectBuild.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"

namespace Kelm::Anvilor {

std::vector<Loc::TBilingual> CheckProject(IOTAProject& AProject, const TProjectSettings& ASettings)
{
    std::vector<Loc::TBilingual> remarks;
    if (ASettings.DisableIdeAutoInc() && ASettings.Pattern().IsKeep())
        remarks.push_back(Loc::FormatBoth(
            "Check.AutoIncProjectRun",
            "IDE AutoInc stays on in a project run: it is switched off only where the Anvilor sets the version "
            "number, and with the pattern \"*.*.*.*\" that happens only in a group run whose pattern sets a part."));
    const TBuildProject project(&AProject);
    // One remark for each problem, with nothing merged: a cell with two problems that stands in
    // two profiles gives four remarks.
    for (int index = 0; index < ASettings.ProfileCount(); ++index) {
        const auto& profile = ASettings.ProfileAt(index);
        for (const auto& cell : profile.Cells())
            for (const auto& problem : project.CellProblems(cell.Platform, cell.Config))
                remarks.push_back(Loc::FormatBoth("Check.CellProblem", "Profile \"%s\", cell %s/%s: %s", profile.Name(),
                                                  cell.Platform, cell.Config, problem));
    }
    return remarks;
}

namespace {

std::vector<Loc::TBilingual> Concat(std::vector<Loc::TBilingual> AFirst, const std::vector<Loc::TBilingual>& ASecond)
{
    AFirst.insert(AFirst.end(), ASecond.begin(), ASecond.end());
    return AFirst;
}

} // namespace

std::vector<Loc::TBilingual> LoadWithNotes(const TSettingsStore& AStore, IOTAProject& AProject,
                                           TProjectSettings& ASettings)
{
    // A statement of its own on purpose: as two arguments of one call, load and check would run in
    // unspecified order, and the check could read settings that are not filled yet.
    auto notes = AStore.LoadProject(AProject, ASettings);
    return Concat(std::move(notes), CheckProject(AProject, ASettings));
}

std::vector<Loc::TBilingual> LoadWithNotes(const TSettingsStore& AStore, IOTAProjectGroup& AGroup,
                                           TGroupSettings& ASettings)
{
    auto notes = AStore.LoadGroup(AGroup, ASettings);
    return Concat(std::move(notes), AStore.CheckGroup(AGroup, ASettings));
}

} // namespace Kelm::Anvilor
