// Finding and saving the projects that are open in the IDE. Main thread only unless noted.
#pragma once

#include "mcp/core/dispatch/Kelm.MCP.Tools.Args.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.HandOver.h"
#include "platform/ide/Project.h"
#include "platform/os/Files.h"
#include "platform/runtime/Json.h"

namespace Kelm::Mcp {

/// Empty without one.
TRef<IOTAProject> GetActiveProject();
/// Those of the project group in its order, or else the active project alone.
std::vector<TRef<IOTAProject>> GetOpenProjects();

/// Without its folder: how answers name a project.
std::string ProjectFileName(const IOTAProject& AProject);

/// Whether the text is the project's name, file name or full path, in any letter case.
bool ProjectMatches(const IOTAProject& AProject, std::string_view AText);
/// The active project is never a fallback: the IDE is shared, so an agent must say which project it means.
TRef<IOTAProject> FindOpenProject(std::string_view AText);
std::string ProjectNotFoundText(std::string_view AText);
/// Throws `EToolRefusal` with `ProjectNotFoundText`.
TRef<IOTAProject> RequireOpenProject(std::string_view AText);

/// For the worker thread: `WithIde`, with the named project.
auto WithOpenProject(std::string_view AText, auto AWork)
{
    return WithIde([&] { return AWork(*RequireOpenProject(AText)); });
}

/// The "project" argument of the tools for one project's settings in the open group: a name, file name or path.
TPathArg GroupProjectArg();
/// The arguments of such a tool; a tool's struct adds its own after them.
struct TGroupProjectArgs
{
    TPathArg Project = GroupProjectArg();
};
/// Any thread. The project named by it, trimmed; refuses an empty one.
std::string RequireGroupProject(const TArg<std::string>& AProject);

/// Any thread. Empty without an active project.
std::string GetActiveProjectDir();
/// Any thread. Takes a relative path from the active project's folder, and spells it as the disk does.
std::string ResolveProjectPath(std::string_view APath);

/// A path as an agent names a file of the project: relative ones start at the project's folder, and each name is
/// spelt as on disk where one of that spelling exists.
std::string ResolveAgainstProject(const IOTAProject& AProject, std::string_view APath);
/// The entry of the project's file list that the path names, as the project holds it: the same file, or the one
/// entry that differs from it only in letter case. Nothing when the project holds no such file.
std::optional<std::string> FindProjectFile(const IOTAProject& AProject, std::string_view APath);
/// Any thread. Tools must not build, clean, install or uninstall the package that they run in.
bool IsHostPackageFile(std::string_view AFileName);

/// The IDE's own verdict; nothing if it cannot be asked.
std::optional<bool> HasUnsavedChanges();

/// Tells whether the IDE has written a file. Nothing while the file does not exist.
std::optional<TFileTime> FileModifiedTime(const std::string& APath);

struct TProjectSaveOutcome
{
    /// What the IDE said when it failed; empty if all went well.
    std::string Warning;
    /// With a warning: the file was written anyway.
    bool Saved = false;
    /// The module's files that the save wrote, such as a program source that the IDE held changed too.
    TStringArray Written;
};

TProjectSaveOutcome SaveProjectModule(IOTAModule& AModule);
/// Names the files that the save wrote in a tool's answer, and tells of a troubled save. True if the project file
/// was not saved.
bool AddProjectSaveOutcome(TJson& AJson, const TProjectSaveOutcome& AOutcome);

} // namespace Kelm::Mcp
