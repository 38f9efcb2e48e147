// A module is one thing that the IDE holds open: a file, a project or a project group. A reference stays valid after
// the module has been closed, but the module then saves and shows nothing any more.
#pragma once

#include "platform/ide/Notifier.h"

#include <string>

namespace Kelm {

struct IOTACreator;
struct IOTAEditor;
struct IOTAProject;
struct IOTAProjectGroup;

/// `BeforeSave` may still edit the module's buffers.
struct IOTAModuleNotifier : virtual IOTANotifier
{
    /// False calls a save off.
    virtual bool CheckOverwrite() { return true; }
    virtual void ModuleRenamed(const std::string& /*ANewName*/) {}
};

struct IOTAModule : virtual IInterface
{
    /// The full path: of a project its .dproj, of a group its .groupproj.
    virtual std::string GetFileName() const = 0;
    /// A project has one editor, for its program source; a group has none.
    virtual int GetModuleFileCount() const = 0;
    /// Empty for an index out of range.
    virtual TRef<IOTAEditor> GetModuleFileEditor(int AIndex) const = 0;
    virtual TRef<IOTAEditor> GetCurrentEditor() const = 0;

    /// Brings the module's editor to the front.
    virtual void Show() = 0;
    /// Any unsaved change: in one of its editors, or in a project's options.
    virtual bool IsModified() const = 0;
    virtual void MarkModified() = 0;
    /// AChangeName asks the user for a new name. AForceSave writes even what is unmodified, and asks nothing else: an
    /// unmodified file that another program has changed is then left alone, and a modified one makes the save throw.
    /// False when the user or a notifier called it off; throws when a file cannot be written.
    virtual bool Save(bool AChangeName, bool AForceSave) = 0;
    /// AForceClosed discards unsaved changes; otherwise the user is asked and may refuse. A project takes its open
    /// units with it, a group its projects.
    virtual bool CloseModule(bool AForceClosed) = 0;
    /// Reloads from disk. Without AForceRefresh a module with unsaved changes is left alone. Throws when a file cannot
    /// be read.
    virtual void Refresh(bool AForceRefresh) = 0;

    virtual int AddNotifier(TRef<IOTAModuleNotifier> ANotifier) = 0;
    virtual void RemoveNotifier(int AIndex) = 0;
};

struct IOTAModuleServices : virtual IInterface
{
    static constexpr TGuid Iid{"{55A5E848-27FB-4880-8E7C-7F05A9802482}"};

    /// Modules are listed in the order in which they were opened.
    virtual int GetModuleCount() const = 0;
    virtual TRef<IOTAModule> GetModule(int AIndex) const = 0;
    /// The open module that holds the file with this full path; a program source gives its project.
    virtual TRef<IOTAModule> FindModule(const std::string& AFileName) const = 0;
    /// The module whose editor is in front.
    virtual TRef<IOTAModule> CurrentModule() const = 0;
    virtual TRef<IOTAProject> GetActiveProject() const = 0;
    /// Empty while at most one project is open and no group file was.
    virtual TRef<IOTAProjectGroup> GetMainProjectGroup() const = 0;
    /// Asks about unsaved changes; false when the user refused.
    virtual bool CloseAll() = 0;
    /// Makes a new module or project as the creator says (Creators.h); empty when it did not. A new project joins the
    /// open project group.
    virtual TRef<IOTAModule> CreateModule(const TRef<IOTACreator>& ACreator) = 0;
};

/// What the File menu does. A failure is false, with its reason in the message view.
struct IOTAActionServices : virtual IInterface
{
    static constexpr TGuid Iid{"{F17A7BC9-E07D-11D1-AB0B-00C04FB16FB3}"};

    /// Opens the file and brings it to the front. A project joins the open ones; a group replaces them.
    virtual bool OpenFile(const std::string& AFileName) = 0;
    /// Takes a .dproj, .dpr, .dpk or .groupproj. ANewGroup closes everything first; without it the project, or the
    /// group's projects, join the open ones.
    virtual bool OpenProject(const std::string& AFileName, bool ANewGroup) = 0;
    /// Reloads an open file, discarding unsaved changes.
    virtual bool ReloadFile(const std::string& AFileName) = 0;
};

} // namespace Kelm
