// The wordings of what the project, option, build, file, package and creation tools refuse: answers carry the English
// that `Format` makes of a wording, and the Kelm tab reads it back in its language through `ProjectErrorText`. Any
// thread.
#pragma once

#include "mcp/core/ide/Kelm.MCP.Ide.BuildGuardWordings.h"
#include "mcp/core/ide/Kelm.MCP.Ide.DebugWordings.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Wordings.h"
#include "mcp/core/text/Kelm.MCP.TextFiles.Wordings.h"
#include "mcp/core/windows/Kelm.MCP.Window.Wordings.h"

namespace Kelm::Mcp {

namespace ProjectErrors {

// Guessing would act on whatever project happens to be active. `ProjectRequired` further down is
// the shorter refusal for the same argument.
inline constexpr Loc::TWording NoProjectFallback{
    "ProjectError.NoProjectFallback",
    "Error: \"project\" is required (name or path) - the active project is deliberately not used as a fallback."};

/// A refusal that names what was not done.
inline constexpr Loc::TWording NothingBuilt{"ProjectError.NothingBuilt", "%s - nothing was built."};
// The inner text should come without its full stop, as the frame adds the ending: `PathRequired`
// in the slot gives "Error: path is required - nothing was removed." When read back, the first
// group of `All` takes this frame off and leaves the inner refusal to the wordings after it.
inline constexpr Loc::TWording NothingRemoved{"ProjectError.NothingRemoved", "%s - nothing was removed."};

// Opening a project and choosing the active one.
inline constexpr Loc::TWording PathRequired{"ProjectError.PathRequired", "Error: path is required"};
// IOTAActionServices is the Open Tools API service that opens projects and closes files in the
// IDE, so without it there is nothing to go on with.
inline constexpr Loc::TWording ActionServices{"ProjectError.ActionServices", "Error: IOTAActionServices not available"};
// Takes the project's path. The IDE answers with a Boolean, so there is no further reason to pass
// on.
inline constexpr Loc::TWording OpenFailed{"ProjectError.OpenFailed", "Error: OpenProject returned False for: %s"};
// Belongs ahead of CloseAll: "Nothing was closed" holds only while the check for unsaved changes
// comes before any closing. `CloseAllFailed` is for the step after it.
inline constexpr Loc::TWording UnsavedBeforeNewGroup{
    "ProjectError.UnsavedBeforeNewGroup",
    "Error: the IDE holds unsaved changes - starting a new project group would close them. Nothing was closed. Save "
    "them (editor_save_all) or discard them first."};
// Takes the path that was to be opened next. It makes no promise about what is still open, since
// CloseAll may have closed some files before it returned False.
inline constexpr Loc::TWording CloseAllFailed{
    "ProjectError.CloseAllFailed",
    "Error: the IDE did not close all open files and projects (CloseAll returned False) - %s was not opened."};

// Cleaning.
inline constexpr Loc::TWording CleanHost{
    "ProjectError.CleanHost",
    "Error: Refusing to clean the host base package Kelm_IdeHost (carries the running MCP infrastructure). Build it "
    "manually."};
// `BareNoBuilder` further down says the same without "Error: " in front. The two have keys of
// their own, so a change to one leaves the other as it is.
inline constexpr Loc::TWording NoBuilder{"ProjectError.NoBuilder", "Error: ProjectBuilder not available"};
/// The project; the reasons follow on lines of their own.
inline constexpr Loc::TWording CleanFailed{"ProjectError.CleanFailed", "Error: Clean failed: %s"};
/// The project file.
inline constexpr Loc::TWording CleanSucceeded{"ProjectNote.CleanSucceeded", "Clean successful: %s"};
/// The file's name, then the notes on the project source.
inline constexpr Loc::TWording FileAdded{"ProjectNote.FileAdded", "Added to project: %s"};
// What a build that ended after its call had returned says in the Kelm tab: the project, mode, platform and
// configuration and its counts of errors, warnings and hints. One wording for each outcome, so that German reads
// "Erfolg: ja" where agents read "success: true".
inline constexpr Loc::TWording BuildSummarySucceeded{
    "ProjectNote.BuildSummarySucceeded", "%s (%s, %s/%s) - success: true, %s error(s), %s warning(s), %s hint(s)"};
// Has the same seven slots in the same order as the succeeded wording, so a caller can choose
// between them by the outcome alone. Example: "App (make, Win32/Release) - success: false, 2
// error(s), 1 warning(s), 0 hint(s)".
inline constexpr Loc::TWording BuildSummaryFailed{
    "ProjectNote.BuildSummaryFailed", "%s (%s, %s/%s) - success: false, %s error(s), %s warning(s), %s hint(s)"};
// Takes the project alone, as a cancelled build has no counts worth telling. In `All` it stands
// behind `BuildSummarySigning`, so a text that also tells of signing is read as that frame first
// and its summary afterwards.
inline constexpr Loc::TWording BuildSummaryCancelled{"ProjectNote.BuildSummaryCancelled", "%s - cancelled"};
/// The summary, the signing's outcome and its reason.
inline constexpr Loc::TWording BuildSummarySigning{"ProjectNote.BuildSummarySigning", "%s - code signing %s: %s"};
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
// Takes the platform first and the configuration second, the reverse of `NoPlatform`. Arguments
// swapped between the two would still format without complaint, but tell the caller the wrong
// thing.
inline constexpr Loc::TWording PlatformUnresolved{"ProjectError.PlatformUnresolved",
                                                  "Error: platform configuration \"%s\" of \"%s\" could not be "
                                                  "resolved."};
// Concerns a project that offers no configurations at all; `NoBase` is the narrower case in which
// the root one is missing.
inline constexpr Loc::TWording NoConfigurations{"ProjectError.NoConfigurations",
                                                "Error: this project does not expose build configurations."};

/// The name, the project, and the names of its configurations.
inline constexpr Loc::TWording NoConfigurationIn{"ProjectError.NoConfigurationIn",
                                                 "Error: no configuration named \"%s\" in %s. Available: %s"};
/// The platform, the project, and the enabled platforms.
inline constexpr Loc::TWording PlatformDisabled{
    "ProjectError.PlatformDisabled",
    "Error: platform \"%s\" is disabled in project %s and cannot be made active - enable it in the IDE\'s Projects window first. Enabled: %s"};
// Takes the project before the platform, the other way round from `PlatformDisabled`. The remedy
// differs as well: a disabled platform can be enabled in the IDE, while an unsupported one leaves
// the caller to choose from the enabled ones.
inline constexpr Loc::TWording PlatformUnsupported{"ProjectError.PlatformUnsupported",
                                                   "Error: project %s does not support platform \"%s\". Enabled: %s"};
/// The option, what it takes (one of the five below), the value, and InheritAdvice or nothing.
inline constexpr Loc::TWording OptionValue{"ProjectError.OptionValue", "Error: option \"%s\" takes %s, got \"%s\".%s"};
// Fills the second slot of `OptionValue`, so it is a phrase without capital or full stop. For an
// option "Mode" that takes a or b and was given c, the whole reads: Error: option "Mode" takes one
// of a, b, got "c".
inline constexpr Loc::TWording OneOf{"ProjectError.OneOf", "one of %s"};
// Zero counts as valid. `NotANonNegative` sets the same bound for arguments that are not project
// options, as a sentence of its own.
inline constexpr Loc::TWording WholeNumber{"ProjectError.WholeNumber", "a non-negative whole number"};
inline constexpr Loc::TWording TrueOrFalse{"ProjectError.TrueOrFalse", "\"true\" or \"false\""};
// Four numbers are expected: the example stands for Major 1, Minor 3, Release 1 and Build 312.
inline constexpr Loc::TWording VersionForm{"ProjectError.VersionForm",
                                           "a version of the form Major.Minor.Release.Build (e.g. \"1.3.1.312\")"};
// The semicolon divides the entries, so "A=1;B=2" is two of them.
inline constexpr Loc::TWording KeyValueForm{"ProjectError.KeyValueForm", "Name=Value entries separated by \";\""};
// Begins with a space because the last slot of `OptionValue` follows directly on its full stop.
// Left empty, that slot ends the sentence at the stop with nothing trailing behind it.
inline constexpr Loc::TWording InheritAdvice{"ProjectError.InheritAdvice",
                                             " To drop this node\'s own value and inherit again, use mode=inherit."};
/// A problem of a value, without its stop.
inline constexpr Loc::TWording NothingChanged{"ProjectError.NothingChanged", "Error: %s. Nothing was changed."};
// The list comes in through the slot, so a new option needs no change here. `UnknownOption` offers
// a list in the same way when a name was given but is not known.
inline constexpr Loc::TWording OptionRequired{"ProjectError.OptionRequired",
                                              "Error: \"option\" is required. Available: %s"};
inline constexpr Loc::TWording UnknownOption{"ProjectError.UnknownOption",
                                             "Error: unknown option \"%s\". Available: %s"};
// The text of `UnknownBuildMode` would fit this wording too, with "make, build. Use project_clean
// ..." landing in the second slot. `All` therefore needs that wording ahead of this one; in the
// other order its advice would be taken for part of the list of modes.
inline constexpr Loc::TWording UnknownMode{"ProjectError.UnknownMode", "Error: unknown mode \"%s\". Available: %s"};
/// The mode, the option, its kind, and the modes it takes.
inline constexpr Loc::TWording ModeNotForOption{
    "ProjectError.ModeNotForOption", "Error: mode \"%s\" does not apply to option \"%s\" (%s). Available for it: %s."};
// An empty value has a meaning for replace, where it clears the field, so the mode must be known
// before a value can be called missing.
inline constexpr Loc::TWording ValueRequired{
    "ProjectError.ValueRequired",
    "Error: \"value\" is required unless mode is \"replace\" (replace with an empty value clears the field) or \"inherit\" (which takes no value at all)."};
// Reports a write that will not take effect in the build, not a refused call: the file has been
// saved by then. In MSBuild a later definition of a property replaces an earlier one, so the copy
// evaluated last wins over the configuration node that was written. The slot names what the copy
// is of.
inline constexpr Loc::TWording ResolvedCopy{
    "ProjectError.ResolvedCopy",
    "Error: the saved .dproj holds a resolved copy of %s that differs from the configuration nodes - see \"builds\" (matches=false). The IDE keeps that copy per configuration and platform after the import of the Delphi targets; MSBuild evaluates it last, so a build there still runs the copy, not the value written. The copies are written by Project > Options > Building > Build Events: set the event there, then check it with project_get_options."};
// Tells of the state after the inherit was carried out, so the caller must not take it for
// "nothing changed". The slot is the node from which the check looks downwards, and the rows in
// "builds" show which configuration and platform disagree.
inline constexpr Loc::TWording InheritMismatch{
    "ProjectError.InheritMismatch",
    "Error: after inherit, FileVersion/ProductVersion do not match the version numbers for every configuration/platform below \"%s\" - see \"builds\" (matches=false). A build there would stamp numbers and texts that disagree. Set the version with mode=replace, or align the block with option=verInfoKeys."};
// Takes the version, then the node it was checked from. Following the example in the text: with
// the number set at Release/Win32, a build of ReleaseSetup for Win32 inherits from Release but not
// from that platform node, so it stamps whatever it finds elsewhere. Setting the number where the
// building configuration inherits it is what counts.
inline constexpr Loc::TWording VersionNotInEffect{
    "ProjectError.VersionNotInEffect",
    "Error: version %s is not in effect for every configuration/platform below \"%s\" - see \"builds\" (matches=false). A build there would still stamp the old version. \"builds\" follows MSBuild: a derived configuration (e.g. ReleaseSetup below Release) does not get its parent\'s platform node (Release/Win32) on build, although the IDE shows it there - and the IDE drops an own value in the derived platform node that equals the parent\'s."};
// Takes the argument's name, then the text received: for an argument "limit" given as "-1" it
// reads: Error: limit must be an integer >= 0 (got "-1").
inline constexpr Loc::TWording NotANonNegative{"ProjectError.NotANonNegative",
                                               "Error: %s must be an integer >= 0 (got \"%s\")"};
inline constexpr Loc::TWording NoMain{"ProjectError.NoMain", "Error: Main not available"};
// Tells a plug-in that is loaded but lacks the settings from one that is not loaded, which is
// `InksealMissing`. Neither begins with "Error: ", so they cannot be recognised as failures by
// that prefix.
inline constexpr Loc::TWording InksealTooOld{
    "ProjectError.InksealTooOld",
    "The loaded Kelm Inkseal plugin does not offer project settings yet - it is older than this MCP server. Rebuild and reload the Inkseal plugin."};
inline constexpr Loc::TWording InksealMissing{
    "ProjectError.InksealMissing",
    "The Kelm Inkseal plugin is not loaded in this IDE - no code signing service available."};
// Lists the modes in the text itself, where `UnknownMode` takes them through a slot, so a new
// build mode has to be added here by hand.
inline constexpr Loc::TWording UnknownBuildMode{
    "ProjectError.UnknownBuildMode",
    "Error: unknown mode \"%s\". Available: make, build. Use project_clean to remove the compiled output."};
// The running IDE has this package loaded, so linking would replace code that is in use.
// `CleanHost` and `HostPackage` refuse the same package for cleaning and for the package actions,
// and its name is written out in all three texts.
inline constexpr Loc::TWording CompileHost{
    "ProjectError.CompileHost",
    "Refusing to compile the host base package Kelm_IdeHost - relinking it under the live IDE crashes it. Build it outside the running IDE (the user rebuilds it offline)."};
inline constexpr Loc::TWording BareNoBuilder{"ProjectError.BareNoBuilder", "ProjectBuilder not available"};
/// The seconds waited.
inline constexpr Loc::TWording BuildStillRunning{
    "ProjectError.BuildStillRunning",
    "The build is still running after %s s - nothing was cancelled. It continues in the IDE and keeps it reserved until it ends: calls that need the IDE answer busy meanwhile, and its progress dialog is acknowledged automatically. Its outcome is written to the Kelm tab of the IDE message window when it ends. To get the outcome as an answer, call project_compile with mode=make once the IDE is free - a make only redoes what is left."};
/// The seconds waited.
inline constexpr Loc::TWording CleanStillRunning{
    "ProjectError.CleanStillRunning",
    "Error: The clean is still running after %s s - nothing was cancelled. It continues in the IDE and keeps it reserved until it ends: calls that need the IDE answer busy meanwhile, and its progress dialog is acknowledged automatically. Its outcome is written to the Kelm tab of the IDE message window when it ends; project_clean is idempotent, so calling it again once the IDE is free gives the outcome as an answer."};

// The slots take the names of two arguments of which at least one is needed. With "enable" and
// "disable" it reads: Error: pass "enable", "disable" or both.
inline constexpr Loc::TWording PassEither{"ProjectError.PassEither", "Error: pass \"%s\", \"%s\" or both."};
// Carries its own ending, so it does not belong inside `NothingChanged`, which would say the same
// a second time.
inline constexpr Loc::TWording CannotTarget{
    "ProjectError.CannotTarget",
    "Error: project %s cannot target platform \"%s\". Possible: %s - nothing was changed."};
// A project that does not answer for this interface gives no list of platforms, so there is
// neither one to show nor one to change.
inline constexpr Loc::TWording NoPlatforms{"ProjectError.NoPlatforms",
                                           "Error: this project does not expose its platforms (IOTAProjectPlatforms)."};
// Takes the platform, then the project. Disabling the active platform takes two calls in a fixed
// order: project_set_config to move to another one, then the change itself.
inline constexpr Loc::TWording ActivePlatform{
    "ProjectError.ActivePlatform",
    "Error: \"%s\" is the active platform of %s and cannot be disabled - switch to another one with project_set_config first. Nothing was changed."};
// Three wordings refuse a missing "name": this one, `RemoveNameRequired` for a configuration to
// remove and `NameRequiredForCreate` for creation. Their English differs, so each can be read back
// to a translation of its own.
inline constexpr Loc::TWording NameRequired{"ProjectError.NameRequired",
                                            "Error: \"name\" is required - the name of the new configuration."};
// The second slot takes the characters that are not allowed; control characters are put in words
// because they could not be shown. A .dproj is XML in which the name also stands inside conditions
// such as '$(Config)'=='Release', where a quote in the name would end the string early.
inline constexpr Loc::TWording BadConfigName{
    "ProjectError.BadConfigName",
    "Error: the configuration name \"%s\" contains a character that would break the .dproj (not allowed: %s and control characters). Nothing was added."};
// There is no silent fallback to Base, as the parent decides which settings the new configuration
// starts from.
inline constexpr Loc::TWording ParentRequired{
    "ProjectError.ParentRequired",
    "Error: \"parent\" is required - the configuration the new one inherits from, e.g. \"Release\"."};
// Takes the project first and the configuration second, the reverse of `NoParent` and `NotAdded`.
// The names in the third slot let the caller choose a free one without another call.
inline constexpr Loc::TWording ConfigExists{
    "ProjectError.ConfigExists",
    "Error: %s already has a configuration named \"%s\". Existing: %s - nothing was added."};
// This text would also fit `NoConfigurationIn`: for a project App, "App to inherit from" would be
// read as the project's name. It therefore has to stay ahead of that wording in `All`.
inline constexpr Loc::TWording NoParent{
    "ProjectError.NoParent",
    "Error: no configuration named \"%s\" in %s to inherit from. Available: %s - nothing was added."};
// Rests on a second look at the list after the IDE was asked, so that an addition which failed
// without an error is not reported as done. `NotRemoved` and `StillInGroup` work the same way for
// removals.
inline constexpr Loc::TWording NotAdded{
    "ProjectError.NotAdded",
    "Error: the IDE did not add the configuration \"%s\" to %s - it is not listed afterwards."};
inline constexpr Loc::TWording RemoveNameRequired{"ProjectError.RemoveNameRequired",
                                                  "Error: \"name\" is required - the configuration to remove."};
// Refused by its name, whatever else holds for the project: the other configurations draw on it
// directly or through their parents, so taking it out would leave them without a root.
inline constexpr Loc::TWording RemoveBase{
    "ProjectError.RemoveBase",
    "Error: \"Base\" is the root every configuration inherits from and cannot be removed. Nothing was removed."};
// Takes the configuration, then the project. It is the counterpart of `ActivePlatform`, and both
// send the caller to project_set_config first.
inline constexpr Loc::TWording RemoveActive{
    "ProjectError.RemoveActive",
    "Error: \"%s\" is the active configuration of %s - switch to another one with project_set_config first. Nothing was removed."};
// The second slot lists the heirs, which have to go from the bottom upwards: with ReleaseSetup
// below Release, ReleaseSetup is removed first and Release after it.
inline constexpr Loc::TWording RemoveParent{
    "ProjectError.RemoveParent",
    "Error: other configurations inherit from \"%s\" (%s) - remove them first. Nothing was removed."};
// Unlike the refusals above it, this one follows an attempt. It tells what the listing shows
// afterwards and gives no cause, as none is known.
inline constexpr Loc::TWording NotRemoved{
    "ProjectError.NotRemoved",
    "Error: the IDE did not remove the configuration \"%s\" from %s - it is still listed afterwards."};

inline constexpr Loc::TWording ProjectRequired{"ProjectError.ProjectRequired", "Error: \"project\" is required."};

// Two services are told apart: this one stands for access to the packages in general, while
// `PackageServices210` is needed for install and uninstall alone.
inline constexpr Loc::TWording PackageServices{"ProjectError.PackageServices",
                                               "Error: IOTAPackageServices not available"};
// The last number is the highest index allowed, not the count of packages. With 12 packages, an
// index of 12 gives "packageIndex 12 out of range (0..11)".
inline constexpr Loc::TWording PackageIndex{"ProjectError.PackageIndex", "Error: packageIndex %d out of range (0..%d)"};
// SetLoaded is not taken at its word: the state is read again afterwards, and this tells that it
// did not change. `StillLoaded` is the same for the opposite direction.
inline constexpr Loc::TWording StillUnloaded{"ProjectError.StillUnloaded",
                                             "Error: the package \"%s\" is still unloaded after SetLoaded(true)"};
inline constexpr Loc::TWording StillLoaded{"ProjectError.StillLoaded",
                                           "Error: the package \"%s\" is still loaded after SetLoaded(false)"};
inline constexpr Loc::TWording PackageRequired{"ProjectError.PackageRequired", "Error: parameter \"package\" required"};
inline constexpr Loc::TWording PackageServices210{"ProjectError.PackageServices210",
                                                  "Error: IOTAPackageServices210 (install/uninstall) not available"};
// Concerns the file on disk, whereas `NotInstalled` concerns the IDE's own list. A BPL can exist
// and still be missing from that list.
inline constexpr Loc::TWording BplNotFound{"ProjectError.BplNotFound", "Error: BPL file not found: %s"};
// The four actions are part of the text, so a further action means a change here and in its
// translation.
inline constexpr Loc::TWording UnknownAction{"ProjectError.UnknownAction",
                                             "Error: unknown action \"%s\" (use install | uninstall | load | unload)"};
inline constexpr Loc::TWording NotInstalled{"ProjectError.NotInstalled",
                                            "Error: package not found in installed list: %s"};
/// The action, and the package.
inline constexpr Loc::TWording HostPackage{
    "ProjectError.HostPackage",
    "Error: refusing to %s the host package \"%s\" (Kelm_IdeHost carries the running plugin/MCP infrastructure)"};

/// The project, and its files with unsaved changes.
inline constexpr Loc::TWording UnsavedSources{
    "ProjectError.UnsavedSources",
    "Error: %s has unsaved changes (%s) - removing it would make the IDE ask whether to save them. Save them first (editor_save_current_file), then retry. Nothing was removed."};
// Takes the project, then the program being debugged. Like `UnsavedSources` it is a condition to
// check before the removal starts, since the removal itself would bring about what it warns of.
inline constexpr Loc::TWording ProgramDebugged{
    "ProjectError.ProgramDebugged",
    "Error: the program of %s (%s) runs under the debugger - removing the project would end that debug session. Stop it first (debug_stop), then retry. Nothing was removed."};
// Takes the project, then the group. In a group of two the first project can go, and the second is
// then refused by this wording.
inline constexpr Loc::TWording OnlyProject{
    "ProjectError.OnlyProject",
    "Error: %s is the only project in the group %s - a group without projects is not left behind. Use project_open with newGroup=true to start another group instead. Nothing was removed."};
// Neither this nor `NotInGroup` says what was left undone, and both end without a full stop, which
// makes them fit `NothingRemoved`. The refusals above carry that sentence themselves.
inline constexpr Loc::TWording NoGroup{"ProjectError.NoGroup",
                                       "Error: no project group is open - there is no group to remove a project from"};
inline constexpr Loc::TWording NotInGroup{"ProjectError.NotInGroup", "Error: %s is not part of the project group %s"};
// Takes the project, then the group, and describes the group as it was listed after the attempt.
inline constexpr Loc::TWording StillInGroup{
    "ProjectError.StillInGroup",
    "Error: the IDE did not remove %s from the project group %s - it is still listed afterwards."};
/// The project, and the dialog.
inline constexpr Loc::TWording RemovalWaiting{
    "ProjectError.RemovalWaiting", "project_remove_from_group (%s) is waiting for an IDE dialog it raised: %s."};
// Takes the project and the seconds waited. The outcome is still open at this point, so the text
// must not claim that nothing was removed, and a repeated call could find the project already
// gone. `RemovalWaiting` is for the case in which a dialog was found to be the cause.
inline constexpr Loc::TWording RemovalTimedOut{
    "ProjectError.RemovalTimedOut",
    "Error: project_remove_from_group (%s) did not finish within %s s, and no IDE dialog could be named as the cause. The removal may still complete - check the group with ide_list_open_modules; the outcome is written to the Kelm tab of the IDE message window."};

/// The project or group, and one of the two below.
inline constexpr Loc::TWording NewGroupFailed{
    "ProjectError.NewGroupFailed",
    "Error: after closing everything, the IDE still did not start a new project group with %s. Now %s."};
// Fills the last slot of `NewGroupFailed`, which adds the full stop. With a group Main it ends:
// "Now the open project group is still Main with: App, Lib."
inline constexpr Loc::TWording GroupStill{"ProjectError.GroupStill", "the open project group is still %s with: %s"};
// The other ending for `NewGroupFailed`, which names the projects without a group around them.
inline constexpr Loc::TWording OpenProjects{"ProjectError.OpenProjects", "open projects: %s"};
/// TextFileErrors::Failed, the path as given, and the project.
inline constexpr Loc::TWording ResolvedAgainst{"ProjectError.ResolvedAgainst",
                                               "%s (resolved from \"%s\" against project %s)"};
// Takes the subject of the call and the seconds waited. As the add may still finish, the project's
// files should be looked at before the call is made again; the same goes for `RemovalTimedOut` and
// `CreateTimedOut`.
inline constexpr Loc::TWording AddTimedOut{
    "ProjectError.AddTimedOut",
    "Error: project_add_file (%s) did not finish within %s s, and no IDE dialog could be named as the cause. The add may still complete - check the project with project_list_files; the outcome is written to the Kelm tab of the IDE message window."};
// The note behind the bar belongs to this wording and has no slot in front of it for an answer,
// unlike `LineBreakNote` and `DuplicateNote`, which hang theirs on whatever answer they are given.
inline constexpr Loc::TWording NotInProject{
    "ProjectError.NotInProject",
    "Error: File not in project: %s | NOTE: Use project_list_files for the exact fully-qualified path - it lists all project files, including non-module files like the project .res."};
// Windows paths normally ignore case, so for Main.pas and main.pas the new file would seem to
// exist already. Two calls get there: Main.pas to MainX.pas, then MainX.pas to main.pas.
inline constexpr Loc::TWording SameFile{
    "ProjectError.SameFile",
    "Error: oldPath and newPath name the same file (%s). A rename that only changes letter case is not supported - rename via an intermediate name."};
// Together with `NewExists` and `NoNewFolder` this covers what has to hold before a rename starts:
// the old file is there, the new one is not, and the folder for it exists. The folder is not
// created on the caller's behalf.
inline constexpr Loc::TWording OldNotFound{"ProjectError.OldNotFound", "Error: oldPath not found: %s"};
inline constexpr Loc::TWording NewExists{"ProjectError.NewExists", "Error: newPath already exists: %s"};
inline constexpr Loc::TWording NoNewFolder{"ProjectError.NoNewFolder",
                                           "Error: the directory of newPath does not exist: %s"};
// Takes the file and the project, and so suits a call that names both; `NotInProject` names the
// file alone.
inline constexpr Loc::TWording NotPartOf{"ProjectError.NotPartOf",
                                         "Error: %s is not part of project %s - project_list_files lists its files"};
// A unit with a form consists of two files, and both new names must be free. Renaming Main.pas to
// Start.pas is refused when Start.dfm is there, even if Start.pas is not.
inline constexpr Loc::TWording FormExists{"ProjectError.FormExists",
                                          "Error: the form file would be renamed to %s, which already exists"};
/// The old and the new file, and for each one of the four below.
inline constexpr Loc::TWording NotRenamed{
    "ProjectError.NotRenamed", "Error: the IDE did not rename %s to %s (afterwards the old file %s, the new file %s)."};
// These are predicates without a subject, as `NotRenamed` names the file in front of each. A
// rename that left the disk untouched reads "afterwards the old file exists, the new file does not
// exist".
inline constexpr Loc::TWording OldExists{"ProjectError.OldExists", "exists"};
inline constexpr Loc::TWording OldGone{"ProjectError.OldGone", "is gone"};
inline constexpr Loc::TWording NewMissing{"ProjectError.NewMissing", "does not exist"};
inline constexpr Loc::TWording RenameArgs{"ProjectError.RenameArgs", "Error: oldPath and newPath are required"};
/// The file, the clause (one of the two below), and the directive.
inline constexpr Loc::TWording AddInsideConditional{
    "ProjectError.AddInsideConditional",
    "Error: %s was not added to the project: the %s ends inside the conditional directive %s, so a new entry in front of its \";\" would be compiled only under that condition. Nothing was changed - put the entry where it belongs with the editor tools, or close the conditional before the \";\" first."};
// Takes the file, the clause and the directive. An entry has to leave together with one of its
// commas. If B stands under an IFDEF and D under its ELSE, both between the same two commas,
// neither comma can go with B without breaking the list for D.
inline constexpr Loc::TWording RemoveSharesConditional{
    "ProjectError.RemoveSharesConditional",
    "Error: %s was not removed from the project: in the %s a conditional directive (%s) divides its entry from the separators on both sides, so taking it out would change which units the other conditions compile. Nothing was changed - edit the clause with the editor tools first, then remove the file."};
/// The file, the clause (one of the two below), and the directive, such as an `{$I file}`.
inline constexpr Loc::TWording RemoveBesideDirective{
    "ProjectError.RemoveBesideDirective",
    "Error: %s was not removed from the project: in the %s the directive %s stands between its entry and the separators on both sides, and what it brings in may need either of them. Nothing was changed - edit the clause with the editor tools first, then remove the file."};
inline constexpr Loc::TWording ContainsClause{"ProjectError.ContainsClause", "contains clause of %s"};
inline constexpr Loc::TWording UsesClause{"ProjectError.UsesClause", "uses clause of %s"};

// For a name that is not known as a platform at all. A known one can still be refused: by
// `PlatformNotInstalled` when this IDE lacks it, or by `PlatformUnsupported` when the project
// does.
inline constexpr Loc::TWording UnknownPlatform{"ProjectError.UnknownPlatform",
                                               "Error: unknown platform \"%s\" - known platforms: %s"};
inline constexpr Loc::TWording KindOneOf{"ProjectError.KindOneOf", "Error: kind must be one of: %s"};
inline constexpr Loc::TWording NameRequiredForCreate{"ProjectError.NameRequiredForCreate", "Error: name is required"};
// Kind text is the case in which the extension belongs to the name, since `IdentifierName` asks
// for a name without one. A folder in the name is refused because path is the argument for it.
inline constexpr Loc::TWording TextName{
    "ProjectError.TextName",
    "Error: for kind text, name is the file name with extension and without folder, e.g. \"notes.md\""};
// A dot divides the parts of a unit name, so in "App.Main" the "Main" is no extension. A form unit
// named like this takes the longer way that `DottedNeedsAdd` describes.
inline constexpr Loc::TWording IdentifierName{
    "ProjectError.IdentifierName",
    "Error: name must be a Delphi identifier (dots allowed) without extension, e.g. \"MyApp\" or \"App.Main\""};
inline constexpr Loc::TWording FrameworkOneOf{"ProjectError.FrameworkOneOf", "Error: framework must be one of: %s"};
// The opposite of `FormNeedsFramework`: there a framework is missing where one is needed, here one
// is given where it could mean nothing, as for kind text.
inline constexpr Loc::TWording FrameworkKinds{
    "ProjectError.FrameworkKinds", "Error: framework applies to projects and to kind form, frame and datamodule only"};
inline constexpr Loc::TWording FormNeedsFramework{"ProjectError.FormNeedsFramework",
                                                  "Error: a form, frame or data module needs framework VCL or FMX"};
// An argument that could have no effect is refused, not passed over in silence. `FormNameKinds`
// and `DfmKinds` do the same for theirs, and `MainFormKind` is narrower, as it allows kind form
// alone.
inline constexpr Loc::TWording AncestorKinds{"ProjectError.AncestorKinds",
                                             "Error: ancestor applies to kind form, frame and datamodule only"};
// The caller has to write the T. `AncestorNeedsProject` and `AncestorNotInProject` carry it in
// their own text, so their slot takes the name without it: for TBaseForm they get BaseForm, or the
// answer would read TTBaseForm.
inline constexpr Loc::TWording AncestorForm{
    "ProjectError.AncestorForm",
    "Error: ancestor is a class name starting with T, e.g. TForm, TFrame, TDataModule or a form class of the target project"};
inline constexpr Loc::TWording FormNameKinds{"ProjectError.FormNameKinds",
                                             "Error: formName applies to kind form, frame and datamodule only"};
// A T that the name already has is neither removed nor reused. The same rule stands behind
// `DfmClass`, `SourceLacksClass` and `FormVariable`, so a change to it concerns their texts as
// well.
inline constexpr Loc::TWording FormNameForm{
    "ProjectError.FormNameForm",
    "Error: formName is the component name of the form, an identifier such as \"frmMain\" - the class is always T + formName (TfrmMain), also for a name that starts with T (TheObject gives TTheObject)"};
inline constexpr Loc::TWording DfmKinds{"ProjectError.DfmKinds",
                                        "Error: dfm applies to kind form, frame and datamodule only"};
inline constexpr Loc::TWording MainFormKind{"ProjectError.MainFormKind", "Error: mainForm applies to kind form only"};
inline constexpr Loc::TWording ProjectNotUsed{
    "ProjectError.ProjectNotUsed",
    "Error: project is not used for kind %s - a new project goes into the open project group"};
// A new project needs its folder in any case, whereas `PathForFile` asks for one when a file is
// not added to a project.
inline constexpr Loc::TWording PathForKind{"ProjectError.PathForKind",
                                           "Error: path is required for kind %s: the folder the project files go into"};
inline constexpr Loc::TWording PlatformsForProjects{"ProjectError.PlatformsForProjects",
                                                    "Error: platforms applies to projects only"};
// The other way out is addToProject=false, which in turn makes path necessary, as `PathForFile`
// says. A file therefore gets its place from a project or from a path.
inline constexpr Loc::TWording ProjectForAdd{
    "ProjectError.ProjectForAdd",
    "Error: project is required while addToProject is true - name the project the file goes into"};
inline constexpr Loc::TWording PathForFile{"ProjectError.PathForFile",
                                           "Error: path is required for a file that is not added to a project"};
// The main form is the first one that the project source creates, so a form outside a project has
// no source that could make it so.
inline constexpr Loc::TWording MainFormNeedsAdd{"ProjectError.MainFormNeedsAdd",
                                                "Error: mainForm needs addToProject=true"};
// Takes the kind. For App.Main the work has two steps, creating the unit under a plain name and
// renaming it through its project, and the second step has nothing to work on without a project.
// `DottedRenameFailed` is for a failure between the two.
inline constexpr Loc::TWording DottedNeedsAdd{
    "ProjectError.DottedNeedsAdd",
    "Error: a %s whose unit name contains a dot needs addToProject=true: it is created under a name without dot and then renamed in its project. Pass project, or choose a name without dot."};
// Takes what was to be created and the seconds waited. A second call made too soon could meet the
// result of the first and be refused by `TargetExistsForCreate` or `UnitExists`.
inline constexpr Loc::TWording CreateTimedOut{
    "ProjectError.CreateTimedOut",
    "Error: project_create (%s) did not finish within %s s, and no IDE dialog could be named as the cause. The creation may still complete - check with ide_list_open_modules; the outcome is written to the Kelm tab of the IDE message window."};

// "Nothing was created" is a promise about the state left behind, here and in the texts below. It
// holds when the check comes before the IDE is asked to create anything, or when the new module
// has been closed unsaved again.
inline constexpr Loc::TWording PlatformNotInstalled{
    "ProjectError.PlatformNotInstalled", "Error: platform %s is not installed in this IDE. Nothing was created."};
// For a CreateModule that raised no error and yet handed back nothing usable. `ModuleNotCreated`
// is the same for a single file.
inline constexpr Loc::TWording NoProjectCreated{
    "ProjectError.NoProjectCreated", "Error: the IDE did not create the project (CreateModule returned no project)."};
/// The project file, and why (the IDE's message).
inline constexpr Loc::TWording ProjectNotSavedInGroup{
    "ProjectError.ProjectNotSavedInGroup",
    "Error: %s could not be saved: %s. Nothing was created: the new project was closed unsaved and taken out of the project group again."};
// Takes the same two arguments as `ProjectNotSavedInGroup`, and leaves out the claim that the
// project was taken out of a group.
inline constexpr Loc::TWording ProjectNotSaved{
    "ProjectError.ProjectNotSaved",
    "Error: %s could not be saved: %s. Nothing was created: the new project was closed unsaved."};
// Takes formName first, then the name from the dfm: with frmStart and a dfm that begins "object
// frmMain: TfrmMain", the slots are frmStart and frmMain. When both are given they have to agree.
inline constexpr Loc::TWording FormNameDiffers{
    "ProjectError.FormNameDiffers",
    "Error: formName %s differs from the form name %s in the first line of dfm - omit formName, the dfm already names the form. Nothing was created."};
// The slots are numbered because two arguments fill three places: 0 is the form's name, used
// twice, and 1 is the class found. For frmMain with class TMain it reads "names the form frmMain
// with class TMain - the class must be T + form name (TfrmMain)". Plain %s slots would need the
// name passed a second time.
inline constexpr Loc::TWording DfmClass{
    "ProjectError.DfmClass",
    "Error: the first line of dfm names the form %0:s with class %1:s - the class must be T + form name (T%0:s). Nothing was created."};
// Name and class both come from this first line, so `FormNameDiffers`, `DfmClass` and
// `SourceLacksDfmClass` can be told only once it has been read. From "object frmMain: TfrmMain" it
// gives frmMain and TfrmMain.
inline constexpr Loc::TWording DfmStart{
    "ProjectError.DfmStart",
    "Error: dfm must start with \"object <Name>: <TClass>\" (or inherited or inline instead of object) - the IDE takes the form class from that line. Nothing was created."};
// Takes the class from the caller's own dfm. `SourceLacksClass` is for the case without one, where
// the class is made from formName.
inline constexpr Loc::TWording SourceLacksDfmClass{
    "ProjectError.SourceLacksDfmClass",
    "Error: source does not declare %s = class(...), the class named in the first line of dfm. The IDE cannot load a form whose class the unit does not declare. Nothing was created."};
// Takes the class, then the form name it was made from. If the source declares TfrmMain while
// formName is Form1, the slots are TForm1 and Form1, and passing frmMain as formName settles it.
inline constexpr Loc::TWording SourceLacksClass{
    "ProjectError.SourceLacksClass",
    "Error: source does not declare %s = class(...), the class of the form file template (T + formName %s) - pass the formName whose T + formName is the class in source, or your own dfm. The IDE cannot load a form whose class the unit does not declare. Nothing was created."};
// Takes the variable, its type and the form's name. With "MainForm: TfrmMain" in a unit whose form
// is frmMain, the project source would get Application.CreateForm(TfrmMain, frmMain) and refer to
// a variable that the unit does not declare.
inline constexpr Loc::TWording FormVariable{
    "ProjectError.FormVariable",
    "Error: source declares the form variable %s: %s - it must carry the form name %s (the class is T + form name). The IDE writes that name into Application.CreateForm. Nothing was created."};
// For a call that gives no project in which to look for the class; `AncestorNotInProject` is for
// one whose project was searched without finding it.
inline constexpr Loc::TWording AncestorNeedsProject{
    "ProjectError.AncestorNeedsProject",
    "Error: ancestor T%s must be a form, frame or data module of the target project - pass project and addToProject=true"};
inline constexpr Loc::TWording AncestorNotInProject{
    "ProjectError.AncestorNotInProject",
    "Error: ancestor T%s is not a form, frame or data module of project %s. Add its unit to the project first. Nothing was created."};
/// The project, its framework, and the framework and kind asked for.
inline constexpr Loc::TWording OtherFramework{
    "ProjectError.OtherFramework",
    "Error: project %s uses framework %s - a %s %s cannot be added to it. Nothing was created."};
// Takes the framework, then the kind, in the order of the last two slots of `OtherFramework`. It
// is the case without a project, where that one has a project of the wrong framework.
inline constexpr Loc::TWording FrameworkNeedsProject{
    "ProjectError.FrameworkNeedsProject",
    "Error: a %s %s needs a project of that framework - pass project and addToProject=true"};
// Takes the project, the form and the unit that already holds it. The units may have different
// names and still clash here, since the project knows its forms by the form's name.
inline constexpr Loc::TWording FormExistsInProject{
    "ProjectError.FormExistsInProject",
    "Error: project %s already has a form named %s (unit %s). Nothing was created."};
// The name of the unit decides, not its folder: a Delphi project cannot hold two units of one
// name, wherever their files are.
inline constexpr Loc::TWording UnitExists{"ProjectError.UnitExists",
                                          "Error: project %s already contains a unit named %s. Nothing was created."};
inline constexpr Loc::TWording UnitNamedAsProject{
    "ProjectError.UnitNamedAsProject",
    "Error: project %s is itself named %s - a unit of the project cannot carry the project\'s name. Nothing was created."};
inline constexpr Loc::TWording ModuleNotCreated{"ProjectError.ModuleNotCreated",
                                                "Error: the IDE did not create the file (CreateModule returned nil)."};
// Takes the file and the IDE's message. The text vouches for two steps of undoing, closing the
// module unsaved and taking it out of the project, so it may be told only after both.
inline constexpr Loc::TWording ModuleNotSaved{
    "ProjectError.ModuleNotSaved",
    "Error: %s could not be saved: %s. Nothing was created: the new module was closed unsaved and taken out of its project again."};
// Holds even with overwrite=true: the editor keeps its own copy of an open file, which could later
// be saved over the new one.
inline constexpr Loc::TWording TargetOpenInIde{
    "ProjectError.TargetOpenInIde",
    "Error: %s is open in the IDE - it is never overwritten. Close it first or choose another name."};
// Of the three refusals for an occupied target this is the one that overwrite=true gets past;
// `TargetOpenInIde` and `TargetNotRegular` stand whatever the flag says.
inline constexpr Loc::TWording TargetExistsForCreate{
    "ProjectError.TargetExistsForCreate",
    "Error: %s already exists - pass overwrite=true to replace it, or choose another name. Nothing was created."};
inline constexpr Loc::TWording TargetNotRegular{
    "ProjectError.TargetNotRegular",
    "Error: %s is no regular file (a folder, device or pipe) and is never replaced - choose another name or path. Nothing was created."};
// Concerns a replacement that was allowed but failed on disk, with the reason in the second slot.
inline constexpr Loc::TWording CannotReplace{"ProjectError.CannotReplace",
                                             "Error: could not delete %s for overwrite: %s"};

/// What is wrong with it: the texts below, joined by "; ".
inline constexpr Loc::TWording CreatedBut{"ProjectError.CreatedBut", "Error: the project was created, but %s."};
// Starts in lower case and has no full stop because `CreatedBut` puts it inside a sentence. With a
// platform as the second problem, the two are joined as "...check the folder; platform Win64 is
// not enabled - enable it with project_set_platforms."
inline constexpr Loc::TWording FilesMissing{
    "ProjectError.FilesMissing",
    "these files are not on disk: %s - save the project with editor_save_all and check the folder"};
inline constexpr Loc::TWording PlatformNotEnabled{"ProjectError.PlatformNotEnabled",
                                                  "platform %s is not enabled - enable it with project_set_platforms"};
// The problem comes first here, while `CreatedBut` opens with the success. With `NoFormFile`
// inside it reads "Error: no form file (.dfm/.fmx) was written. The module was created - check it
// with ide_list_open_modules."
inline constexpr Loc::TWording ModuleCreatedBut{
    "ProjectError.ModuleCreatedBut", "Error: %s. The module was created - check it with ide_list_open_modules."};
/// The tool, its subject, the dialog's class, title and question or nothing, its buttons and handle, the work and what
/// to check.
inline constexpr Loc::TWording DialogWaiting{
    "ProjectError.DialogWaiting",
    "Error: %s (%s) is waiting for an IDE dialog it raised: %s (\"%s\").%s Buttons: %s. Answer it with ide_click_dialog(handle %s, button) - the %s continues once the dialog is answered. Then check %s; the outcome is written to the Kelm tab of the IDE message window."};

/// The work and what to check, inside DialogWaiting.
inline constexpr Loc::TWording TheAdd{"ProjectError.TheAdd", "add"};
// Goes with `TheAdd`, as `CheckModules` goes with `TheCreation`. `DialogWaiting` then says "the
// add continues once the dialog is answered. Then check the project with project_list_files", so
// neither phrase brings an article or a stop that the frame already has.
inline constexpr Loc::TWording CheckFiles{"ProjectError.CheckFiles", "the project with project_list_files"};
inline constexpr Loc::TWording TheCreation{"ProjectError.TheCreation", "creation"};
inline constexpr Loc::TWording CheckModules{"ProjectError.CheckModules", "the result with ide_list_open_modules"};

/// Notes after an answer, which they frame: the answer (empty where the note is made) and what the note tells.
inline constexpr Loc::TWording LineBreakNote{
    "ProjectError.LineBreakNote",
    "%s | NOTE: the project source had %d line break(s) that were not CRLF - it was converted to CRLF before the IDE changed it (the IDE miscalculates its write positions in such a file); its undo history is cleared"};
// Nothing but the answer varies. With an empty answer the text begins with its space and bar, so
// it can be put behind an answer as it stands.
inline constexpr Loc::TWording DuplicateNote{
    "ProjectError.DuplicateNote",
    "%s | NOTE: The IDE checks the DPR uses-clause, not the DPROJ. If the unit is in uses but missing from DPROJ, remove it from the DPR uses-clause first, then call project_add_file again."};
// Takes the answer, then the project. A single space joins the two, not the bar used by the notes
// above, so the answer has to end as a full sentence.
inline constexpr Loc::TWording RenameConversionNote{
    "ProjectError.RenameConversionNote",
    "%s The project source of %s had line breaks that were not CRLF and was converted to CRLF before the rename (the IDE miscalculates its write positions in such a file); its undo history is cleared."};

/// What went wrong: the texts below, joined by "; ".
inline constexpr Loc::TWording RenamedBut{"ProjectError.RenamedBut", "The file was renamed, but %s."};
// A unit's usual resource directive looks for a form file with the unit's own name, so a form file
// left under the old name is no longer found.
inline constexpr Loc::TWording FormNotRenamed{"ProjectError.FormNotRenamed",
                                              "the form file %s was not renamed along with the unit"};
// Takes the file, the unit name it declares and the one expected. If Main.pas became Start.pas but
// kept its first line, this reads: Start.pas declares "unit Main;" - the projects expect Start.
inline constexpr Loc::TWording DeclaresOther{"ProjectError.DeclaresOther",
                                             "%s declares \"unit %s;\" - the projects expect %s"};
// Takes the project, then the file it still names. The advice is to remove and add because the
// rename cannot be repeated: the file has already left its old name.
inline constexpr Loc::TWording StillReferences{
    "ProjectError.StillReferences",
    "project %s still references %s - fix it with project_remove_file and project_add_file"};
// Together with `DfmForFmx` and `FmxForDfm` this covers three ways for the form file to turn out
// wrong: none was written, a .dfm for an FMX form, or a .fmx where a .dfm was wanted.
inline constexpr Loc::TWording NoFormFile{"ProjectError.NoFormFile", "no form file (.dfm/.fmx) was written"};
inline constexpr Loc::TWording DfmForFmx{"ProjectError.DfmForFmx", "the IDE wrote a .dfm although the form is FMX"};
inline constexpr Loc::TWording FmxForDfm{"ProjectError.FmxForDfm", "the IDE wrote a .fmx although a .dfm was expected"};
// Takes the class that was found, then the one that was wanted, for instance "the form class is
// TForm1, expected TfrmMain".
inline constexpr Loc::TWording OtherFormClass{"ProjectError.OtherFormClass", "the form class is %s, expected %s"};
// Takes the name without a dot under which the unit now exists, then the dotted one that was asked
// for. The first step is not undone, so the caller has a usable unit under the wrong name.
inline constexpr Loc::TWording DottedRenameFailed{
    "ProjectError.DottedRenameFailed",
    "the IDE cannot create a form unit with a dot in its name directly, so it was created as %s, and renaming it to %s failed"};
inline constexpr Loc::TWording RenamedNotOpen{"ProjectError.RenamedNotOpen", "the renamed module is not open"};

/// The frames that end another refusal come first, so that the refusal inside them is read by the wordings after them;
/// the more particular wording of two that a text could follow comes first, and the frames around a text from
/// elsewhere ("Error: %s. Nothing was changed.", "Error: %s: %s") come last.
inline constexpr auto All =
    Loc::Joined(std::array{LineBreakNote, DuplicateNote, RenameConversionNote, NothingBuilt, NothingRemoved},
                std::array{TheAdd,
                           RenamedBut,
                           FormNotRenamed,
                           DeclaresOther,
                           StillReferences,
                           NoFormFile,
                           DfmForFmx,
                           FmxForDfm,
                           OtherFormClass,
                           DottedRenameFailed,
                           RenamedNotOpen,
                           CheckFiles,
                           TheCreation,
                           CheckModules,
                           CreatedBut,
                           FilesMissing,
                           PlatformNotEnabled,
                           ModuleCreatedBut,
                           DialogWaiting,
                           PlatformNotInstalled,
                           NoProjectCreated,
                           ProjectNotSavedInGroup,
                           ProjectNotSaved,
                           FormNameDiffers,
                           DfmClass,
                           DfmStart,
                           SourceLacksDfmClass,
                           SourceLacksClass,
                           FormVariable,
                           AncestorNeedsProject,
                           AncestorNotInProject,
                           OtherFramework,
                           FrameworkNeedsProject,
                           FormExistsInProject,
                           UnitExists,
                           UnitNamedAsProject,
                           ModuleNotCreated,
                           ModuleNotSaved,
                           TargetOpenInIde,
                           TargetExistsForCreate,
                           TargetNotRegular,
                           CannotReplace,
                           UnknownPlatform,
                           KindOneOf,
                           NameRequiredForCreate,
                           TextName,
                           IdentifierName,
                           FrameworkOneOf,
                           FrameworkKinds,
                           FormNeedsFramework,
                           AncestorKinds,
                           AncestorForm,
                           FormNameKinds,
                           FormNameForm,
                           DfmKinds,
                           MainFormKind,
                           ProjectNotUsed,
                           PathForKind,
                           PlatformsForProjects,
                           ProjectForAdd,
                           PathForFile,
                           MainFormNeedsAdd,
                           DottedNeedsAdd,
                           CreateTimedOut,
                           NewGroupFailed,
                           GroupStill,
                           OpenProjects,
                           ResolvedAgainst,
                           AddTimedOut,
                           NotInProject,
                           SameFile,
                           OldNotFound,
                           NewExists,
                           NoNewFolder,
                           NotPartOf,
                           FormExists,
                           NotRenamed,
                           OldExists,
                           OldGone,
                           NewMissing,
                           RenameArgs,
                           AddInsideConditional,
                           RemoveSharesConditional,
                           RemoveBesideDirective,
                           ContainsClause,
                           UsesClause,
                           UnsavedSources,
                           ProgramDebugged,
                           OnlyProject,
                           NoGroup,
                           NotInGroup,
                           StillInGroup,
                           RemovalWaiting,
                           RemovalTimedOut,
                           PackageServices,
                           PackageIndex,
                           StillUnloaded,
                           StillLoaded,
                           PackageRequired,
                           PackageServices210,
                           BplNotFound,
                           UnknownAction,
                           NotInstalled,
                           HostPackage,
                           ProjectRequired,
                           PassEither,
                           CannotTarget,
                           NoPlatforms,
                           ActivePlatform,
                           NameRequired,
                           BadConfigName,
                           ParentRequired,
                           ConfigExists,
                           NoParent,
                           NotAdded,
                           RemoveNameRequired,
                           RemoveBase,
                           RemoveActive,
                           RemoveParent,
                           NotRemoved,
                           NoConfigurationIn,
                           PlatformDisabled,
                           PlatformUnsupported,
                           OptionValue,
                           OneOf,
                           WholeNumber,
                           TrueOrFalse,
                           VersionForm,
                           KeyValueForm,
                           InheritAdvice,
                           OptionRequired,
                           UnknownOption,
                           UnknownBuildMode,
                           UnknownMode,
                           ModeNotForOption,
                           ValueRequired,
                           ResolvedCopy,
                           InheritMismatch,
                           VersionNotInEffect,
                           NotANonNegative,
                           NoMain,
                           InksealTooOld,
                           InksealMissing,

                           CompileHost,
                           BareNoBuilder,
                           BuildStillRunning,
                           CleanStillRunning,
                           NoProjectFallback,
                           PathRequired,
                           ActionServices,
                           OpenFailed,
                           UnsavedBeforeNewGroup,
                           CloseAllFailed,
                           CleanHost,
                           NoBuilder,
                           CleanWhileDebugging,
                           CleanFailed,
                           CleanSucceeded,
                           FileAdded,
                           BuildSummarySigning,
                           BuildSummaryCancelled,
                           BuildSummarySucceeded,
                           BuildSummaryFailed,
                           NoBase,
                           NoConfiguration,
                           NoPlatform,
                           PlatformUnresolved,
                           NoConfigurations},
                BuildGuardErrors::All, IdeErrors::All, DebugErrors::All, WindowErrors::All, std::array{NothingChanged},
                TextFileErrors::All);

} // namespace ProjectErrors

/// An error of a project tool, as agents read it, in the Kelm tab's language beside the English.
Loc::TBilingual ProjectErrorText(std::string_view AEnglish);
/// The same for project_compile, whose answer also says why the signing after the build failed, in the signing
/// plug-in's words.
Loc::TBilingual CompileErrorText(std::string_view AEnglish);

} // namespace Kelm::Mcp
