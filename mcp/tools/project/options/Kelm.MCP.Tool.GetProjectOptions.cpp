// project_get_options: every option of one configuration and platform, as a build uses it.
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/project/Kelm.MCP.Project.Wordings.h"
#include "mcp/tools/project/Kelm.MCP.ProjectTools.h"
#include "mcp/tools/project/options/Kelm.MCP.ProjectOptions.Reports.h"
#include "mcp/tools/project/options/Kelm.MCP.Tool.Options.h"
#include "platform/runtime/Failure.h"

namespace Kelm::Mcp {

namespace {

// Agents read this text to interpret the answer. Names such as "buildChain", "details",
// "ideDiffers" and "resolvedCopyDiffers" are keys that `DescribeOptions` and `AddDifferences`
// write, so a key renamed there must be renamed here. The pieces are joined without a separator,
// hence the space at the end of each.
constexpr char Description[] =
    "Returns compiler and project options: output directory, unit output directory, the package output "
    "directories (bplOutputDir for the .bpl, dcpOutputDir for the .dcp - a package does not put its .bpl "
    "into outputDir), search path, conditional defines, unit scope names, runtime packages (usePackages, the "
    "list - its detail says with \"linkedAtRuntime\" whether it takes effect - and linkWithRuntimePackages, "
    "the switch), the debugger settings (runParams, debuggerCwd, debuggerEnvVars, debuggerIncludeSystemVars, "
    "debuggerHostApplication), the resource compiler for the project's .rc files (resourceCompiler, "
    "resourceCodePage, resourceOutputDir - their detail lists the \"allowedValues\" where there is a fixed "
    "set), the build events (preBuildEvent, postBuildEvent, preLinkEvent, their ...IgnoreExitCode switches, "
    "postBuildEventExecuteWhen), the version information (version, verInfoKeys, the individual VerInfo_* "
    "numbers and flags) and the build configuration. BUILD EVENTS are stored twice by the IDE: in the "
    "configuration nodes and as a resolved copy per configuration and platform after the import of the "
    "Delphi targets (lines joined with &&). That copy is evaluated last, so the build runs it - \"value\" is "
    "the copy whenever there is one. The detail shows both places as one value under \"resolvedCopy\": "
    "\"present\", the copy's \"value\", \"fromNodes\" (what the nodes give, in the same && form) and "
    "\"matches\". Fields whose copy does not match are listed in \"resolvedCopyDiffers\" - a build would run "
    "the copy, not what the options dialog shows. The copy is read from the .dproj as last saved; unsaved "
    "changes are not in it. Base and a read without platform have no copy. Every value is the one the BUILD "
    "uses for that configuration and platform: it is formed the way MSBuild evaluates the .dproj, along the "
    "nodes listed in \"buildChain\" (e.g. Base, Base/Win32, Release, ReleaseSetup, ReleaseSetup/Win32). The "
    "IDE's options dialog can show something else: it lets the platform node of a derived configuration "
    "(ReleaseSetup/Win32) inherit from its parent's platform node (Release/Win32), which MSBuild never "
    "applies there. Where the two differ, the field's detail carries the IDE's value as \"ideShows\", and "
    "\"ideDiffers\" names those fields. Exception: the debugger settings are read by the IDE alone (no build "
    "target looks at them) - their value is the one the IDE hands to the debugger. The \"version\" entry is "
    "the drift check: its detail reports the number built from the four VerInfo_* fields, the "
    "FileVersion/ProductVersion carried inside VerInfo_Keys, which of those properties this node holds "
    "itself (\"locallySet\" - the rest only look right because they are inherited and will follow the "
    "parent), and an \"inconsistency\" text whenever the two sources disagree. Compare two platforms by "
    "reading the same configuration twice. Read from the same build configuration project_set_options writes "
    "to, so the two always agree. Defaults to the ACTIVE configuration and platform - what the next compile "
    "uses; pass config/platform to inspect another node of the tree. Besides the plain values, \"details\" "
    "reports per field what this node itself carries (\"own\" - empty when it holds no value of its own), "
    "what it inherits (\"inherited\") and whether inheritance is on (\"merged\" - the $(DCC_UnitSearchPath) "
    "tail that pulls in the global IDE library path). These are the PROJECT'S OWN values. The global IDE "
    "library path - where all installed components and most libraries (DevExpress, TMS, ...) live - is "
    "inherited on top of them through that tail and is deliberately NOT repeated here, so a unit can be "
    "perfectly reachable although it appears nowhere in these values. Read that list with "
    "ide_list_library_paths before concluding that a path is missing. Change any of it with "
    "project_set_options, never by editing the .dproj.";

// "The values above" relies on `DescribeOptions` adding the plain values before it calls
// `AddDifferences`.
constexpr char IdeDiffersNote[] =
    "The IDE's options dialog shows other values for the fields in \"ideDiffers\" than the build uses (see "
    "\"ideShows\" in their details). The values above are the build's.";

// Separate from the note on the dialog, because one answer can carry both: a field may differ in
// the IDE's view, in its saved copy, or in each.
constexpr char CopyDiffersNote[] =
    "For the build events in \"resolvedCopyDiffers\" the saved .dproj holds a resolved copy that differs "
    "from the configuration nodes (see \"resolvedCopy\" in their details). A build runs the copy; the "
    "options dialog shows the nodes. Setting the event in Project > Options > Building > Build Events "
    "rewrites the copies.";

// Configuration and platform may stay blank. Their defaults are looked up when the call runs,
// since the user can switch the active ones between two calls.
struct TGetOptionsArgs
{
    // A blank project is dealt with in `GetProjectOptions`, where `NonBlankArg` gets this tool's
    // own wording for it.
    TPathArg Project{
        "project",
        "Project name or path (e.g. \"MyApp.dproj\"). Required - there is no fallback to the active project, "
        "which the user may have switched.",
        RequiredWordedByTool};
    TNameArg Config{
        "config",
        "Configuration to read (e.g. \"Debug\", \"Release\", or \"Base\" for the values shared by all of them). "
        "Default: the active configuration."};
    TArg<std::string> Platform{"platform", "Platform to read (Win32, Win64, ...). Default: the active platform."};
};

/// A platform that was asked for must have a node. The active one need not: the chain then does without.
std::string PlatformToRead(const TGetOptionsArgs& AArgs, const IOTAProjectOptionsConfigurations& AConfigurations,
                           std::string_view AConfiguration)
{
    const auto platform = Trim(ArgString(AArgs.Platform));
    // For a given platform the name is taken from the node that was found, not from the argument,
    // so the answer and the reports use the name that the tree holds.
    return platform.empty() ? AConfigurations.GetActivePlatformName()
                            : ResolveBuildConfiguration(AConfigurations, AConfiguration, platform)->GetPlatform();
}

// Works from the finished details alone and asks the IDE nothing, so it must run after each option
// has its report.
void AddDifferences(TJson& AAnswer, const TJson& ADetails)
{
    auto ideDiffers = TJson::Array();
    auto copyDiffers = TJson::Array();
    for (const auto& [name, detail] : ADetails.Members()) {
        // The presence of the key is the signal, whatever its value: even an empty "ideShows"
        // counts as a difference.
        if (detail.Has("ideShows"))
            ideDiffers.Append(name);
        // The default of true matters: an option without a resolved copy has no "matches" and must
        // not be listed. Just an explicit false puts a name here, for example preBuildEvent when
        // its copy is out of step with the nodes.
        if (!detail["resolvedCopy"]["matches"].AsBool(true))
            copyDiffers.Append(name);
    }
    // Each list is added together with its note or not at all, so a reader may take a missing
    // "ideDiffers" to mean that no field differs.
    if (ideDiffers.Count() > 0)
        AAnswer.Add("ideDiffers", ideDiffers).Add("note", IdeDiffersNote);
    if (copyDiffers.Count() > 0)
        AAnswer.Add("resolvedCopyDiffers", copyDiffers).Add("resolvedCopyNote", CopyDiffersNote);
}

// A side detail of the answer: if reading it fails, the result is an empty text and the options
// are still reported.
std::string TargetExtension(const IOTAProject& AProject)
{
    // Declared outside the lambda so that it keeps its empty value when the call inside fails
    // before the assignment.
    std::string extension;
    CatchFailure([&] { extension = AProject.GetProjectOptions()->GetOptionValue("TargetExtension").value_or(""); });
    return extension;
}

// Must run on the main thread, as it walks the IDE's configuration tree. First it settles
// configuration and platform, then it reports on each option, and last it lifts the plain values
// out of the reports.
TJson DescribeOptions(const TGetOptionsArgs& AArgs, const IOTAProject& AProject)
{
    const auto configurations = RequireOptionsConfigurations(AProject);
    const auto given = Trim(ArgString(AArgs.Config));
    // From here on the name is never blank, so the lookups of the node and of the platform both
    // work with the same configuration.
    const auto configuration = given.empty() ? configurations->GetActiveConfigurationName() : given;
    // Looked up without a platform: this is the configuration's own node, and the platform is
    // passed beside it to `OptionReport` and `BuildMSBuildChain`.
    const auto node = ResolveBuildConfiguration(*configurations, configuration);
    const auto platform = PlatformToRead(AArgs, *configurations, configuration);
    // Loaded once before the loop, so that all options are compared with the same state of the
    // copies and the work is not repeated for each.
    const auto copies = LoadResolvedCopies(AProject.GetFileName());

    auto details = TJson::Object();
    for (const auto& option : ProjectOptionTable())
        details.Add(option.Name, OptionReport(*node, platform, option, copies));
    // Configuration and platform are those that were read, while the two active ones show what is
    // selected in the IDE, so a caller can tell whether it looked at another node.
    auto answer =
        TJson::Object({{"project", ProjectFileName(AProject)},
                       {"configuration", configuration},
                       {"platform", platform},
                       {"activeConfiguration", configurations->GetActiveConfigurationName()},
                       {"activePlatform", configurations->GetActivePlatformName()},
                       {"buildChain", TJson::ArrayOf(BuildMSBuildChain(*node, platform), &TMSBuildStep::Name)},
                       {"details", details}});
    // Repeats each value at the top level, so that details.outputDir.value can also be read as
    // outputDir. Option names share that level with "project", "platform" and the other keys
    // above, so a new option must not take one of those names.
    for (const auto& [name, detail] : details.Members())
        answer.Add(name, detail["value"]);
    AddDifferences(answer, details);
    return answer.Add("targetExtension", TargetExtension(AProject));
}

TMcpToolResult GetProjectOptions(const TGetOptionsArgs& AArgs)
{
    // Checked before the switch to the main thread, so that a call without a project is turned
    // down without involving the IDE.
    const auto project = NonBlankArg(AArgs.Project, NoProjectFallbackText);
    // The lambda borrows the arguments and the project name by reference, which holds because its
    // result is needed before this statement can finish. What `RequireOpenProject` returns lives
    // until `DescribeOptions` is done.
    return SyncToolOnMainThread([&] { return DescribeOptions(AArgs, *RequireOpenProject(project)); }).Format();
}

} // namespace

void RegisterGetOptionsTool(TToolRegistry& ARegistry)
{
    // Needs a name: an unnamed temporary would be destroyed at the end of its own line, before the
    // tool is added.
    const TToolFamily family(ARegistry, ProjectErrorText);
    ARegistry.Add({.Name = "project_get_options",
                   .Description = Description,
                   .Annotations = {.ReadOnly = true},
                   .ReturnType = mrtJson},
                  GetProjectOptions);
}

} // namespace Kelm::Mcp
