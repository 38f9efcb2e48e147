/*
 * Holds the open projects, the group that lists them and the active project, and keeps them
 * consistent. Opening loads a project or group, adds it here and registers it with the module
 * list, whose signal in turn reports closed modules. One project can stand alone; a second one
 * brings an untitled group into being. Changes to the list end in `Settle`, which picks the active
 * project and signals `OnChange`, so code that adds projects must call it afterwards.
 */
#include "workbench/projects/Workspace.h"

#include "platform/os/CaseBlind.h"
#include "platform/os/FileWrite.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/runtime/Format.h"
#include "workbench/core/Texts.h"

#include <algorithm>
#include <set>

namespace Kelm::Workbench {

namespace {

[[noreturn]] void AbortForOpenFiles()
{
    throw TrError<EAbort>("Nothing was opened: unsaved files were not closed.",
                          "Es wurde nichts geöffnet: Ungespeicherte Dateien wurden nicht geschlossen.");
}

/// A workbench killed while saving leaves its temporary files beside the project's; the next one to open the project
/// takes them away.
void RemoveLeftoversOfSaves(const TProject& AProject)
{
    // A set, so that a folder shared by many files is searched once.
    std::set<std::string> folders{AProject.Folder()};
    for (const auto* file : AProject.Files())
        folders.insert(ExtractFileDir(file->Path()));
    for (const auto& folder : folders)
        RemoveReplacementLeftovers(folder);
}

} // namespace

TWorkspace::TWorkspace(TModuleList& AModules)
    : FModules(AModules), FModulesClosed(AModules.OnModulesClosed.Connect([this] { DropClosedModules(); }))
{}

void TWorkspace::Open(const std::string& APath)
{
    const auto path = ExpandFileNameCase(APath);
    // A file that is already open as a module is only shown. A group file replaces what is open,
    // while a project joins it.
    if (!FModules.Find(path) && (IsGroupFileName(path) || IsProjectFileName(path)))
        OpenProject(path, IsGroupFileName(path));
    FModules.OpenText(path)->Show();
}

void TWorkspace::OpenProject(const std::string& APath, bool ANewGroup)
{
    const auto path = ExpandFileNameCase(APath);
    if (IsGroupFileName(path))
        return OpenGroup(path, ANewGroup);
    if (!IsProjectFileName(path))
        throw TrError<EArgumentException>("%s is neither a project nor a project group.",
                                          "%s ist weder ein Projekt noch eine Projektgruppe.", path);
    if (ANewGroup) {
        // Reads the project once on trial. If that throws, it does so before everything else is
        // closed.
        [[maybe_unused]] const TProject readable(FModules, path);
        CloseEverything();
    }
    const auto project = LoadProject(path);
    AddProject(project);
    Settle(project);
}

void TWorkspace::OpenGroup(const std::string& APath, bool ANewGroup)
{
    // Built before anything is closed, so an exception here leaves the workspace as it was.
    auto group = MakeRef<TProjectGroup>(*this, APath, false);
    RemoveReplacementLeftovers(ExtractFileDir(group->GetFileName()));
    // If something is open and no new group is wanted, this group serves only as a list, and its
    // projects join the current ones.
    if (ANewGroup || (!FGroup && FProjects.empty())) {
        FModules.AnnounceOpening(APath);
        if (ANewGroup)
            CloseEverything();
        group->Refresh(true); // Closing may have saved this very file.
        FGroup = group;
        // A reload adds projects that the file newly lists; those it no longer lists stay open.
        FGroupReloaded = group->OnReloaded.Connect([this] { AddListedProjects(*FGroup); });
        FModules.Add(group);
    }
    AddListedProjects(*group);
}

void TWorkspace::AddListedProjects(const TProjectGroup& AGroup)
{
    for (const auto& file : AGroup.ListedFiles()) {
        // A project that can't be loaded is reported and the rest still open.
        try {
            AddProject(LoadProject(file));
        } catch (const Exception& error) {
            OnProblem.Emit(error.Message());
        }
    }
    Settle(FActive);
}

TRef<TProject> TWorkspace::LoadProject(const std::string& APath)
{
    // A module found here may also be a plain text buffer of the same file. The cast then gives
    // null, and the loop below closes that buffer.
    if (auto* open = dynamic_cast<TProject*>(FModules.Find(ProjectFileOf(APath))))
        return open;
    auto project = MakeRef<TProject>(FModules, APath);
    FModules.AnnounceOpening(project->GetFileName());
    RemoveLeftoversOfSaves(*project);
    // Two buffers of one file would overwrite each other's changes.
    for (const auto* file : project->Files()) {
        auto* holder = FModules.Find(file->Path());
        if (holder && !dynamic_cast<TProject*>(holder) && !holder->CloseModule(false))
            AbortForOpenFiles();
    }
    // Closing a buffer may have saved a file of the project, so it is read again.
    project->Refresh(true);
    return project;
}

void TWorkspace::AddProject(const TRef<TProject>& AProject)
{
    if (std::ranges::find(FProjects, AProject) != FProjects.end())
        return;
    // The new group lists the first project itself; the one being added gets its entry below.
    if (!FGroup && !FProjects.empty())
        CreateUntitledGroup();
    FProjects.push_back(AProject);
    if (FGroup)
        FGroup->AddEntry(AProject->GetFileName());
    if (FModules.Find(AProject->GetFileName()) != AProject.Get())
        FModules.Add(AProject);
}

void TWorkspace::CreateUntitledGroup()
{
    std::string path;
    // The empty path forces a first round. If ProjectGroup1.groupproj exists, the next try is
    // ProjectGroup2.groupproj.
    for (int number = 1; path.empty() || PathExists(path); ++number)
        path = CombinePath(FProjects.front()->Folder(), Format("ProjectGroup%d.groupproj", number));
    FGroup = MakeRef<TProjectGroup>(*this, path, true);
    FGroup->AddEntry(FProjects.front()->GetFileName());
    FModules.Add(FGroup);
}

void TWorkspace::CloseEverything()
{
    if (!FModules.Close(FModules.All(), false))
        AbortForOpenFiles();
}

void TWorkspace::Activate(IOTAProject& AProject)
{
    for (const auto& project : FProjects)
        if (project.Get() == &AProject)
            return Settle(project);
}

void TWorkspace::Join(const TRef<TProject>& AProject)
{
    AddProject(AProject);
    Settle(AProject);
}

// Takes the project off the list without closing it. If it was active, the first one left takes
// over.
void TWorkspace::Unlist(IOTAProject& AProject)
{
    std::erase_if(FProjects, [&](const auto& AListed) { return AListed.Get() == &AProject; });
    Settle(FActive);
}

void TWorkspace::DropClosedModules()
{
    std::erase_if(FProjects, [](const auto& AProject) { return !AProject->IsOpen(); });
    if (FGroup && !FGroup->IsOpen())
        FGroup = nullptr;
    Settle(FActive);
}

// Ends every change: the active project is the preferred one if that is listed, else the first.
void TWorkspace::Settle(TRef<TProject> APreferred)
{
    // Null is never listed, so it also leads to the first project, or to none if the list is
    // empty.
    if (std::ranges::find(FProjects, APreferred) == FProjects.end())
        APreferred = FProjects.empty() ? nullptr : FProjects.front();
    // Callers pass `FActive` itself, which is overwritten here, so the parameter has to be a copy.
    // Listeners of `OnChange` already see the new active project.
    const bool changed = std::exchange(FActive, APreferred) != APreferred;
    OnChange.Emit();
    if (changed)
        FModules.Announce(ofnActiveProjectChanged, APreferred ? APreferred->GetFileName() : "");
}

} // namespace Kelm::Workbench
