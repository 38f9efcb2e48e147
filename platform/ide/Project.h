// Projects and the project group. Both are modules: `Supports<IOTAProject>(module)`.
#pragma once

#include "platform/ide/Module.h"

namespace Kelm {

/// A unit that belongs to a project, whether it is open or not.
struct TOTAModuleInfo
{
    std::string Name;
    std::string FileName; ///< The full path.
    std::string FormName;

    bool operator==(const TOTAModuleInfo&) const = default;
};

struct IOTAProject : virtual IOTAModule
{
    virtual TGuid GetProjectGUID() const = 0;
    virtual int GetModuleCount() const = 0;
    /// Throws for an index out of range.
    virtual TOTAModuleInfo GetModule(int AIndex) const = 0;
};

struct IOTAProjectGroup : virtual IOTAModule
{
    virtual int GetProjectCount() const = 0;
    /// Empty for an index out of range.
    virtual TRef<IOTAProject> GetProject(int AIndex) const = 0;
    virtual TRef<IOTAProject> GetActiveProject() const = 0;
    virtual void SetActiveProject(IOTAProject& AProject) = 0;
    /// Takes the project off the group's list. Its module stays open until it is closed.
    virtual void RemoveProject(IOTAProject& AProject) = 0;
};

} // namespace Kelm
