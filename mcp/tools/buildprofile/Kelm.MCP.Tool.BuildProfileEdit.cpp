/*
 * Five MCP tools list, read, write, rename and delete the build profiles of a project or project
 * group. Each handler turns its raw arguments into checked text first, refusing blank ones before
 * the service is asked, then passes the work to the Anvilor service through CallAnvilor and
 * returns the answer as it is. Writing has one more step in between, which looks into the data for
 * names and texts the service would store unchecked. The handlers keep no state between calls. The
 * long descriptions are what a client learns the data format from, so a change in what the service
 * takes or answers needs the same change there.
 */
#include "mcp/tools/Kelm.MCP.ToolRegistrations.h"
#include "mcp/tools/buildprofile/Kelm.MCP.BuildProfile.Helper.h"

#include "buildprofiles/model/Kelm.Anvilor.ErrorWordings.h"
#include "mcp/core/dispatch/Kelm.MCP.Tools.TextArgs.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"

namespace Kelm::Mcp {
namespace {

// The pieces are adjacent literals that the compiler joins without a separator, so each piece but
// the last has to end in its own space or two words run together. The same holds for the
// descriptions below.
constexpr const char* ListDescription =
    "Lists the build profiles of a project, or with project=\"GROUP\" of the open project group (Kelm "
    "Anvilor). Returns \"profiles\" (the names), \"version\" (the version settings of the project or "
    "group), \"versionInfo\" (the managed texts of the version information, see buildprofile_get), "
    "\"available\" (what the IDE offers: the enabled platforms and existing configurations of a project, "
    "or the projects of the group with their profile names) and \"notes\" (problems found while loading "
    "and checking, e.g. a cell whose platform is no longer enabled). Read one profile with "
    "buildprofile_get. Needs the Kelm Anvilor plugin; mcp_server_status reports under \"anvilor\" "
    "whether it is loaded and whether profiles are set up.";

// How the two patterns combine, with x = 4, y = 7 and a build number of 23 in the project options:
// project "1.1.{x}.*" alone gives 1.1.4.23. In a group run with "*.{y}.*.*" only the second part
// comes from the group, so the same cell gets 1.7.4.23. The values are those after counting, so a
// variable that counts in this run is already one step further.
constexpr const char* GetDescription =
    "Returns one build profile completely - the form buildprofile_set takes back. Project profile: "
    "{\"scope\":\"project\", \"project\":<.dproj path>, \"profile\":<name>, "
    "\"cells\":[{\"platform\",\"config\"}], \"versionOnly\", \"version\":{\"pattern\", "
    "\"disableIdeAutoInc\", \"variables\"}, \"versionInfo\":{<key>: <value>}, "
    "\"available\":{\"platforms\", \"configs\"}, \"notes\":[]}. \"versionOnly\" belongs to the project "
    "profile: true = a run only writes version number and version information into its cells and does "
    "not start the compiler (also in a group run); Clean does nothing for it. Group profile "
    "(project=\"GROUP\"): {\"scope\":\"group\", \"group\":<.groupproj path>, \"profile\":<name>, "
    "\"hotkey\", \"items\":[{\"project\":<path relative to the group>, \"profile\":<project profile>}], "
    "\"version\":{\"pattern\", \"variables\"}, \"versionInfo\":{<key>: <value>}, "
    "\"available\":{\"projects\":[{\"project\", \"profiles\"}]}, \"notes\":[]}. \"version\" and "
    "\"versionInfo\" belong to the whole project or group, not only to this profile; \"available\" and "
    "\"notes\" are information only. \"version.pattern\" has four parts Major.Minor.Release.Build, each "
    "a number (0-65535), a variable {name} or \"*\": in a project \"*\" keeps the part from the project "
    "options (e.g. the build number the IDE counts), in the group \"*\" takes it from the project - the "
    "parts without \"*\" are what the group overrides in a group run. \"*.*.*.*\" manages no number. "
    "Example: project \"1.1.{x}.*\", group \"*.{y}.*.*\". \"version.variables\" maps a name to "
    "{\"value\" (current value), \"count\" (None|PerRun|PerStep - never, once per run, per built cell), "
    "\"onlyOnBuild\" (count on Build only, not on Make), \"resets\" (names of variables set to 0 for the "
    "whole run when this one counts; a group variable resets same-named variables of the group and of "
    "every project in the run)}. Counting happens when a run starts, Clean never counts. "
    "\"disableIdeAutoInc\" (project only) switches the IDE's auto-increment off in the built cell when "
    "the Anvilor sets the number. \"versionInfo\" holds the managed texts of the version information "
    "(CompanyName, FileDescription, InternalName, LegalCopyright, LegalTrademarks, OriginalFilename, "
    "ProgramID, ProductName, ProductVersion, Comments or an own key - never FileVersion, which follows "
    "the version number). They are written before every Make and Build; a key that is missing stays as "
    "it is in the project options. In a group run the group's value wins over the project's, per key. "
    "ProductVersion without an own value follows the version number when the Anvilor sets it. Values may "
    "contain {year}, {version}, {major}, {minor}, {release}, {build}, {project} and the variable names "
    "(value after counting; in a group run a group variable wins over a same-named project variable), "
    "filled in by the build. Needs the Kelm Anvilor plugin; mcp_server_status reports under \"anvilor\" "
    "whether it is loaded and whether profiles are set up.";

// Lists and maps behave differently on a partial write, and a client that mixes them up loses
// data: sending "cells" with one cell leaves the profile with that one cell, while sending
// "version.variables" with one name leaves the other variables alone and needs null to remove one.
constexpr const char* SetDescription =
    "Writes a build profile and creates it if it does not exist yet. Read it with buildprofile_get, "
    "change what you need and pass the object back as \"data\" - or pass only the members to change. "
    "Only members present in data change; \"cells\" (project) and \"items\" (group) replace the whole "
    "list; \"version.pattern\" replaces the pattern; \"version.variables\" merges per name - null "
    "removes a variable, inside a variable every member counts on its own; in \"versionInfo\" every key "
    "counts on its own and \"\" or null stops managing it. Variable names start with a letter, then "
    "letters, digits or \"_\", and must not be a fixed placeholder; a pattern may only use existing "
    "variables. versionInfo keys must not contain \"=\" or \";\" and must not be FileVersion; values "
    "must not contain \";\" and may only use the placeholders listed at buildprofile_get. The "
    "informational members (scope, project, group, available, notes, pendingSave) may come back "
    "unchanged - the last answer of buildprofile_get, _set or _rename can be passed back as it is; "
    "\"profile\" must name the addressed profile (renaming is buildprofile_rename). \"versionOnly\" "
    "(project profile, true or false) switches the profile to only setting the version information. "
    "Cells need enabled platforms and buildable configurations - not the common base \"Base\", which is "
    "never built on its own; items need projects of the group and their existing profiles (profile \"\" "
    "means none for that project). Unknown members and invalid values are errors: all findings come back "
    "together in \"errors\" and nothing is written. On success the answer is the profile as stored (like "
    "buildprofile_get) plus \"pendingSave\": true - the .dproj or .groupproj is marked modified and "
    "written with the IDE's next save (editor_save_current_file with that .dproj or .groupproj writes "
    "just it now, editor_save_all everything); the Anvilor window reloads. Refused while a build run is "
    "active or a modal IDE dialog is open - an open profile editor would overwrite the change when it "
    "closes. Needs the Kelm Anvilor plugin; mcp_server_status reports under \"anvilor\" whether it is "
    "loaded and whether profiles are set up.";

// Group items refer to a project profile by its name. After Alpha becomes Gamma, an item that says
// Alpha still says so and no longer finds its profile, until the group's "items" are written again
// with the new name.
constexpr const char* RenameDescription =
    "Renames a build profile. Group profiles that refer to a renamed project profile are NOT updated - "
    "as in the profile editor; they show up in \"notes\" afterwards. Returns the profile under its new "
    "name (like buildprofile_get) plus \"pendingSave\": true - the change is written with the IDE's next "
    "save; editor_save_current_file with the .dproj or .groupproj writes just that file now "
    "(editor_save_all writes everything). Refused while a build run is active or a modal IDE dialog is "
    "open. Needs the Kelm Anvilor plugin; mcp_server_status reports under \"anvilor\" whether it is "
    "loaded and whether profiles are set up.";

constexpr const char* RemoveDescription =
    "Deletes a build profile. References to it - group profiles that point at a removed project profile "
    "- stay and show up in \"notes\". Returns the remaining profiles like buildprofile_list plus "
    "\"removed\" (the name) and \"pendingSave\": true - the change is written with the IDE's next save; "
    "editor_save_current_file with the .dproj or .groupproj writes just that file now (editor_save_all "
    "writes everything). Refused while a build run is active or a modal IDE dialog is open. Needs the "
    "Kelm Anvilor plugin; mcp_server_status reports under \"anvilor\" whether it is loaded and whether "
    "profiles are set up.";

// The registry is given only the handler, so the argument struct is found through the handler's
// parameter type. The default initialiser of each member holds the argument's name, description
// and whether it is required; a struct built without them would describe nothing.
struct TListArgs
{
    TPathArg Project = BuildProfileProjectArg();
};

// Shared by Get and Remove, so an argument added here appears in both tools.
struct TProfileArgs
{
    TPathArg Project = BuildProfileProjectArg();
    TNameArg Profile = BuildProfileNameArg();
};

struct TSetArgs
{
    TPathArg Project = BuildProfileProjectArg();
    TNameArg Profile = BuildProfileNameArg();
    // Kept as JSON only up to Set, which passes it on as text; the service does the real parsing.
    TArg<TJson> Data{"data", "JSON object with the members to write, in the form buildprofile_get returns.", Required};
};

struct TRenameArgs
{
    TPathArg Project = BuildProfileProjectArg();
    TNameArg Profile = BuildProfileNameArg("Current name of the build profile (case-insensitive).");
    // With RequiredWordedByTool a call without this argument still reaches Rename, which refuses
    // it in its own words there.
    TNameArg NewName{"newName", "New name; must not be taken by another profile.", RequiredWordedByTool};
};

/// The names and texts of the data that are too long or hold a control character. The plug-in would store whatever
/// it is given, into the project file.
TStringArray OversizedMembers(const TJson& AData)
{
    TStringArray problems;
    // The checks answer with an empty text when they find nothing, so only real problems are
    // collected. Collecting instead of stopping at the first lets a caller mend them all in one
    // go.
    const auto note = [&](std::string AProblem) {
        if (!AProblem.empty())
            problems.push_back(std::move(AProblem));
    };
    // This is the name inside the data, which comes back from buildprofile_get, not the one that
    // addresses the profile. A value that is no string is passed over here and left to the
    // service.
    if (AData["profile"].IsString())
        note(NameProblem("profile", AData["profile"].AsString()));
    // A key is checked even when its value is no string: null, which stops managing the key, is
    // passed as an empty text, so that only the key itself can be at fault.
    for (const auto& [name, value] : AData["versionInfo"].Members())
        note(VersionInfoProblem("versionInfo", name, value.IsString() ? value.AsString() : ""));
    const auto& version = AData["version"];
    if (version["pattern"].IsString())
        note(TextLengthProblem("version.pattern", version["pattern"].AsString()));
    // Only the names are looked at; value, count and resets of a variable go to the service as
    // they are.
    for (const auto& variable : version["variables"].Members())
        note(NameProblem("A variable name", variable.Name));
    for (const auto& item : AData["items"].Items())
        if (item["profile"].IsString())
            note(NameProblem("The profile of an item", item["profile"].AsString()));
    return problems;
}

// Throws when the data holds such members and returns quietly otherwise. The refusal carries a
// whole tool result instead of a plain text, because the list in "errors" has to travel with the
// headline. A "Comments" text of 5000 characters for Alpha, for example, gives "Profile "Alpha"
// was not written." in "error" and the finding in "errors".
void RefuseOversized(const std::string& AProfile, const std::string& AData)
{
    const auto data = TJson::TryParse(AData);
    // Text that does not parse, or parses to something else such as [1], is let through on purpose
    // of the service's own refusal: it answers "data must be a JSON object.", and a second wording
    // here would compete with it.
    if (!data || !data->IsObject())
        return;
    if (const auto problems = OversizedMembers(*data); !problems.empty())
        throw EToolRefusal(
            TMcpToolResult{TJson::Object({{"error", Format(Anvilor::ServiceErrors::NotWritten.English, AProfile)},
                                          {"errors", TJson::ArrayOf(problems)}})
                               .ToString(),
                           true});
}

// The lambda holds the project by reference, which relies on CallAnvilor having run it by the time
// it returns; the other handlers do the same.
TMcpToolResult List(const TListArgs& AArgs)
{
    const auto project = RequireBuildProfileProject(AArgs.Project);
    return CallAnvilor([&](Anvilor::IAnvilorService& AService) { return AService.ListBuildProfiles(project); });
}

// Arguments are checked in order, so a call with both a blank project and a blank profile hears
// about the project only.
TMcpToolResult Get(const TProfileArgs& AArgs)
{
    const auto project = RequireBuildProfileProject(AArgs.Project);
    const auto profile = RequireBuildProfileName(AArgs.Profile);
    return CallAnvilor([&](Anvilor::IAnvilorService& AService) { return AService.GetBuildProfile(project, profile); });
}

TMcpToolResult Set(const TSetArgs& AArgs)
{
    const auto project = RequireBuildProfileProject(AArgs.Project);
    const auto profile = RequireBuildProfileName(AArgs.Profile);
    const auto data = ArgString(AArgs.Data);
    // Data may be present and still blank, for instance a string of spaces; being present does not
    // rule that out, so it is tested after trimming.
    if (Trim(data).empty())
        throw EToolRefusal(std::string(Anvilor::ToolErrors::DataRequired.English));
    // Has to come before the call, since the service would already have stored the texts. Its
    // findings therefore arrive on their own, without those the service would add.
    RefuseOversized(profile, data);
    return CallAnvilor(
        [&](Anvilor::IAnvilorService& AService) { return AService.SetBuildProfile(project, profile, data); });
}

TMcpToolResult Rename(const TRenameArgs& AArgs)
{
    const auto project = RequireBuildProfileProject(AArgs.Project);
    const auto profile = RequireBuildProfileName(AArgs.Profile);
    // Trimmed so that blanks around the name do not become part of it. Whether the name is taken
    // is left to the service, which ignores case: with Alpha and Beta present, renaming Alpha to
    // "beta" is refused because "Beta" already exists.
    const auto newName = Trim(NonBlankArg(AArgs.NewName, Anvilor::ToolErrors::NewNameRequired.English));
    return CallAnvilor(
        [&](Anvilor::IAnvilorService& AService) { return AService.RenameBuildProfile(project, profile, newName); });
}

// The answer is the list of the remaining profiles, not the removed one, so a caller that may want
// it back has to read it with buildprofile_get beforehand.
TMcpToolResult Remove(const TProfileArgs& AArgs)
{
    const auto project = RequireBuildProfileProject(AArgs.Project);
    const auto profile = RequireBuildProfileName(AArgs.Profile);
    return CallAnvilor(
        [&](Anvilor::IAnvilorService& AService) { return AService.RemoveBuildProfile(project, profile); });
}

} // namespace

void RegisterBuildProfileEditTools(TToolRegistry& ARegistry)
{
    // The service\'s errors too: the tools hand its answers on.
    const TToolFamily family(ARegistry, Anvilor::BuildProfileErrorText);
    // The family above is a named local and so lives until the function ends, across all five
    // calls of Add; an unnamed temporary would be gone before the first.
    ARegistry.Add({.Name = "buildprofile_list",
                   .Description = ListDescription,
                   .Annotations = {.ReadOnly = true, .Idempotent = true},
                   .ReturnType = mrtJson},
                  List);
    ARegistry.Add({.Name = "buildprofile_get",
                   .Description = GetDescription,
                   .Annotations = {.ReadOnly = true, .Idempotent = true},
                   .ReturnType = mrtJson},
                  Get);
    // Idempotent because data states the wanted values, not changes to them: lists are replaced
    // and variables merged by name, so the same call again stores the same profile.
    ARegistry.Add({.Name = "buildprofile_set",
                   .Description = SetDescription,
                   .Annotations = {.Idempotent = true},
                   .ReturnType = mrtJson},
                  Set);
    // Once the profile has its new name, a repeated call has nothing left to change.
    ARegistry.Add({.Name = "buildprofile_rename",
                   .Description = RenameDescription,
                   .Annotations = {.Idempotent = true},
                   .ReturnType = mrtJson},
                  Rename);
    // The only one of the five marked Destructive, as a whole profile goes. Until the IDE saves
    // the .dproj or .groupproj, the deletion is not yet in the file.
    ARegistry.Add({.Name = "buildprofile_remove",
                   .Description = RemoveDescription,
                   .Annotations = {.Destructive = true, .Idempotent = true},
                   .ReturnType = mrtJson},
                  Remove);
}

} // namespace Kelm::Mcp
