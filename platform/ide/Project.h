// Projects and the project group. Both are modules: `Supports<IOTAProject>(module)`.
#pragma once

#include "platform/ide/Module.h"

#include <ranges>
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

    // Changing the files changes the project in memory only, until it is saved. A unit or form also changes the uses
    // or contains clause of the program source, which the IDE writes anew: one entry a line, without the comments and
    // blank lines that stood in it, and the directives between the program line and the clause without theirs.

    /// AIsUnitOrForm: source that the project compiles or opens (.pas, .rc), else a file that it links or just lists.
    /// Throws when the file is part of the project already.
    virtual void AddFile(const std::string& AFileName, bool AIsUnitOrForm) = 0;
    /// The same, nested below the file that the parent's ident (its file name) names.
    virtual void AddFileWithParent(const std::string& AFileName, bool AIsUnitOrForm, const std::string& AParent) = 0;
    /// Throws when the file is not part of the project.
    virtual void RemoveFile(const std::string& AFileName) = 0;
    /// Renames the file on disk at once, with its form file and its `unit` line, and switches every open project that
    /// contains it. Throws when the new name is taken or the file cannot be renamed.
    virtual void Rename(const std::string& AOldFileName, const std::string& ANewFileName) = 0;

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

/// The project's units in its order, each asked of the project as the walk reaches it. The count is taken when the
/// range is made, so a loop that adds or removes files must not walk it.
inline auto ProjectModules(const IOTAProject& AProject)
{
    return std::views::iota(0, AProject.GetModuleCount()) |
           std::views::transform([&AProject](int AIndex) { return AProject.GetModule(AIndex); });
}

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
