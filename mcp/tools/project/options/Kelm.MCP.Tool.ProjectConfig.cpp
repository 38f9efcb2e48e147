// The tools for build configurations and target platforms. Each answers with what the IDE reports afterwards.
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/project/Kelm.MCP.Project.Wordings.h"
#include "mcp/tools/project/Kelm.MCP.ProjectTools.h"
#include "mcp/tools/project/options/Kelm.MCP.ProjectOptions.Configurations.h"
#include "mcp/tools/project/options/Kelm.MCP.ProjectOptions.Values.h"
#include "mcp/tools/project/options/Kelm.MCP.Tool.Options.h"
#include "platform/runtime/Unicode.h"

namespace Kelm::Mcp {

namespace {

// Builds and registers five tools: one reads a project's configurations and platforms, four change
// them through the IDE's own interfaces. The four changing tools run through AddChangingTool,
// which takes the IDE lock, requires a project, runs a check that needs just the arguments, and
// then hands the open project to the change function. A change function validates against the
// project first, edits, queries the IDE again for its JSON answer, and ends in SaveAndAnswer,
// which saves if something changed. Refusals are thrown as EToolRefusal or returned as
// JsonErrorResult, both ahead of the save. The reading tool takes neither the lock nor the save
// path.
constexpr char GetDescription[] =
    "Returns the active build configuration and platform of a project, the platforms enabled in it, and "
    "every configuration it defines - each with the \"parent\" it inherits from (null for Base) and its "
    "\"childCount\" (child configurations, not platform nodes). Use it before project_compile or debug_run "
    "to check what you are about to build - Debug and Release usually differ in output directory, so a smoke "
    "test against the wrong one silently uses a stale executable. Switch with project_set_config, or pass "
    "platform/configuration to project_compile.";

// The promise of "changed:false" without a save rests on SetConfig handing the result of
// SwitchBuildTarget unaltered to SaveAndAnswer. Change one and this text has to follow.
constexpr char SetDescription[] =
    "Switches the active build CONFIGURATION (Debug / Release / any custom one) and/or the active PLATFORM "
    "(Win32 / Win64 / ...) of a project through the IDE itself, and saves the project file so the change "
    "survives a restart. Never edit the .dproj to do this: it is a nested XML tree, and the IDE buffer "
    "writes its own view back on the next save - a one-line configuration edit has been observed to drop 34 "
    "unit references. This is where the active build target is chosen: project_clean and debug_run act on "
    "whatever is active here; project_compile also does unless it is given its own platform/configuration. "
    "Pass config, platform, or both; at least one is required. Only platforms ENABLED in the project can be "
    "made active - a disabled one (e.g. Linux64 in a Windows project) is rejected. The answer reports the "
    "state read back from the IDE, not the requested value, plus \"changed\": if the requested state is "
    "already active, nothing is switched or saved and the answer says changed:false.";

// "Nothing is changed" on a rejection holds because SetPlatforms resolves both lists and tests the
// active platform before it touches the first one.
constexpr char PlatformsDescription[] =
    "Enables or disables target platforms of a project (Win32, Win64, ...) through the IDE - what the "
    "Projects window does with \"Target Platforms > Add Platform\" and its enable/disable switch - and saves "
    "the project file. Only an enabled platform can be made active (project_set_config) or built "
    "(project_compile). A platform the project type cannot target is rejected, and so is disabling the "
    "active platform; in both cases nothing is changed. The answer lists the enabled platforms read back "
    "from the IDE, which ones this call actually switched, and \"changed\" (false when every platform was "
    "already in the requested state - then the project is not saved).";

// The characters named here are a sample; the full set is RefusedNameCharacters. A new refusal has
// to sit in CheckNewConfig or, if it needs the project, in AddConfig ahead of AddConfiguration, or
// "nothing is added" stops being true.
constexpr char AddDescription[] =
    "Adds a build CONFIGURATION to a project as the child of an existing one, through the IDE - what the "
    "Configuration Manager does - and saves the project file. The new configuration inherits every setting "
    "from its parent (e.g. \"Release\"): without values of its own it builds like the parent, into the "
    "parent's output folder pattern with its own name for $(Config). Give it its own values afterwards with "
    "project_set_options (config=<name>, without platform). A name that already exists, an unknown parent "
    "and a name with characters that would break the .dproj (quotes, $, ;, ...) are rejected, and nothing is "
    "added. The answer is the state read back from the IDE like project_get_config, plus \"added\" with "
    "name, key, parent and platforms of the new configuration. project_remove_config removes it again. Never "
    "edit the .dproj to do this.";

// The three refusals promised here are the three tests in RequireRemovable, which runs before
// RemoveConfiguration.
constexpr char RemoveDescription[] =
    "Removes a build CONFIGURATION from a project through the IDE and saves the project file - the "
    "counterpart to project_add_config. Its own settings go with it. Refused for \"Base\", for the active "
    "configuration (switch first with project_set_config) and for a configuration other configurations "
    "inherit from (remove those first); in each case nothing is removed. The active configuration stays "
    "active: the IDE switches it while removing, the tool switches back and says so in \"note\". The answer "
    "is the state read back from the IDE like project_get_config, plus \"removed\". Never edit the .dproj to "
    "do this.";

// A view into the wording table, not a copy. GetConfig and AddChangingTool both pass it to
// NonBlankArg, so reading and changing tools word a missing project alike.
constexpr std::string_view NoProjectText = ProjectErrors::ProjectRequired.English;
// A set of single characters for find_first_of, not a sequence: "Release;2" is refused for its
// semicolon alone. The raw string lets quotes and the backslash stand unescaped, but a closing
// parenthesis placed directly before a double quote would end the literal early. The refusal text
// quotes the whole set, so an addition shows up there by itself.
constexpr std::string_view RefusedNameCharacters = R"('"$%@;<>()&*?|\/:)";

// Shared default for the Project field of the four changing tools, so their argument name and
// wording cannot drift apart.
TPathArg ChangedProjectArg()
{
    return {"project", "Project name (e.g. \"MyApp.dproj\") or full file path.", RequiredWordedByTool};
}

struct TGetConfigArgs
{
    TPathArg Project{
        "project",
        "Project name (e.g. \"MyApp.dproj\") or full file path. Pass it explicitly - do not rely on the active "
        "project, it may have been switched.",
        RequiredWordedByTool};
};

// Neither Config nor Platform is marked as required, since each may be left out when the other is
// given. CheckTarget enforces that rule at call time.
struct TSetConfigArgs
{
    TPathArg Project = ChangedProjectArg();
    // Argument and RequireEither take a TArg<std::string>, so a TNameArg has to remain usable as
    // one.
    TNameArg Config{
        "config",
        "Configuration name, e.g. \"Debug\" or \"Release\". Case-insensitive; an unknown name is rejected with "
        "the list of the ones this project defines. Optional since the platform can be switched on its own - but "
        "config or platform must be given."};
    TArg<std::string> Platform{
        "platform",
        "Platform name, e.g. \"Win32\" or \"Win64\". Case-insensitive; a platform that is not enabled in the "
        "project is rejected with the list of enabled ones. Optional - but config or platform must be given."};
};

// Both lists may be given in one call. Enabling runs first and disabling second, so a call can
// bring in one platform and drop another with a single save.
struct TSetPlatformsArgs
{
    TPathArg Project = ChangedProjectArg();
    TArg<std::string> Enable{
        "enable",
        "Platforms to enable, semicolon-separated, e.g. \"Win64\" or \"Win32;Win64\". Case-insensitive. Optional "
        "- but enable or disable must be given."};
    TArg<std::string> Disable{
        "disable",
        "Platforms to disable, semicolon-separated. The active platform cannot be disabled - switch it first "
        "with project_set_config. Optional - but enable or disable must be given."};
};

// Blank names and bad characters are caught by CheckNewConfig without a project; whether the name
// is free and the parent exists is decided in AddConfig.
struct TAddConfigArgs
{
    TPathArg Project = ChangedProjectArg();
    TNameArg Name{"name",
                  "Name of the new configuration, e.g. \"ReleaseSetup\". Must not exist in the project yet "
                  "(case-insensitive).",
                  RequiredWordedByTool};
    TNameArg Parent{
        "parent",
        "Existing configuration the new one inherits from, e.g. \"Release\" or \"Base\". Case-insensitive; an "
        "unknown name is rejected with the list of the ones the project defines.",
        RequiredWordedByTool};
};

struct TRemoveConfigArgs
{
    TPathArg Project = ChangedProjectArg();
    TNameArg Name{
        "name",
        "Name of the configuration to remove. Case-insensitive; an unknown name is rejected with the list of the "
        "ones the project defines.",
        RequiredWordedByTool};
};

// A node without a parent gives a default TJson, which is the null the tool description promises
// for Base. Used for the configuration list and for the "added" entry alike.
TJson ConfigParentJson(const IOTABuildConfiguration& ANode)
{
    const auto parent = ANode.GetParent();
    return parent ? TJson(parent->GetName()) : TJson();
}

// Reads everything from the IDE at the moment of the call, so a changing tool has to call it after
// its edit, or the answer would show the old state. Callers add their own keys to the returned
// object.
TJson BuildConfigState(IOTAProject& AProject)
{
    const auto configurations = RequireOptionsConfigurations(AProject);
    const auto active = configurations->GetActiveConfigurationName();
    // "active" is decided by comparing names, not nodes: with "Release" active, the entry called
    // Release gets true and the others false. The lambda refers to the local name and must not
    // outlive this function.
    const auto describe = [&](const TConfigNode& ANode) {
        return TJson::Object({{"name", ANode->GetName()},
                              {"active", UnicodeSameText(ANode->GetName(), active)},
                              {"parent", ConfigParentJson(*ANode)},
                              {"childCount", ANode->GetChildCount()}});
    };
    return TJson::Object({{"project", ProjectFileName(AProject)},
                          {"activeConfiguration", active},
                          {"activePlatform", configurations->GetActivePlatformName()},
                          {"platforms", TJson::ArrayOf(GetEnabledPlatforms(AProject))},
                          {"configurations", TJson::ArrayOf(AllConfigurations(*configurations), describe)}});
}

// Takes the answer by value because the outcome of the save is written into it before it is
// formatted. The flag from AddProjectSaveOutcome becomes the second member of the result, so a
// failed save marks the whole call as failed even though the edit is already in the IDE.
TMcpToolResult SaveAndAnswer(IOTAProject& AProject, bool AChanged, TJson AAnswer)
{
    const bool unsaved = AddProjectSaveOutcome(AAnswer, SaveIfChanged(AProject, AChanged));
    return {AAnswer.Format(), unsaved};
}

/// A tool that changes a project: ACheck sees the arguments first, then AChange runs on the main thread. It answers
/// JSON, and is refused while a dialog is open.
template <typename TArgs>
void AddChangingTool(TToolRegistry& ARegistry, TMcpToolInfo ARecord, void (*ACheck)(const TArgs&),
                     TMcpToolResult (*AChange)(const TArgs&, IOTAProject&))
{
    // Set here for all changing tools, so the records in RegisterConfigTools leave it out. It has
    // to happen before the record is moved into the registry.
    ARecord.ReturnType = mrtJson;
    // Captures by value because the registry keeps the closure after this function has returned;
    // references to the two function pointers would dangle. The inner lambda may capture by
    // reference, as it is used while this call is still running.
    const auto body = [=](const TArgs& AArgs) {
        // Taken first and held until the result is built, so the check, the change, the read-back
        // and the save of one call form a single unit.
        const TIdeLock lock;
        // Tested ahead of ACheck: a call that lacks both the project and, say, the new name is
        // told about the project first.
        const auto project = NonBlankArg(AArgs.Project, NoProjectText);
        ACheck(AArgs);
        return WithOpenProject(project, [&](IOTAProject& AProject) { return AChange(AArgs, AProject); });
    };
    // TArgs is spelled out because it cannot be deduced from a closure, unlike the plain function
    // GetConfig below.
    ARegistry.Add<TArgs>(std::move(ARecord), body, {.RefuseIfDialogOpen = true});
}

// Trims, so " Debug " is looked up as "Debug" and an argument of mere blanks counts as not given.
// Checks and change functions both read through here and therefore see the same text.
std::string Argument(const TArg<std::string>& AArg)
{
    return Trim(ArgString(AArg));
}

// Blank counts as missing: config "  " without a platform is refused, while an empty config with
// platform "Win64" passes and reaches RequireBuildTarget with an empty configuration. The message
// takes both names from the arguments themselves.
void RequireEither(const TArg<std::string>& AFirst, const TArg<std::string>& ASecond)
{
    if (Argument(AFirst).empty() && Argument(ASecond).empty())
        throw EToolRefusal(Format(ProjectErrors::PassEither, AFirst.Name(), ASecond.Name()));
}

// Finds the project and reads its state inside one main-thread call, so both see the same moment.
// Formatting needs no IDE access and happens after that call has returned.
TMcpToolResult GetConfig(const TGetConfigArgs& AArgs)
{
    const auto project = NonBlankArg(AArgs.Project, NoProjectText);
    return SyncToolOnMainThread([&] { return BuildConfigState(*RequireOpenProject(project)); }).Format();
}

void CheckTarget(const TSetConfigArgs& AArgs)
{
    RequireEither(AArgs.Config, AArgs.Platform);
}

TMcpToolResult SetConfig(const TSetConfigArgs& AArgs, IOTAProject& AProject)
{
    // Called for its check alone, the result is dropped. BuildConfigState needs the same interface
    // after the switch, so a project without it has to be stopped here, before anything is
    // changed.
    RequireOptionsConfigurations(AProject);
    // RequireBuildTarget resolves configuration and platform together before SwitchBuildTarget
    // starts, so an unknown platform cannot leave a half-done switch with just the configuration
    // changed.
    const bool changed =
        SwitchBuildTarget(AProject, RequireBuildTarget(AProject, {Argument(AArgs.Config), Argument(AArgs.Platform)}));
    auto answer = BuildConfigState(AProject).Add("changed", changed);
    if (!changed)
        answer.Add("note", "The requested configuration/platform is already active - nothing was switched or saved.");
    return SaveAndAnswer(AProject, changed, answer);
}

/// The platforms of a list argument, as the IDE spells them.
TStringArray PlatformsArgument(const IOTAProject& AProject, const TArg<std::string>& AArg)
{
    // The platforms the project can target, not the enabled ones: a platform to be enabled is
    // usually still disabled and would not be found otherwise.
    const auto possible = AProject.GetSupportedPlatforms();
    auto platforms = SplitListValue(ArgString(AArg));
    // Iterates by reference to overwrite each entry with the IDE's spelling: "win32;WIN64" becomes
    // Win32 and Win64. One entry that is not found refuses the whole call.
    for (auto& platform : platforms) {
        const auto index = IndexOfText(possible, platform);
        // Tests whether there is an index at all; position 0 is a valid hit.
        if (!index)
            throw EToolRefusal(
                Format(ProjectErrors::CannotTarget, ProjectFileName(AProject), platform, Join(possible, ", ")));
        platform = possible[*index];
    }
    return platforms;
}

void CheckPlatforms(const TSetPlatformsArgs& AArgs)
{
    RequireEither(AArgs.Enable, AArgs.Disable);
}

TMcpToolResult SetPlatforms(const TSetPlatformsArgs& AArgs, IOTAProject& AProject)
{
    const auto platforms = Supports<IOTAProjectPlatforms>(&AProject);
    if (!platforms)
        return JsonErrorResult(Format(ProjectErrors::NoPlatforms));
    // Both lists are resolved before the first switch. A misspelled name in "disable" therefore
    // also keeps "enable" from being applied.
    const auto enable = PlatformsArgument(AProject, AArgs.Enable);
    const auto disable = PlatformsArgument(AProject, AArgs.Disable);
    if (const auto active = IndexOfText(disable, AProject.GetCurrentPlatform()))
        return JsonErrorResult(Format(ProjectErrors::ActivePlatform, disable[*active], ProjectFileName(AProject)));

    TStringArray enabled, disabled;
    // Records just the platforms that were really switched. With Win32 already on, enabling
    // "Win32;Win64" reports Win64 alone, and "changed" is true because of it.
    for (const auto& platform : enable)
        if (EnsurePlatformEnabled(AProject, platform))
            enabled.push_back(platform);
    // A platform that is already off is skipped, so it neither appears under "disabled" nor causes
    // a save. A name given twice is switched at its first turn and skipped at the second.
    for (const auto& platform : disable)
        if (platforms->GetSupported(platform) && platforms->GetEnabled(platform)) {
            platforms->SetEnabled(platform, false);
            disabled.push_back(platform);
        }
    const bool changed = !enabled.empty() || !disabled.empty();
    return SaveAndAnswer(AProject, changed,
                         TJson::Object({{"project", ProjectFileName(AProject)},
                                        {"platforms", TJson::ArrayOf(GetEnabledPlatforms(AProject))},
                                        {"changed", changed},
                                        {"enabled", TJson::ArrayOf(enabled)},
                                        {"disabled", TJson::ArrayOf(disabled)}}));
}

void CheckNewConfig(const TAddConfigArgs& AArgs)
{
    const auto name = Argument(AArgs.Name);
    if (name.empty())
        throw EToolRefusal(Format(ProjectErrors::NameRequired));
    // Control characters are refused before, by the rule for every name.
    if (name.find_first_of(RefusedNameCharacters) != std::string::npos)
        throw EToolRefusal(Format(ProjectErrors::BadConfigName, name, std::string_view(RefusedNameCharacters)));
    // Tests for blank alone; whether the parent exists can be told only from the project, in
    // AddConfig.
    if (Argument(AArgs.Parent).empty())
        throw EToolRefusal(Format(ProjectErrors::ParentRequired));
}

TMcpToolResult AddConfig(const TAddConfigArgs& AArgs, IOTAProject& AProject)
{
    const auto configurations = RequireOptionsConfigurations(AProject);
    const auto name = Argument(AArgs.Name);
    const auto file = ProjectFileName(AProject);
    // The same lookup serves three times here: to refuse a duplicate, to find the parent, and to
    // confirm the result.
    if (FindBuildConfiguration(*configurations, name))
        return JsonErrorResult(
            Format(ProjectErrors::ConfigExists, file, name, ConfigurationNamesText(*configurations)));
    const auto parent = FindBuildConfiguration(*configurations, Argument(AArgs.Parent));
    if (!parent)
        return JsonErrorResult(
            Format(ProjectErrors::NoParent, Argument(AArgs.Parent), file, ConfigurationNamesText(*configurations)));

    configurations->AddConfiguration(name, *parent);
    // Looks the new node up again rather than relying on the call having worked. If it is not
    // there, the tool answers with an error and saves nothing.
    const auto added = FindBuildConfiguration(*configurations, name);
    if (!added)
        return JsonErrorResult(Format(ProjectErrors::NotAdded, name, file));
    auto answer = BuildConfigState(AProject);
    answer.Add("added", TJson::Object({{"name", added->GetName()},
                                       {"key", added->GetKey()},
                                       {"parent", ConfigParentJson(*added)},
                                       {"platforms", TJson::ArrayOf(added->GetPlatforms())}}));
    // Compares the nodes themselves. A different parent is a warning and not an error: the
    // configuration exists by now, so it is saved and the answer shows where it ended up.
    if (added->GetParent() != parent)
        answer.Add("warning", fmt::format(R"(The IDE did not put "{}" under "{}" - see "parent".)", added->GetName(),
                                          parent->GetName()));
    return SaveAndAnswer(AProject, true, answer);
}

void CheckConfigToRemove(const TRemoveConfigArgs& AArgs)
{
    if (Argument(AArgs.Name).empty())
        throw EToolRefusal(Format(ProjectErrors::RemoveNameRequired));
}

/// Returns the name as the IDE spells it.
std::string RequireRemovable(const TRemoveConfigArgs& AArgs, const IOTAProject& AProject,
                             const IOTAProjectOptionsConfigurations& AConfigurations)
{
    const auto node = RequireBuildConfiguration(AProject, Argument(AArgs.Name), &ProjectErrors::NothingRemoved);
    // The order decides the message: if Base is active, the caller learns that Base cannot be
    // removed rather than being told to switch first.
    if (node == AConfigurations.GetBaseConfiguration())
        throw EToolRefusal(Format(ProjectErrors::RemoveBase));
    if (node == AConfigurations.GetActiveConfiguration())
        throw EToolRefusal(Format(ProjectErrors::RemoveActive, node->GetName(), ProjectFileName(AProject)));
    if (node->GetChildCount() > 0)
        throw EToolRefusal(
            Format(ProjectErrors::RemoveParent, node->GetName(), ConfigurationNamesText(ChildConfigurations(*node))));
    // Hands back a copied name and no node, because RemoveConfig still needs it after the node has
    // been removed.
    return node->GetName();
}

TMcpToolResult RemoveConfig(const TRemoveConfigArgs& AArgs, IOTAProject& AProject)
{
    const auto configurations = RequireOptionsConfigurations(AProject);
    const auto name = RequireRemovable(AArgs, AProject, *configurations);
    // Must be read before the removal, since the IDE may change the active configuration during it
    // and the former target could not be restored afterwards.
    const auto before = ActiveBuildTarget(AProject);
    configurations->RemoveConfiguration(name);
    if (FindBuildConfiguration(*configurations, name))
        return JsonErrorResult(Format(ProjectErrors::NotRemoved, name, ProjectFileName(AProject)));

    // False means the IDE had left the target alone, and then the answer carries no note.
    const bool switchedBack = SwitchBuildTarget(AProject, before);
    const auto active = configurations->GetActiveConfigurationName();
    auto answer = BuildConfigState(AProject).Add("removed", name);
    // Judged by what is active after switching back. With Debug active, suppose the IDE moves to
    // Base while Release is removed: if Debug is active again the answer gets the note, if Base
    // still is, the warning. In both cases the removal stands and is saved.
    if (!UnicodeSameText(active, before.Configuration))
        answer.Add(
            "warning",
            fmt::format(
                "The IDE switched the active configuration from \"{}\" to \"{}\" while removing, and switching back "
                "failed - use project_set_config.",
                before.Configuration, active));
    else if (switchedBack)
        answer.Add(
            "note",
            fmt::format("The IDE switched the active configuration while removing; \"{}\" was made active again.",
                        before.Configuration));
    return SaveAndAnswer(AProject, true, answer);
}

} // namespace

