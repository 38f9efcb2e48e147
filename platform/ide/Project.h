// Projects and the project group. Both are modules: `Supports<IOTAProject>(module)`.
#pragma once

#include "platform/ide/Module.h"

#include <vector>

namespace Kelm {

struct IOTAProjectBuilder;
struct IOTAProjectOptions;

/// A unit that belongs to a project, whether it is open or not.
struct TOTAModuleInfo
{
    std::string Name;
    std::string FileName; ///< The full path.
    std::string FormName;

    bool operator==(const TOTAModuleInfo&) const = default;
};

/// The languages a project can be written in.
inline constexpr std::string_view DelphiPersonality = "Delphi.Personality";
inline constexpr std::string_view CppBuilderPersonality = "CPlusPlusBuilder.Personality";

struct IOTAProject : virtual IOTAModule
{
    /// `DelphiPersonality` or `CppBuilderPersonality`.
    virtual std::string GetPersonality() const = 0;
    virtual TGuid GetProjectGUID() const = 0;
    virtual int GetModuleCount() const = 0;
    /// Throws for an index out of range.
    virtual TOTAModuleInfo GetModule(int AIndex) const = 0;
    /// The full paths of the project file, the program source, the units and all other files that the project lists.
    virtual std::vector<std::string> GetCompleteFileList() const = 0;

    /// See ProjectOptions.h and Compile.h. The builder is empty in an IDE that cannot build.
    virtual TRef<IOTAProjectOptions> GetProjectOptions() const = 0;
    virtual TRef<IOTAProjectBuilder> GetProjectBuilder() = 0;

    virtual std::string GetCurrentConfiguration() const = 0;
    virtual std::string GetCurrentPlatform() const = 0;
    /// Does not mark the project modified. Throws for a platform that is not supported.
    virtual void SetCurrentPlatform(const std::string& APlatform) = 0;
    /// The platforms that the project can target, enabled or not.
    virtual std::vector<std::string> GetSupportedPlatforms() const = 0;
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
