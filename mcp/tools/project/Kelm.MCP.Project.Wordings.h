// The wordings of what the project, option, build, file, package and creation tools refuse: answers carry the English
// that `Format` makes of a wording, and the Kelm tab reads it back in its language through `ProjectErrorText`. Any
// thread.
#pragma once

#include "mcp/core/ide/Kelm.MCP.Ide.Wordings.h"
#include "mcp/core/text/Kelm.MCP.TextFiles.Wordings.h"

namespace Kelm::Mcp {

namespace ProjectErrors {

inline constexpr Loc::TWording NoProjectFallback{
    "ProjectError.NoProjectFallback",
    "Error: \"project\" is required (name or path) - the active project is deliberately not used as a fallback."};

// Opening a project and choosing the active one.
inline constexpr Loc::TWording PathRequired{"ProjectError.PathRequired", "Error: path is required"};
inline constexpr Loc::TWording ActionServices{"ProjectError.ActionServices", "Error: IOTAActionServices not available"};
inline constexpr Loc::TWording OpenFailed{"ProjectError.OpenFailed", "Error: OpenProject returned False for: %s"};
inline constexpr Loc::TWording UnsavedBeforeNewGroup{
    "ProjectError.UnsavedBeforeNewGroup",
    "Error: the IDE holds unsaved changes - starting a new project group would close them. Nothing was closed. Save "
    "them (editor_save_all) or discard them first."};
inline constexpr Loc::TWording CloseAllFailed{
    "ProjectError.CloseAllFailed",
    "Error: the IDE did not close all open files and projects (CloseAll returned False) - %s was not opened."};

// Cleaning.
inline constexpr Loc::TWording CleanHost{
    "ProjectError.CleanHost",
    "Error: Refusing to clean the host base package Kelm_IdeHost (carries the running MCP infrastructure). Build it "
    "manually."};
inline constexpr Loc::TWording NoBuilder{"ProjectError.NoBuilder", "Error: ProjectBuilder not available"};
/// The project; the reasons follow on lines of their own.
inline constexpr Loc::TWording CleanFailed{"ProjectError.CleanFailed", "Error: Clean failed: %s"};
/// What the debugger runs.
inline constexpr Loc::TWording CleanWhileDebugging{
    "ProjectError.CleanWhileDebugging",
    "Error: Debugger is active (%s) - cleaning would leave a half-emptied output directory because the running process "
    "holds its files. Stop it first (debug_stop), then retry."};

// Build configurations and platforms.
inline constexpr Loc::TWording NoBase{"ProjectError.NoBase", "Error: this project has no base configuration."};
/// The name, and the names of the configurations.
inline constexpr Loc::TWording NoConfiguration{"ProjectError.NoConfiguration",
                                               "Error: no configuration named \"%s\". Available: %s."};
/// The configuration, the platform, and the platforms it has.
inline constexpr Loc::TWording NoPlatform{"ProjectError.NoPlatform",
                                          "Error: configuration \"%s\" has no platform \"%s\". Available: %s"};
inline constexpr Loc::TWording PlatformUnresolved{"ProjectError.PlatformUnresolved",
                                                  "Error: platform configuration \"%s\" of \"%s\" could not be "
                                                  "resolved."};
inline constexpr Loc::TWording NoConfigurations{"ProjectError.NoConfigurations",
                                                "Error: this project does not expose build configurations."};

inline constexpr auto All =
    Loc::Joined(std::array{NoProjectFallback, PathRequired, ActionServices, OpenFailed, UnsavedBeforeNewGroup,
                           CloseAllFailed, CleanHost, NoBuilder, CleanWhileDebugging, CleanFailed, NoBase,
                           NoConfiguration, NoPlatform, PlatformUnresolved, NoConfigurations},
                IdeErrors::All, TextFileErrors::All);

} // namespace ProjectErrors

/// An error of a project tool, as agents read it, in the Kelm tab's language beside the English.
Loc::TBilingual ProjectErrorText(std::string_view AEnglish);

} // namespace Kelm::Mcp
