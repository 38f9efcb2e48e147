/*
 * Keeps the XML of a group file in step with the projects of the workspace. The file's `Projects`
 * items say what is listed, while the open projects and the active one live in the workspace, so
 * the getters forward to it as long as the module is open. Listing a project writes an item and
 * its build targets. Removing one takes out the item, the targets and the dependencies on it, then
 * drops it from the workspace. Item and `MSBuild` paths are stored relative to the group's folder,
 * so saving to another folder rewrites them.
 */
#include "workbench/projects/ProjectGroup.h"

#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/ScopeGuard.h"
#include "workbench/core/IndexedItem.h"
#include "workbench/projects/Workspace.h"

#include <algorithm>

namespace Kelm::Workbench {

namespace {

std::string StoredPath(std::string_view AFolder, std::string_view APath)
{
    return ToBackslashes(ExtractRelativePath(AFolder, APath));
}

// Names are compared exactly. With `App` as the target, "App;Lib" becomes "Lib"; elements that
// don't call it keep their text as it was written.
void RemoveCallsOf(const TXmlElement& ARoot, const std::string& ATarget)
{
    for (const auto& call : ARoot.Descendants("CallTarget")) {
        auto targets = SplitTrimmed(call.Attribute("Targets"), ";");
        if (std::erase(targets, ATarget) > 0)
            call.SetAttribute("Targets", Join(targets, ";"));
    }
}

} // namespace

bool IsGroupFileName(std::string_view APath)
{
    return HasExtension(APath, ".groupproj");
}

TProjectGroup::TProjectGroup(TWorkspace& AWorkspace, const std::string& APath, bool AIsNew)
    : TXmlModule(AWorkspace.Modules(), APath, AIsNew), FWorkspace(AWorkspace)
{}

std::vector<std::string> TProjectGroup::ListedFiles() const
{
    std::vector<std::string> files;
    for (const auto& item : Items("Projects"))
        files.push_back(Resolve(item.Attribute("Include")));
    return files;
}

// Compares resolved project files, not the stored text, so different spellings of one path match.
// An element without the attribute never matches.
bool TProjectGroup::Names(const TXmlElement& AElement, std::string_view AAttribute,
                          const std::string& AProjectFile) const
{
    const auto stored = AElement.FindAttribute(AAttribute);
    return stored && SameFile(ProjectFileOf(Resolve(*stored)), AProjectFile);
}

// An entry that already names the project ends the call before any change, so its targets aren't
// written twice and the group isn't marked as modified.
void TProjectGroup::AddEntry(const std::string& AProjectFile)
{
    const auto items = Items("Projects");
    if (std::ranges::any_of(items, [&](const auto& AItem) { return Names(AItem, "Include", AProjectFile); }))
        return;
    // The new item follows the last one, which keeps the file's order equal to the order of
    // adding. Only a group without items has to look for an `ItemGroup` or create it.
    const auto item =
        items.empty() ? Xml().EnsureChild("ItemGroup").AddChild("Projects") : items.back().AddAfter("Projects");
    item.SetAttribute("Include", StoredPath(Folder(), AProjectFile));
    item.AddChild("Dependencies");
    AddTargetsOf(AProjectFile);
    // Nobody asked for the group that holds a second project, so nobody is asked to save it.
    if (!IsUntitled())
        MarkModified();
}

// The open units of a project come before the project itself.
TModuleRefs TProjectGroup::Dependents() const
{
    TModuleRefs modules;
    for (const auto& project : FWorkspace.Projects()) {
        std::ranges::copy(project->OpenUnits(), std::back_inserter(modules));
        modules.emplace_back(project);
    }
    return modules;
}

// Callers can hold a reference to a group after it was closed. It then reports no projects,
// because those of the workspace no longer belong to it.
int TProjectGroup::GetProjectCount() const
{
    return IsOpen() ? static_cast<int>(FWorkspace.Projects().size()) : 0;
}

TRef<IOTAProject> TProjectGroup::GetProject(int AIndex) const
{
    return IsOpen() ? ItemAt(FWorkspace.Projects(), AIndex) : nullptr;
}

TRef<IOTAProject> TProjectGroup::GetActiveProject() const
{
    return IsOpen() ? FWorkspace.ActiveProject() : nullptr;
}

// Does nothing once the group is closed; the workspace in turn ignores a project that it doesn't
// list.
void TProjectGroup::SetActiveProject(IOTAProject& AProject)
{
    if (IsOpen())
        FWorkspace.Activate(AProject);
}

void TProjectGroup::RemoveProject(IOTAProject& AProject)
{
    if (!IsOpen())
        return;
    const auto file = AProject.GetFileName();
    for (const auto& item : Items("Projects"))
        if (Names(item, "Include", file))
            item.Remove();
    // The XML is cleared of the project before `Unlist`, which ends in the workspace's change
    // signal, so listeners no longer find the project's entries.
    RemoveTargetsOf(file);
    RemoveDependenciesOn(file);
    FWorkspace.Unlist(AProject);
    MarkModified();
}

// A group that MSBuild builds through the IDE's targets would leave out a project that has none.
void TProjectGroup::AddTargetsOf(const std::string& AProjectFile)
{
    // For App.groupproj's project `App.dproj` this adds the targets `App`, `App:Clean` and
    // `App:Make`, and appends each name to the `CallTarget` of `Build`, `Clean` and `Make`.
    const auto name = ExtractFileStem(AProjectFile);
    for (const auto& [aggregate, suffix, step] :
         {std::tuple{"Build", "", ""}, {"Clean", ":Clean", "Clean"}, {"Make", ":Make", "Make"}}) {
        // Read again in each round, since the round before may have inserted a target.
        const auto targets = Xml().Children("Target");
        const auto whole =
            std::ranges::find_if(targets, [&](const auto& ATarget) { return ATarget.Attribute("Name") == aggregate; });
        // Without the aggregate target, or without a `CallTarget` in it, nothing would call the
        // new target, so that step is skipped.
        const auto call = whole == targets.end() ? TXmlElement() : whole->Child("CallTarget");
        if (!call)
            continue;
        // This search always succeeds, because the aggregate found above matches too. Inserting
        // before the first aggregate keeps the projects' targets together ahead of all three.
        const auto first = std::ranges::find_if(targets, [](const auto& ATarget) {
            return MatchText(ATarget.Attribute("Name"), {"Build", "Clean", "Make"});
        });
        const auto target = first->AddBefore("Target");
        target.SetAttribute("Name", name + suffix);
        const auto build = target.AddChild("MSBuild");
        build.SetAttribute("Projects", StoredPath(Folder(), AProjectFile));
        // The plain build passes no `Targets`, which leaves MSBuild to run the project's default
        // ones.
        if (*step)
            build.SetAttribute("Targets", step);
        auto called = SplitTrimmed(call.Attribute("Targets"), ";");
        called.push_back(name + suffix);
        call.SetAttribute("Targets", Join(called, ";"));
    }
}

// MSBuild would go on building a removed project through its targets, and stops at a target that depends on one that
// is gone.
void TProjectGroup::RemoveTargetsOf(const std::string& AProjectFile)
{
    TStringArray removed;
    for (const auto& target : Xml().Children("Target")) {
        // Matches by the project that is built, not by the target's name. A target with further
        // children may do other work, so it stays.
        if (target.Children().size() == 1 && Names(target.Child("MSBuild"), "Projects", AProjectFile)) {
            removed.push_back(target.Attribute("Name"));
            RemoveCallsOf(Xml(), removed.back());
            target.Remove();
        }
    }
    // A second pass, because a target may depend on one that stands further down and was removed
    // later in the first. With `App` removed, "App;Lib" becomes "Lib".
    for (const auto& target : Xml().Children("Target")) {
        auto names = SplitTrimmed(target.Attribute("DependsOnTargets"), ";");
        if (std::erase_if(names, [&](const std::string& AName) {
                return std::ranges::find(removed, AName) != removed.end();
            }) == 0)
            continue;
        if (names.empty())
            target.RemoveAttribute("DependsOnTargets");
        else
            target.SetAttribute("DependsOnTargets", Join(names, ";"));
    }
}

// The IDE's dependencies of the other projects name project files, which it builds first.
void TProjectGroup::RemoveDependenciesOn(const std::string& AProjectFile)
{
    for (const auto& item : Items("Projects")) {
        const auto dependencies = item.Child("Dependencies");
        // An item without `Dependencies` gives an empty list, from which nothing is erased, so the
        // missing element is never written to.
        auto paths = dependencies ? SplitTrimmed(dependencies.Text(), ";") : TStringArray();
        if (std::erase_if(paths, [&](const std::string& APath) {
                return SameFile(ProjectFileOf(Resolve(APath)), AProjectFile);
            }) > 0)
            dependencies.SetText(Join(paths, ";"));
    }
}

void TProjectGroup::WriteAs(const std::string& APath)
{
    const auto oldFolder = Folder();
    const auto newFolder = ExtractFileDir(APath);
    // The paths must fit the new folder before the file is written. If writing throws, the guard
    // turns them back, since the module then still belongs to the old folder.
    RebasePaths(oldFolder, newFolder);
    TScopeGuard restore([&] { RebasePaths(newFolder, oldFolder); });
    WriteXml(APath);
    restore.Dismiss();
}

void TProjectGroup::RebasePaths(const std::string& AFrom, const std::string& ATo)
{
    if (AFrom == ATo)
        return;
    // Covers the two places where `AddEntry` and `AddTargetsOf` store a path. Moving from `work`
    // to `work/groups` turns `App\App.dproj` into `..\App\App.dproj`.
    for (const auto& [element, attribute] : {std::pair{"Projects", "Include"}, {"MSBuild", "Projects"}})
        for (const auto& item : Xml().Descendants(element))
            if (const auto stored = item.FindAttribute(attribute))
                item.SetAttribute(attribute, StoredPath(ATo, ExpandFileName(*stored, AFrom)));
}

} // namespace Kelm::Workbench
