#include "common/ide/Kelm.OTAHelper.GroupProject.h"

#include "platform/os/Path.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"

#include <filesystem>
#include <vector>

namespace Kelm {

namespace {

/// Paths compared as the file system names them: the same absolute, normalised text.
std::string NormalPath(const std::string& APath)
{
    return std::filesystem::path(ToSlashes(APath)).lexically_normal().string();
}

std::string RelativeTo(const std::string& AFolder, const std::string& APath)
{
    return std::filesystem::path(ToSlashes(APath)).lexically_relative(ToSlashes(AFolder)).string();
}

} // namespace

TRef<IOTAProject> FindGroupProject(const IOTAProjectGroup* AGroup, const std::string& AProject, std::string& AError)
{
    const auto name = ReplaceAll(Trim(AProject), "/", "\\");
    if (name.empty()) {
        AError = "project is required - a project of the open project group (name, file name, path relative to the "
                 "group or full path).";
        return nullptr;
    }
    const auto* group = AGroup;
    if (!group) {
        AError = "No project group is open.";
        return nullptr;
    }
    const auto folder = ExtractFileDir(group->GetFileName());
    const auto wanted = ToSlashes(name);
    std::vector<TRef<IOTAProject>> projects;
    for (int index = 0; index < group->GetProjectCount(); ++index)
        if (auto project = group->GetProject(index))
            projects.push_back(std::move(project));
    for (const auto& project : projects) {
        const auto file = project->GetFileName();
        if (RelativeTo(folder, file) == wanted ||
            NormalPath(IsAbsolutePath(wanted) ? wanted : CombinePath(folder, wanted)) == NormalPath(file))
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
        paths.push_back(RelativeTo(folder, candidate->GetFileName()));
    AError = Format("Project \"%s\" is ambiguous - pass the path: %s", AProject, Join(paths, ", "));
    return nullptr;
}

} // namespace Kelm
