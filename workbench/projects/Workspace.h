// The open projects, their group and the active one; the place where files of every kind are opened. Main thread only.
#pragma once

#include "workbench/modules/ModuleList.h"
#include "workbench/projects/Project.h"
#include "workbench/projects/ProjectGroup.h"

namespace Kelm::Workbench {

class TWorkspace
{
public:
    explicit TWorkspace(TModuleList& AModules);

    TModuleList& Modules() const { return FModules; }
    const std::vector<TRef<TProject>>& Projects() const { return FProjects; }
    TProject* ActiveProject() const { return FActive.Get(); }
    /// Null while at most one project is open and no group file was.
    TProjectGroup* Group() const { return FGroup.Get(); }

    // Both throw with the reason, and `EAbort` when the user or an add-on calls it off. A file that cannot be read
    // closes nothing.

    /// Opens a file of any kind and shows it. A project joins the open ones; a group replaces them.
    void Open(const std::string& APath);
    void OpenProject(const std::string& APath, bool ANewGroup);

    void Activate(IOTAProject& AProject);
    /// A project that was just made: it joins the open ones, and their group, and becomes the active one.
    void Join(const TRef<TProject>& AProject);
    /// For the group: takes the project off the list without closing it.
    void Unlist(IOTAProject& AProject);

    /// The list, the group or the active project has changed.
    TSignal<> OnChange;
    /// A project that a group lists could not be opened; the others were.
    TSignal<const std::string&> OnProblem;

private:
    void OpenGroup(const std::string& APath, bool ANewGroup);
    void AddListedProjects(const TProjectGroup& AGroup);
    TRef<TProject> LoadProject(const std::string& APath);
    void AddProject(const TRef<TProject>& AProject);
    void CreateUntitledGroup();
    void CloseEverything();
    void DropClosedModules();
    void Settle(TRef<TProject> APreferred);

    TModuleList& FModules;
    std::vector<TRef<TProject>> FProjects;
    TRef<TProject> FActive;
    TRef<TProjectGroup> FGroup;
    THook FModulesClosed;
    THook FGroupReloaded;
};

} // namespace Kelm::Workbench
