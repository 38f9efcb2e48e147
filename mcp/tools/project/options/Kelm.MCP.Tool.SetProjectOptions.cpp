// project_set_options: writes one option, saves the project, and checks what a build would now use.
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/project/Kelm.MCP.Project.Wordings.h"
#include "mcp/tools/project/Kelm.MCP.ProjectTools.h"
#include "mcp/tools/project/options/Kelm.MCP.ProjectOptions.Reports.h"
#include "mcp/tools/project/options/Kelm.MCP.ProjectOptions.Writer.h"
#include "mcp/tools/project/options/Kelm.MCP.Tool.Options.h"
#include "platform/os/Path.h"

namespace Kelm::Mcp {

namespace {

// Writes one option into one configuration or platform node and reports what the IDE holds
// afterwards. ReadRequest turns the arguments into a checked TOptionRequest before any project is
// touched; WriteOption then finds the node, applies the value, saves, and builds the answer from
// fresh reports. For the version and for options with a resolved copy, AddBuildCheck also compares
// what each build would take, and a mismatch makes the call an error although the write went
// through. The order apply, save, load copies, report is essential, because the copies are loaded
// by file name and have to come from the saved project.
constexpr char Description[] =
    "Writes a project option through the IDE and saves the project file - the counterpart of "
    "project_get_options, which reads the same values back. MOST LIBRARIES AND ALL INSTALLED COMPONENTS DO "
    "NOT BELONG HERE. DevExpress, TMS and the like are reached through the GLOBAL IDE library path (Tools > "
    "Options > Language > Delphi > Library), which every project inherits automatically through the "
    "$(DCC_UnitSearchPath) tail at the end of its own search path - so they need no project entry at all, "
    "and adding one creates a second route to the same library that drifts apart as soon as it moves. Call "
    "ide_list_library_paths to see what is already covered. This tool is for PROJECT-LOCAL, VENDORED folders "
    "- a vendor\\ or lib\\ subdirectory next to the .dproj - which is the case when a project fails to build "
    "with F2613 although the unit exists on disk. Appending or prepending a directory the global library "
    "path already covers is therefore skipped, not written, and listed under \"skipped\" in the answer. The "
    "comparison normalizes to absolute paths, so a relative \"..\\..\\Lib\" is recognized as the same folder "
    "as the absolute spelling. Entries containing $()-macros cannot be compared and are always written. "
    "mode=replace writes verbatim and does not apply that check. Never edit the .dproj to change these "
    "values: it is a nested XML tree, and the IDE buffer writes its own view back on the next save - a "
    "one-line edit has been observed to drop 34 unit references. List options (searchPath, defines, "
    "unitScopeNames, usePackages) keep their inherited values, and adding a value that is already present "
    "does not duplicate it. RUNTIME PACKAGES: usePackages is the package list of the Packages page; it only "
    "takes effect when linkWithRuntimePackages (UsePackages, \"Link with runtime packages\") is true - "
    "without it the program links statically whatever the list says. Both live in the PLATFORM nodes "
    "(Base_Win32/Base_Win64) in many projects, so pass platform=Win32 - writing to the configuration alone "
    "leaves the platform value in place, and that one wins on the next build. VERSION STAMPING: use "
    "option=version with config=Base - it writes the four VerInfo_* numbers AND FileVersion/ProductVersion "
    "inside VerInfo_Keys together, which is the pair that drifts apart when they are set one at a time (a "
    "project carrying 1.3.1.312 on Release/Win32 and 1.0.0.0 everywhere else is the normal outcome of "
    "setting them separately, and of autoIncVersion, which only ever bumps the one block it lives in; "
    "autoGenVersion makes the numeric version differ from FileVersion on every build). Writing to Base and "
    "then clearing the per-configuration overrides with mode=inherit makes that drift structurally "
    "impossible instead of repairing it each release. Setting a single key of VerInfo_Keys leaves "
    "CompanyName, LegalCopyright and Comments exactly as they were. option=version makes the version take "
    "effect for EVERYTHING below the node it writes to: without platform it also updates the platform nodes "
    "of that configuration and the configurations derived from it with their platforms (Base: all of them; "
    "Release: ReleaseSetup and the like) wherever an own value would otherwise hide the new one on build; "
    "the VerInfo_Keys block it writes is always the full effective block, never just the two version keys. "
    "The answer lists under \"builds\" what each configuration/platform will actually stamp; if any of them "
    "does not match, the call fails (isError) even though something was written. option=version with "
    "mode=inherit takes the version back on the same reach: it removes the node's own numbers and block, and "
    "in the platform nodes and derived configurations below it the FileVersion/ProductVersion of an own "
    "VerInfo_Keys block follow the numbers that apply there afterwards - a block that then equals the "
    "inherited one is removed. Numbers in platform nodes stay (the IDE's autoIncVersion keeps them per "
    "platform). \"builds\" then checks that texts and numbers agree everywhere and fails the call if not. "
    "RESOURCE SCRIPTS: a .rc file entered in the project as <RcCompile> (project_add_file does that) is "
    "compiled by the IDE on every build, with the compiler chosen by resourceCompiler. The default brcc "
    "(brcc32) fails on resource names containing dots and on a UTF-8 BOM, and reads UTF-8 without BOM as "
    "Windows-1252 - non-ASCII text then breaks without any message. resourceCompiler=rc handles all of that; "
    "for .rc files without BOM also set resourceCodePage=65001. Write both to Base (the default target), so "
    "every configuration and platform compiles its resources the same way. BUILD EVENTS: the IDE stores each "
    "build event twice - in the configuration node the tool writes, and as a resolved copy per configuration "
    "and platform in a group after the import of the Delphi targets (lines joined with &&). That copy is "
    "evaluated last, so a build runs the copy whenever there is one; the IDE rewrites it from the nodes on "
    "every save. After writing and saving, the tool therefore reads the saved .dproj back and lists under "
    "\"builds\" for every configuration/platform the write reaches what the build takes (\"value\"), what "
    "the nodes give (\"fromNodes\") and the copy (\"resolvedCopy\", null when there is none). If a copy does "
    "not match, the call fails (isError) although the node was written: the build would still run the old "
    "command. Commands go one per line; a line $(PostBuildEvent) (or $(PreBuildEvent), ...) includes the "
    "commands of the parent nodes, as the IDE's dialog writes it. That line is not stored as text: it "
    "switches on the node's inheritance (\"merged\"), and the IDE writes the marker itself - stored as text "
    "it would end up in the copy as a command. A project with build events makes the IDE ask on its first "
    "build after every IDE restart whether it may be trusted; project_compile reports that question "
    "(dialogOpen) instead of answering it. The answer reports the state read back from the IDE, not the "
    "requested value, and always names the configuration and platform it acted on: \"target\" for the node "
    "written, \"effective\" for the active configuration and platform. Both give the values the build uses "
    "(as project_get_options does); where the IDE's options dialog shows something else - a derived "
    "configuration's platform node, see project_get_options - the IDE's value is there as \"ideShows\". If "
    "the IDE reports an error while saving the project (it can, e.g. right after a debug session ended), the "
    "values are still read back; the IDE's message comes as \"saveWarning\" with \"saved\", and the call is "
    "an error only if the project file was not written. With changed:false nothing is saved; if the IDE "
    "still holds unsaved changes then (e.g. from an earlier call whose save failed), the answer says so with "
    "\"pendingSave\": true - save the project with editor_save_current_file and its .dproj, or everything "
    "with editor_save_all.";

// Prose for the caller; the names that really work are those FindProjectOption knows. A new option
// needs an entry there and a mention here, while the refusal texts pick it up through
// ProjectOptionNames.
constexpr char OptionDescription[] =
    "Which option to write: searchPath (DCC_UnitSearchPath), defines (DCC_Define), unitScopeNames "
    "(DCC_Namespace), usePackages (DCC_UsePackage - the runtime packages the project links against; "
    "platform-node caveat above), linkWithRuntimePackages (UsePackages - true/false, switches the list on), "
    "outputDir (DCC_ExeOutput - the .exe/.dll; a package's .bpl does NOT go there), unitOutputDir "
    "(DCC_DcuOutput), bplOutputDir (DCC_BplOutput - where a package puts its .bpl), dcpOutputDir "
    "(DCC_DcpOutput - a package's .dcp; empty = the IDE default), runParams (Debugger_RunParams - the Run > "
    "Parameters command line; debug_run can set it directly via its \"parameters\" argument). DEBUGGER (read "
    "only by the IDE when it starts the program, not by a build): debuggerCwd (Debugger_CWD - working "
    "directory; empty = the debugger default), debuggerEnvVars (Debugger_EnvVars - the environment block as "
    "one text of Name=Value pairs separated by \";\", often ending in $(Debugger_EnvVars); written as a "
    "whole, mode=inherit removes this node's own block), debuggerIncludeSystemVars "
    "(Debugger_IncludeSystemVars - true/false), debuggerHostApplication (Debugger_HostApplication - the host "
    ".exe for a DLL or package). RESOURCE COMPILER (for the project's .rc files): resourceCompiler "
    "(BRCC_CompilerToUse - brcc = brcc32, the IDE default; rc = resinator via cgrc, ships with Delphi; msrc "
    "= rc.exe from the Windows SDK; any other value is rejected), resourceCodePage (BRCC_CodePage - whole "
    "number, e.g. 65001 for UTF-8 files without BOM), resourceOutputDir (BRCC_OutputDir - where the .res is "
    "written; empty = the project folder). BUILD EVENTS (Project > Options > Building > Build Events; see "
    "above): preBuildEvent (PreBuildEvent), postBuildEvent (PostBuildEvent), preLinkEvent (PreLinkEvent - "
    "only C++Builder projects run it, CodeGear.Delphi.Targets has no pre-link step) - each the commands, one "
    "per line; preBuildEventIgnoreExitCode, postBuildEventIgnoreExitCode, preLinkEventIgnoreExitCode "
    "(true/false); postBuildEventExecuteWhen (Always = after every build, TargetOutOfDate = only when the "
    "output file changed; any other value is rejected). VERSION INFO: version (writes the four VerInfo_* "
    "numbers AND FileVersion/ProductVersion inside VerInfo_Keys in one go - use this one for release "
    "stamping, see below), verInfoKeys (the Name=Value block itself), majorVersion, minorVersion, "
    "releaseVersion, buildVersion, verInfoLocale (whole numbers), includeVerInfo, autoIncVersion, "
    "autoGenVersion (VerInfo_AutoGenVersion, \"Auto generate build number\": every build stamps release = "
    "days since 2000-01-01 and build = seconds/2 since midnight into the numeric version, while FileVersion "
    "in verInfoKeys stays as it is), verInfoPreRelease, verInfoDebug, verInfoSpecial, verInfoPrivate, "
    "verInfoDLL (true/false). Same names project_get_options returns.";

// The rule about empty values is enforced in ReadRequest, the rules for single options by
// ValidateOptionValue.
constexpr char ValueDescription[] =
    "The value. For list options this is semicolon-separated and may carry several entries at once; for "
    "verInfoKeys it is semicolon-separated Name=Value pairs; for version it is "
    "\"Major.Minor.Release.Build\"; for resourceCompiler one of brcc, rc, msrc; for a build event the "
    "commands, one per line (\"\\n\" or CRLF), stored with LF as the IDE does. May be empty only with "
    "mode=replace, which then clears the field (not for resourceCompiler, which only takes its listed "
    "values), or mode=inherit, which takes no value.";

// The defaults and restrictions told here are decided by DefaultOptionMode and IsModeAllowed, so a
// change there has to be repeated in this text.
constexpr char ModeDescription[] =
    "append (default for list and Name=Value options; adds at the end, and for verInfoKeys sets the named "
    "keys while leaving every other key untouched), prepend (adds in front, so it wins the search - lists "
    "only), remove (drops the given entries or keys), replace (overwrites the whole field; the default for "
    "single-value options), inherit (deletes this node's OWN value so the parent configuration applies "
    "again). inherit is NOT the same as replace with an empty value: that stores an empty own value and cuts "
    "inheritance off, which is how a Release/Win32 block ends up carrying a version its Win64 sibling never "
    "sees. A mode that does not apply to the chosen option is rejected, not silently swapped.";

// Repeated in each entry under "skipped", so that an entry explains itself when read alone.
constexpr char SkipReason[] =
    "Already reachable through the global IDE library path, which this project inherits via the "
    "$(DCC_UnitSearchPath) tail - a project-local entry would be a second route to the same library. Use "
    "ide_list_library_paths to see that list.";

// Worded as "possibly" because HasUnsavedChanges is asked without naming a project: the unsaved
// change may belong to some other file.
constexpr char PendingSaveNote[] =
    "The value was already in effect, so nothing was saved - but the IDE still holds unsaved changes, "
    "possibly this project's options from an earlier call whose save failed. Save this project with "
    "editor_save_current_file and its .dproj (editor_save_all saves everything), then check the project file.";

// The arguments after all checks that need no project. It is filled by position in ReadRequest, so
// the order of the fields matters, above all among the neighbouring strings, where a swap would
// still compile.
struct TOptionRequest
{
    std::string Project;
    // A reference, not a copy: the option description has to outlive the request. It is the entry
    // FindProjectOption points to.
    const TMcpProjectOption& Option;
    TMcpOptionMode Mode;
    // Kept exactly as sent, including blanks at the ends, unlike the trimmed names around it.
    std::string Value;
    // May be empty, as may the platform; ResolveBuildConfiguration then decides which node is
    // meant.
    std::string Configuration;
    std::string Platform;
};

struct TSetOptionsArgs
{
    TPathArg Project{
        "project",
        "Project name (e.g. \"MyApp.dproj\") or full file path. Required - there is no fallback to the active "
        "project, because writing a search path into the wrong project only surfaces days later at build time.",
        RequiredWordedByTool};
    TArg<std::string> Option{"option", OptionDescription, Required};
    // Optional in the schema: mode "inherit" takes no value. The tool refuses a missing one for every other mode.
    TArg<std::string> Value{"value", ValueDescription};
    // Carries no default of its own, because the default depends on the option: ModeArgument asks
    // DefaultOptionMode when it is blank.
    TArg<std::string> Mode{"mode", ModeDescription};
    TNameArg Config{
        "config",
        "Configuration to write to. Default \"Base\" - its values apply to every configuration. Pass \"Debug\" "
        "or \"Release\" to write to one of them only."};
    TArg<std::string> Platform{
        "platform",
        "Platform to write to (Win32, Win64, ...). Default empty = write to the configuration itself, which "
        "applies to all its platforms."};
};

// Returns the entry itself and not a copy, so that TOptionRequest can keep a reference to it. A
// blank name and an unknown one get different messages, both listing the valid names.
const TMcpProjectOption& OptionArgument(const TSetOptionsArgs& AArgs)
{
    const auto name = Trim(ArgString(AArgs.Option));
    if (name.empty())
        throw EToolRefusal(Format(ProjectErrors::OptionRequired, ProjectOptionNames()));
    if (const auto* option = FindProjectOption(name))
        return *option;
    throw EToolRefusal(Format(ProjectErrors::UnknownOption, name, ProjectOptionNames()));
}

TMcpOptionMode ModeArgument(const TSetOptionsArgs& AArgs, const TMcpProjectOption& AOption)
{
    const auto name = Trim(ArgString(AArgs.Mode));
    // A blank mode does not reach TryParseOptionMode, so the refusal that follows means a name was
    // given and not recognized.
    const auto mode = name.empty() ? DefaultOptionMode(AOption) : TryParseOptionMode(name);
    if (!mode)
        throw EToolRefusal(Format(ProjectErrors::UnknownMode, name, OptionModeNames()));
    // Runs for a default mode as well as for a given one. The refusal names the option's kind and
    // the modes it does allow, so the caller can correct the call without another lookup.
    if (!IsModeAllowed(AOption, *mode))
        throw EToolRefusal(Format(ProjectErrors::ModeNotForOption, OptionModeName(*mode), AOption.Name,
                                  OptionKindName(AOption.Kind), AllowedModesText(AOption)));
    return *mode;
}

TOptionRequest ReadRequest(const TSetOptionsArgs& AArgs)
{
    // The order is project, option, mode, value, and the first failure is the one reported. The
    // later steps depend on the earlier ones: the mode is judged against the option, the value
    // against both.
    const auto project = NonBlankArg(AArgs.Project, NoProjectFallbackText);
    const auto& option = OptionArgument(AArgs);
    const auto mode = ModeArgument(AArgs, option);
    const auto value = ArgString(AArgs.Value);
    // Blanks count as empty for this test alone. A value of two spaces is refused with append, but
    // with replace or inherit it goes on to ValidateOptionValue, which has the last word. The
    // option alone cannot settle this, which is why it comes after the mode has been resolved.
    if (TrimView(value).empty() && mode != omReplace && mode != omInherit)
        throw EToolRefusal(Format(ProjectErrors::ValueRequired));
    ValidateOptionValue(option, mode, value);
    return {project, option, mode, value, Trim(ArgString(AArgs.Config)), Trim(ArgString(AArgs.Platform))};
}

// Picks the wording for the one error AddBuildCheck can raise. That function lets just the version
// and options with a resolved copy through, so once the first test has failed, the remaining two
// texts are about the version.
std::string BuildMismatchText(const TOptionRequest& ARequest, const std::string& AConfiguration)
{
    // Has to come first: taking back a build event with inherit should speak of the copy and not
    // of version numbers.
    if (ARequest.Option.ResolvedCopy)
        return Format(ProjectErrors::ResolvedCopy, ARequest.Option.MSBuildProperty);
    if (ARequest.Mode == omInherit)
        return Format(ProjectErrors::InheritMismatch, AConfiguration);
    return Format(ProjectErrors::VersionNotInEffect, ARequest.Value, AConfiguration);
}

/// The version and the build events are stated in several places, so a write can succeed and yet not take effect.
void AddBuildCheck(TJson& AAnswer, const TOptionRequest& ARequest, IOTABuildConfiguration& AConfiguration,
                   const std::string& APlatform, const TResolvedCopies& ACopies)
{
    TJson builds;
    // With inherit the expected version is passed as empty, whatever the caller sent as a value,
    // since that mode sets none. The version test precedes the one for resolved copies, and other
    // options leave without a "builds" key.
    if (ARequest.Option.Kind == okVersion)
        builds = VersionReport(AConfiguration, APlatform, ARequest.Mode == omInherit ? "" : ARequest.Value);
    else if (ARequest.Option.ResolvedCopy)
        builds = ResolvedCopyReport(AConfiguration, APlatform, ARequest.Option, ACopies);
    else
        return;
    // Added on success too, so the caller can see what each build takes and not merely that
    // something failed.
    AAnswer.Add("builds", builds);
    // One entry that does not match is enough: three builds with matches true, true, false give an
    // "error". An empty list passes. WriteOption later turns the presence of that key into the
    // error flag of the result.
    if (!std::ranges::all_of(builds.Items(), [](const TJson& ABuild) { return ABuild["matches"].AsBool(); }))
        AAnswer.Add("error", BuildMismatchText(ARequest, AConfiguration.GetName()));
}

// Shows the caller's entry next to the global path it matched, since the two may be spelled
// differently and still name the same folder.
TJson DescribeSkipped(const TMcpSkippedPath& APath)
{
    return TJson::Object(
        {{"path", APath.Entry}, {"coveredByGlobalLibraryPath", APath.GlobalMatch}, {"reason", SkipReason}});
}

TMcpToolResult WriteOption(IOTAProject& AProject, const TOptionRequest& ARequest)
{
    const auto& option = ARequest.Option;
    const auto configurations = RequireOptionsConfigurations(AProject);
    // Two lookups on purpose. The first ignores the platform and gives the configuration that
    // reports and messages are about; the second gives the node that is written. With platform
    // Win32 on Release, the first is Release and the second its Win32 node.
    const auto configuration = ResolveBuildConfiguration(*configurations, ARequest.Configuration);
    const auto target = ResolveBuildConfiguration(*configurations, ARequest.Configuration, ARequest.Platform);
    // The node's spelling and not the agent's: the library path is found by the exact name.
    const auto platform = target->GetPlatform();
    // Read once and used for the fallback below, for the answer and for the "effective" report, so
    // these three agree with each other.
    const auto activePlatform = configurations->GetActivePlatformName();

    // The project folder and a platform go along for the comparison with the global library path.
    // A write to the configuration itself has no platform, so the active one stands in: writing to
    // Base while Win64 is active compares against the Win64 path.
    const auto write =
        ApplyProjectOption(*target, option, ARequest.Mode, ARequest.Value, ExtractFileDir(AProject.GetFileName()),
                           platform.empty() ? activePlatform : platform);
    // Skipped inside when nothing changed. The outcome is kept and added to the answer further
    // down, so a save that went wrong does not keep the reports from being built.
    const auto saved = SaveIfChanged(AProject, write.Changed);
    // Must follow the save, because the copies are loaded from the project file by name; loaded
    // earlier, they would show the state before this write. For options without such a copy the
    // set stays empty and the file is not loaded here.
    const auto copies = option.ResolvedCopy ? LoadResolvedCopies(AProject.GetFileName()) : TResolvedCopies();

    // "platform" repeats the request as it was sent, while "config" is the name of the node that
    // was found. A request without a configuration thus still learns which one was used.
    auto answer = TJson::Object({{"project", ProjectFileName(AProject)},
                                 {"option", option.Name},
                                 {"msbuildProperty", option.MSBuildProperty},
                                 {"mode", OptionModeName(ARequest.Mode)},
                                 {"config", configuration->GetName()},
                                 {"platform", ARequest.Platform},
                                 {"changed", write.Changed},
                                 {"activeConfiguration", configurations->GetActiveConfigurationName()},
                                 {"activePlatform", activePlatform}});
    // The key is left out when nothing was skipped. Skipped paths and a change can occur in one
    // call, if a list holds both covered and new folders.
    if (!write.Skipped.empty())
        answer.Add("skipped", TJson::ArrayOf(write.Skipped, DescribeSkipped));
    // Read from the IDE after the write, and taken through the configuration plus platform instead
    // of the written node, so the report can show the value in effect there and not just the
    // node's own.
    answer.Add("target", OptionReport(*configuration, platform, option, copies));
    // Without an active configuration "effective" is left out and the call goes on. Its difference
    // from "target" is the point: writing to Release while Debug is active may leave this report
    // unchanged.
    if (const auto active = configurations->GetActiveConfiguration())
        answer.Add("effective", OptionReport(*active, activePlatform, option, copies));
    // Checks the nodes below the written configuration, so it needs the same configuration and
    // platform as the "target" report.
    AddBuildCheck(answer, ARequest, *configuration, platform, copies);
    AddProjectSaveOutcome(answer, saved);
    // The comparison with true lets just a definite yes through; an answer that is not known adds
    // no note. After a real change this is not asked, as the save outcome already tells how that
    // went.
    if (!write.Changed && HasUnsavedChanges() == true)
        answer.Add("pendingSave", true).Add("pendingSaveNote", PendingSaveNote);
    // The error flag is derived from the "error" key, so whatever may add that key has to run
    // before this line. The full answer is returned in either case, with the reports that show how
    // far the write got.
    return {answer.Format(), answer.Has("error")};
}

TMcpToolResult SetProjectOptions(const TSetOptionsArgs& AArgs)
{
    // Held from before the arguments are read until the answer is complete, so no other holder of
    // the lock can change the project between the write and the reports.
    const TIdeLock lock;
    // Throws on bad arguments, so a refused call does not get as far as opening the project. The
    // lambda below refers to this local, which lives until WithOpenProject has returned its
    // result.
    const auto request = ReadRequest(AArgs);
    return WithOpenProject(request.Project, [&](IOTAProject& AProject) { return WriteOption(AProject, request); });
}

} // namespace

void RegisterSetOptionsTool(TToolRegistry& ARegistry)
{
    // A named object so that it still exists while the tool is registered; a temporary would be
    // gone by then.
    const TToolFamily family(ARegistry, ProjectErrorText);
    // Marked idempotent: repeating a call finds the value in effect, reports changed false and
    // saves nothing. An open dialog refuses the call up front, before the lock is taken in
    // SetProjectOptions.
    ARegistry.Add({.Name = "project_set_options",
                   .Description = Description,
                   .Annotations = {.Idempotent = true},
                   .ReturnType = mrtJson},
                  SetProjectOptions, {.RefuseIfDialogOpen = true});
}

} // namespace Kelm::Mcp
