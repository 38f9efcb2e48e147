// The wordings of the refusals that tools of several families give alike: a project or a file that is not open, and
// the guards of open and settings files. Answers carry the English that `Format` makes of a wording, since agents read
// it; a family's `ShownError` takes `IdeErrors::All` into its table to read them back for the Kelm tab. Any thread.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"

namespace Kelm::Mcp::IdeErrors {

// `ProjectNotFoundText` gives this for blank text, so an agent that left the project out is told
// so instead of being told that "" was not found. It also names the tool that lists the choices.
inline constexpr Loc::TWording ProjectRequired{
    "IdeError.ProjectRequired",
    "Error: project parameter is required (name or path) - the active project is NOT used as a fallback; "
    "ide_list_open_modules lists the open projects"};
// Takes the text as the agent wrote it. "Error: project not found: App. Available: Main" fits this
// pattern too, with "App. Available: Main" as the name, which is why `All` lists
// `ProjectNotFoundAmong` ahead of it.
inline constexpr Loc::TWording ProjectNotFound{"IdeError.ProjectNotFound", "Error: project not found: %s"};
/// Of a tool that reads or changes another plug-in's settings of a project in the open group.
inline constexpr Loc::TWording GroupProjectRequired{"IdeError.GroupProjectRequired",
                                                    "project is required - a project of the open project group."};
/// A project that is not found, and the names of the open projects.
inline constexpr Loc::TWording ProjectNotFoundAmong{"IdeError.ProjectNotFoundAmong",
                                                    "Error: project not found: %s. Available: %s"};
// Concerns the IDE's service as a whole, not one module, so it has no place for a file name and no
// other name would help.
inline constexpr Loc::TWording ModuleServices{"IdeError.ModuleServices", "Error: IOTAModuleServices not available"};
// For a call without a file; a file that was named but cannot be found among the open ones gets
// `FileNotOpen`.
inline constexpr Loc::TWording FileRequired{"IdeError.FileRequired", "Error: file parameter is required"};
// Names the tool that puts things right. The tool names in these texts are plain words that no
// compiler checks, so renaming a tool means changing them here as well.
inline constexpr Loc::TWording FileNotOpen{"IdeError.FileNotOpen",
                                           "Error: file is not open in the IDE: %s - open it first (editor_open_file)"};
// Differs from `FileNotOpen` in that opening the file is not offered as a remedy.
inline constexpr Loc::TWording NoSourceEditor{"IdeError.NoSourceEditor", "Error: no source editor for file: %s"};
// Keeps a form that is merely shown as text apart from a file that has none, which is `NoForm`.
// `FormEditorOf` is empty in both cases, and `FormTextEditorOf` tells them apart.
inline constexpr Loc::TWording FormShowsText{
    "IdeError.FormShowsText",
    "Error: the form of %s shows its text view - switch back with designer_toggle_view view=form"};
inline constexpr Loc::TWording NoForm{"IdeError.NoForm", "Error: file has no form/designer: %s"};
// A form and its unit belong together in the IDE, so an editor tool given the .dfm would act on
// the .pas. The text therefore sends the agent to the designer tools instead of reporting a
// missing file.
inline constexpr Loc::TWording FormFile{
    "IdeError.FormFile",
    "Error: %s is a form file - the editor_* tools work on source text and would act on the unit (.pas) instead. Use "
    "designer_* for components, properties and events, and designer_get_dfm_text to read the form text."};
// `AddProjectSaveOutcome` puts this in the answer when the project file was not written. It speaks
// of values read back in the same answer, so a tool that uses it has to include them.
inline constexpr Loc::TWording NotSaved{
    "IdeError.NotSaved",
    "Error: the change is in effect in the IDE (see the values read back in this answer), but the project file was "
    "not written and the IDE still holds unsaved changes. Save it with editor_save_all, then check the file."};

// A form's text, and the property path of a designer tool that leads to an object, such as a collection.
inline constexpr Loc::TWording EmptyFormResource{"IdeError.EmptyFormResource", "Empty form resource"};
// The first of three ways in which a property path can fail: a step that holds no object, such as
// a number or a string, so there is nothing to follow further.
inline constexpr Loc::TWording NotObjectProperty{"IdeError.NotObjectProperty", "%s is not an object property"};
// The second way: the property can hold an object but is empty. The third, `NotCollection`, is for
// a path that does lead to an object, but one of another class.
inline constexpr Loc::TWording PropertyIsNil{"IdeError.PropertyIsNil", "Property is nil: %s"};
/// The path and the class of the object that it leads to.
inline constexpr Loc::TWording NotCollection{"IdeError.NotCollection", "%s is a %s, not a TCollection"};

// A write or a removal of a file that the IDE holds open.
inline constexpr Loc::TWording WriteOpenGroup{
    "IdeError.WriteOpenGroup",
    "Error: the project group is open in the IDE, which holds it - change it with project_open (newGroup=false) and "
    "project_remove_from_group, then save it with editor_save_all. Do not write it on disk while it is open: the IDE "
    "writes its own state back."};
// Refuses because a change on disk would be lost at the next save, when the IDE writes out the
// state it holds. The tools it lists change that state instead.
inline constexpr Loc::TWording WriteOpenProject{
    "IdeError.WriteOpenProject",
    "Error: the project file is open in the IDE, which holds it - change it with the project_* tools "
    "(project_set_options, project_add_file, project_remove_file, project_set_config). Do not write it on disk while "
    "it is open: the IDE writes its own state back on the next save."};
// Warns against closing the unit as a way round the refusal, whereas `DeleteOpenForm` and
// `MoveOpenForm` ask for exactly that.
inline constexpr Loc::TWording WriteOpenForm{
    "IdeError.WriteOpenForm",
    "Error: the form file belongs to a unit that is open in the IDE - change it with the designer_* tools "
    "(designer_set_property, designer_add_component, designer_set_event) and read it with designer_get_dfm_text. Do "
    "not close the unit to write the form on disk."};
// The editor's buffer may hold changes that the disk lacks, so the agent is sent to the tools that
// edit the buffer. Closing is ruled out here too.
inline constexpr Loc::TWording WriteOpenFile{
    "IdeError.WriteOpenFile",
    "Error: File is open in the IDE editor - edit it with the editor tools (editor_get_lines_range, then "
    "editor_replace_block). Do not close it to write to disk: the IDE buffer is the source of truth and a disk edit "
    "desyncs it."};
// Unlike the wordings for projects, forms and plain files, the two for a group name no tool that
// would clear the way.
inline constexpr Loc::TWording DeleteOpenGroup{
    "IdeError.DeleteOpenGroup", "Error: the project group is open in the IDE - it cannot be deleted while it is open."};
inline constexpr Loc::TWording MoveOpenGroup{"IdeError.MoveOpenGroup",
                                             "Error: the project group is open in the IDE - it cannot be moved while "
                                             "it is open."};
// Points to removal from the group and warns about `editor_close_file`, since the advice that
// suits a single open file would here close the whole project.
inline constexpr Loc::TWording DeleteOpenProject{
    "IdeError.DeleteOpenProject",
    "Error: the file belongs to a project that is open in the IDE - take the project out of the group "
    "(project_remove_from_group) before deleting its files. editor_close_file would close the whole project."};
// Says the same as `DeleteOpenProject` but for the verb. The two should be changed together, as
// should the pairs for groups, forms and files.
inline constexpr Loc::TWording MoveOpenProject{
    "IdeError.MoveOpenProject",
    "Error: the file belongs to a project that is open in the IDE - take the project out of the group "
    "(project_remove_from_group) before moving its files. editor_close_file would close the whole project."};
// The file to close is the unit, not the form named in the call, because the IDE holds the form
// through its unit.
inline constexpr Loc::TWording DeleteOpenForm{"IdeError.DeleteOpenForm",
                                              "Error: the form file belongs to a unit that is open in the IDE - close "
                                              "the unit (.pas) with editor_close_file before deleting it."};
inline constexpr Loc::TWording MoveOpenForm{"IdeError.MoveOpenForm",
                                            "Error: the form file belongs to a unit that is open in the IDE - close "
                                            "the unit (.pas) with editor_close_file before moving it."};
// Starts with the same words as `WriteOpenFile` and parts from it after "IDE editor", where one
// goes on with a full stop and the other with a dash. That keeps the two distinct when a text is
// matched back to its wording.
inline constexpr Loc::TWording DeleteOpenFile{
    "IdeError.DeleteOpenFile",
    "Error: File is open in the IDE editor. Close the file first with editor_close_file before deleting."};
inline constexpr Loc::TWording MoveOpenFile{
    "IdeError.MoveOpenFile",
    "Error: File is open in the IDE editor. Close the file first with editor_close_file before moving."};

// The settings files that no tool changes: the file, what it holds (one of the wordings below) and who changes it.
inline constexpr Loc::TWording SettingsFile{"IdeError.SettingsFile", "Error: %s holds %s. %s"};
/// The file and what it holds.
inline constexpr Loc::TWording SecretFile{
    "IdeError.SecretFile",
    "Error: %s holds %s. No tool reads it: with it, every stored secret can be read in the clear."};
/// The connection file, and the project or group whose connections it holds.
inline constexpr Loc::TWording ConnectionFile{
    "IdeError.ConnectionFile",
    "Error: %s holds the database connections of %s, among them the files and servers that they open and the client "
    "libraries that the IDE loads for them. It is changed only in the MCP Server window (tab DB-Connections), by a "
    "person, not by a tool."};
/// The name that a writer gave, the settings file that it leads to, and why that file is refused, one of the two below.
inline constexpr Loc::TWording OtherName{"IdeError.OtherName", "%s leads to %s: %s"};
// The same two as `RefusalReason` hands them on inside another text, without their "Error: ".
inline constexpr Loc::TWording SettingsFileReason{"IdeError.SettingsFileReason",
                                                  SettingsFile.English.substr(std::string_view("Error: ").size())};
// Cuts the first seven characters while compiling, without checking that they are "Error: ", so
// `ConnectionFile` has to keep that beginning. In `All` it stands ahead of `SettingsFileReason`,
// whose pattern "%s holds %s. %s" would fit this text as well.
inline constexpr Loc::TWording ConnectionFileReason{"IdeError.ConnectionFileReason",
                                                    ConnectionFile.English.substr(std::string_view("Error: ").size())};

// Fills the second place of `SettingsFile`, after "holds". It therefore starts in lower case and
// ends without a full stop, which the pattern adds. The other `Holds...` wordings keep the same
// form.
inline constexpr Loc::TWording HoldsServerSettings{
    "IdeError.HoldsServerSettings", "the settings of the MCP server, among them which IDE windows tools may operate"};
// Fills the last place of `SettingsFile`, which adds nothing after it, so it is made of whole
// sentences with their own full stop. Reading stays open to agents, and the text says how.
inline constexpr Loc::TWording ServerSettingsChangedBy{
    "IdeError.ServerSettingsChangedBy",
    "It is changed only on the options page (Tools > Options > Kelm > MCP Server), by a person, not by a tool. Read it "
    "with file_read or see the values in mcp_server_status."};
// Names what makes the file sensitive: whoever changes it chooses a program that is run and given
// a password.
inline constexpr Loc::TWording HoldsSigningSettings{
    "IdeError.HoldsSigningSettings",
    "the machine's code signing settings, among them the program that signs and the protected password that it is "
    "handed"};
// Separates the machine's settings, which a person changes, from those of a project, for which a
// tool exists. An agent that only wants to sign is sent to the tool for that.
inline constexpr Loc::TWording SigningSettingsChangedBy{
    "IdeError.SigningSettingsChangedBy",
    "It is changed only on the options page (Tools > Options > Kelm > Inkseal), by a person, not by a tool. Sign with "
    "inkseal_sign_file; the settings of a project are changed with inkseal_set_config."};
// Mentions the folder because a changed one would decide which program the IDE starts.
inline constexpr Loc::TWording HoldsSetupSettings{
    "IdeError.HoldsSetupSettings", "the settings of the SmartSetup driver, among them the folder whose program the IDE "
                                   "starts"};
// Names no tool as an alternative, since the options page is the one way it gives.
inline constexpr Loc::TWording SetupSettingsChangedBy{
    "IdeError.SetupSettingsChangedBy",
    "It is changed only on the options page (Tools > Options > Kelm > SmartSetup), by a person, not by a tool."};
// Is about the connections of the user. Those of a project or group have `ConnectionFile`, a whole
// text of its own that names their owner.
inline constexpr Loc::TWording HoldsConnections{
    "IdeError.HoldsConnections",
    "the database connections of this user, among them their protected passwords and the client libraries that the "
    "IDE loads for them without asking"};
// Lists the connections through `db_connect`, so an agent can still learn the names without
// opening the file.
inline constexpr Loc::TWording ConnectionsChangedBy{
    "IdeError.ConnectionsChangedBy",
    "It is changed only in the MCP Server window (tab DB-Connections), by a person, not by a tool. db_connect with an "
    "empty connection name lists the connections."};
// Reads correctly in `SecretFile` as well as in `SettingsFile`, as both put it after "holds" and
// follow it with a full stop.
inline constexpr Loc::TWording HoldsKey{"IdeError.HoldsKey", "the key that protects every secret stored for this user"};
// "Them" means the secrets that `HoldsKey` mentions, so this sentence makes sense only straight
// after that wording.
inline constexpr Loc::TWording KeyChangedBy{"IdeError.KeyChangedBy", "Replacing it destroys them; no tool changes it."};
// Gives the reason for the refusal: an entry changed here could make the IDE load another package
// at its next start.
inline constexpr Loc::TWording HoldsRegistry{"IdeError.HoldsRegistry",
                                             "the IDE's registry, among them the packages that the IDE loads when it "
                                             "starts"};
// Here the IDE is the writer and a person acts through it, so no page or window is named as the
// others do.
inline constexpr Loc::TWording RegistryChangedBy{
    "IdeError.RegistryChangedBy",
    "It is changed by the IDE itself, as a person installs packages or sets options, not by a tool."};

/// The more particular wording of two that a text could follow comes first.
inline constexpr Loc::TWording All[] = {ProjectRequired,
                                        GroupProjectRequired,
                                        ProjectNotFoundAmong,
                                        ProjectNotFound,
                                        ModuleServices,
                                        FileRequired,
                                        FileNotOpen,
                                        NoSourceEditor,
                                        FormShowsText,
                                        NoForm,
                                        FormFile,
                                        NotSaved,
                                        EmptyFormResource,
                                        NotObjectProperty,
                                        PropertyIsNil,
                                        NotCollection,
                                        WriteOpenGroup,
                                        WriteOpenProject,
                                        WriteOpenForm,
                                        WriteOpenFile,
                                        DeleteOpenGroup,
                                        MoveOpenGroup,
                                        DeleteOpenProject,
                                        MoveOpenProject,
                                        DeleteOpenForm,
                                        MoveOpenForm,
                                        DeleteOpenFile,
                                        MoveOpenFile,
                                        SecretFile,
                                        ConnectionFile,
                                        SettingsFile,
                                        OtherName,
                                        ConnectionFileReason,
                                        SettingsFileReason,
                                        HoldsServerSettings,
                                        ServerSettingsChangedBy,
                                        HoldsSigningSettings,
                                        SigningSettingsChangedBy,
                                        HoldsSetupSettings,
                                        SetupSettingsChangedBy,
                                        HoldsConnections,
                                        ConnectionsChangedBy,
                                        HoldsKey,
                                        KeyChangedBy,
                                        HoldsRegistry,
                                        RegistryChangedBy};

} // namespace Kelm::Mcp::IdeErrors
