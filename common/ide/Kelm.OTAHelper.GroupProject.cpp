#include "common/ide/Kelm.OTAHelper.GroupProject.h"

#include "common/ide/Kelm.OTAHelper.h"
#include "platform/os/Path.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"

#include <vector>

namespace Kelm {

TRef<IOTAProject> FindGroupProject(const IOTAProjectGroup* AGroup, const std::string& AProject, std::string& AError)
{
    const auto name = Trim(AProject);
    if (name.empty()) {
        AError = "project is required - a project of the open project group (name, file name, path relative to the "
                 "group or full path).";
        return nullptr;
    }
    if (!AGroup) {
        AError = "No project group is open.";
        return nullptr;
    }
    const auto folder = ExtractFileDir(AGroup->GetFileName());
    const auto wanted = ToSlashes(name);
    const auto projects = GroupProjects(*AGroup);
    for (const auto& project : projects) {
        const auto file = project->GetFileName();
        if (ExtractRelativePath(folder, file) == wanted || ExpandFileName(wanted, folder) == ExpandFileName(file))
            return project;
    }
    std::vector<TRef<IOTAProject>> candidates;
    std::vector<std::string> names;
    for (const auto& project : projects) {
        const auto file = project->GetFileName();
        names.push_back(ExtractFileStem(file));
        if (SameText(ExtractFileName(file), name) || SameText(ExtractFileStem(file), name))
            candidates.push_back(project);
    }
    if (candidates.size() == 1)
        return candidates.front();
    if (candidates.empty()) {
        AError = Format("Project \"%s\" is not in the open project group. Projects: %s", AProject, Join(names, ", "));
        return nullptr;
    }
    std::vector<std::string> paths;
    for (const auto& candidate : candidates)
        paths.push_back(ExtractRelativePath(folder, candidate->GetFileName()));
    AError = Format("Project \"%s\" is ambiguous - pass the path: %s", AProject, Join(paths, ", "));
    return nullptr;
}

} // namespace Kelm