void RegisterConfigTools(TToolRegistry& ARegistry)
{
    // Needs a name: an unnamed temporary would be destroyed before the first tool is registered,
    // while this one spans all five.
    const TToolFamily family(ARegistry, ProjectErrorText);
    // Registered directly and without RefuseIfDialogOpen, unlike the changing tools.
    ARegistry.Add({.Name = "project_get_config",
                   .Description = GetDescription,
                   .Annotations = {.ReadOnly = true},
                   .ReturnType = mrtJson},
                  GetConfig);
    AddChangingTool(ARegistry,
                    {.Name = "project_set_config", .Description = SetDescription, .Annotations = {.Idempotent = true}},
                    CheckTarget, SetConfig);
    AddChangingTool(
        ARegistry,
        {.Name = "project_set_platforms", .Description = PlatformsDescription, .Annotations = {.Idempotent = true}},
        CheckPlatforms, SetPlatforms);
    // Not marked idempotent, because a second identical call finds the name taken and is refused.
    AddChangingTool(ARegistry, {.Name = "project_add_config", .Description = AddDescription}, CheckNewConfig,
                    AddConfig);
    AddChangingTool(
        ARegistry,
        {.Name = "project_remove_config", .Description = RemoveDescription, .Annotations = {.Destructive = true}},
        CheckConfigToRemove, RemoveConfig);
}

} // namespace Kelm::Mcp
