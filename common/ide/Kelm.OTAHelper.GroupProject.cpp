/*
 * Resolves a project from the text a caller gives, in two passes: first as a path, then as a file
 * name or stem. Both public overloads trim the text and refuse an empty one, then hand the search
 * to FindListedProject with a base folder and a list of projects. Each failure returns null with a
 * reason in AError; success leaves AError untouched.
 */
#include "common/ide/Kelm.OTAHelper.GroupProject.h"

#include "common/ide/Kelm.OTAHelper.h"
#include "platform/os/Path.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"

#include <vector>

namespace Kelm {

namespace {

/// Among AProjects, whose relative paths start at AFolder.
TRef<IOTAProject> FindListedProject(const std::string& AFolder, const std::vector<TRef<IOTAProject>>& AProjects,
                                    const std::string& AName, const std::string& AProject, std::string& AError)
{
    const auto wanted = ToSlashes(AName);
    for (const auto& project : AProjects) {
        const auto file = project->GetFileName();
        // A path match returns at once, before names are compared. With App.dproj in the base
        // folder and another in Sub, "App.dproj" finds the first, while "App" fits both and is
        // ambiguous.
        if (ExtractRelativePath(AFolder, file) == wanted || ExpandFileName(wanted, AFolder) == ExpandFileName(file))
            return project;
    }
    std::vector<TRef<IOTAProject>> candidates;
    std::vector<std::string> names;
    for (const auto& project : AProjects) {
        const auto file = project->GetFileName();
        // Every stem is collected, fitting or not, since the NotInGroup message lists them all.
        names.push_back(ExtractFileStem(file));
        if (SameText(ExtractFileName(file), AName) || SameText(ExtractFileStem(file), AName))
            candidates.push_back(project);
    }
    if (candidates.size() == 1)
        return candidates.front();
    if (candidates.empty()) {
        AError = Format(GroupProjectErrors::NotInGroup.English, AProject, Join(names, ", "));
        return nullptr;
    }
    std::vector<std::string> paths;
    for (const auto& candidate : candidates)
        paths.push_back(ExtractRelativePath(AFolder, candidate->GetFileName()));
    AError = Format(GroupProjectErrors::Ambiguous.English, AProject, Join(paths, ", "));
    return nullptr;
}

bool IsNamed(const std::string& AName, std::string& AError)
{
    if (AName.empty())
        AError = GroupProjectErrors::Required.English;
    return !AName.empty();
}

} // namespace

TRef<IOTAProject> FindGroupProject(const IOTAProjectGroup* AGroup, const std::string& AProject, std::string& AError)
{
    const auto name = Trim(AProject);
    if (!IsNamed(name, AError))
        return nullptr;
    if (!AGroup) {
        AError = GroupProjectErrors::NoGroup.English;
        return nullptr;
    }
    return FindListedProject(ExtractFileDir(AGroup->GetFileName()), GroupProjects(*AGroup), name, AProject, AError);
}

TRef<IOTAProject> FindGroupProject(const IOTAModuleServices& AModules, const std::string& AProject, std::string& AError)
{
    const auto group = AModules.GetMainProjectGroup();
    const auto projects = OpenProjects(AModules);
    // With neither a group nor a project open, the other overload gets null and reports NoGroup.
    if (group || projects.empty())
        return FindGroupProject(group.Get(), AProject, AError);
    const auto name = Trim(AProject);
    if (!IsNamed(name, AError))
        return nullptr;
    // There is no group file to start from, so relative paths start at the folder of the first
    // open project.
    return FindListedProject(ExtractFileDir(projects.front()->GetFileName()), projects, name, AProject, AError);
}

} // namespace Kelm
