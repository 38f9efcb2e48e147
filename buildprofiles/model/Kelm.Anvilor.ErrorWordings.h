// The wordings of the errors that the build-profile service and the MCP server's build-profile tools answer. Answers
// carry the English that `Format` makes of a wording, since agents read it; the Kelm tab reads it back in its
// language (`BuildProfileErrorText`), as the plug-in's windows show it. The German texts come with the library, which
// the plug-in and the MCP server both link. Any thread.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"

namespace Kelm::Anvilor {

namespace ServiceErrors {

inline constexpr Loc::TWording NotMainThread{"Service.NotMainThread",
                                             "The Anvilor service must be called in the main thread."};
inline constexpr Loc::TWording RunActive{
    "Service.RunActive", "A build run is active (runId %d) - wait for it to finish or cancel it first."};
inline constexpr Loc::TWording ModalOpen{
    "Service.ModalOpen", "The IDE is showing a modal dialog or tracking the mouse - try again once it is closed."};
/// The argument's name.
inline constexpr Loc::TWording Required{"Service.Required", "%s is required."};
inline constexpr Loc::TWording DataNotObject{"Service.DataNotObject", "data must be a JSON object."};
/// The profile; the problems follow in "errors".
inline constexpr Loc::TWording NotWritten{"Service.NotWritten", "Profile \"%s\" was not written."};
/// The mode given, and the modes allowed.
inline constexpr Loc::TWording InvalidMode{"Service.InvalidMode", "mode \"%s\" is not valid (allowed: %s)."};
inline constexpr Loc::TWording NoWindow{"Service.NoWindow", "The Anvilor window could not be opened."};
/// The profile; why follows in "errors".
inline constexpr Loc::TWording CannotStart{"Service.CannotStart", "Profile \"%s\" cannot start."};
inline constexpr Loc::TWording NoRun{"Service.NoRun", "No build run is active."};
/// The word that stands for the group.
inline constexpr Loc::TWording ProjectRequired{
    "Service.ProjectRequired",
    "project is required: a project of the open project group, or \"%s\" for the group itself."};
inline constexpr Loc::TWording ProjectAmbiguous{"Service.ProjectAmbiguous",
                                                "Project \"%s\" is ambiguous in the project group - give its path."};
/// The project given, and the group's projects.
inline constexpr Loc::TWording ProjectNotInGroup{
    "Service.ProjectNotInGroup", "Project \"%s\" is not part of the open project group (projects: %s)."};
inline constexpr Loc::TWording NoGroup{"Service.NoGroup", "No project group is open in the IDE."};
/// The profile, and the group's profiles or NoProfiles.
inline constexpr Loc::TWording NoGroupProfile{"Service.NoGroupProfile",
                                              "The project group has no profile \"%s\" (profiles: %s)."};
/// The project's file name, the profile, and its profiles or NoProfiles.
inline constexpr Loc::TWording NoProjectProfile{"Service.NoProjectProfile",
                                                "Project \"%s\" has no profile \"%s\" (profiles: %s)."};
inline constexpr Loc::TWording NoProfiles{"Service.NoProfiles", "(none)"};

} // namespace ServiceErrors

namespace StoreErrors {

inline constexpr Loc::TWording NoFileStorage{"Store.NoFileStorage", "The IDE does not offer project file storage."};
/// The file's name, the schema it was written with, and the one that this Anvilor writes.
inline constexpr Loc::TWording NewerSchema{"Store.NewerSchema",
                                           "The Anvilor settings in %s were written by a newer Anvilor (schema %d, "
                                           "this one writes %d) and are not overwritten."};
/// The file's name.
inline constexpr Loc::TWording SectionFailed{"Store.SectionFailed",
                                             "The IDE did not create the settings section in %s."};

} // namespace StoreErrors

/// The MCP server's own refusals of the build-profile tools, before the service is asked.
namespace ToolErrors {

inline constexpr Loc::TWording ProjectRequired{
    "BuildProfileTool.ProjectRequired",
    "project is required - a project of the open project group, or \"GROUP\" for the group itself."};
inline constexpr Loc::TWording ProfileRequired{"BuildProfileTool.ProfileRequired", "profile is required."};
inline constexpr Loc::TWording NewNameRequired{"BuildProfileTool.NewNameRequired", "newName is required."};
inline constexpr Loc::TWording DataRequired{"BuildProfileTool.DataRequired", "data is required - a JSON object."};
/// The most seconds, and the text as it was sent.
inline constexpr Loc::TWording WaitSeconds{"BuildProfileTool.WaitSeconds",
                                           "waitSeconds must be a whole number from 0 to %d, not \"%s\"."};
inline constexpr Loc::TWording NotLoaded{
    "BuildProfileTool.NotLoaded",
    "The Kelm Anvilor plugin is not loaded in this IDE - no build profile service available."};

} // namespace ToolErrors

/// The wordings above, those of the project lookup and the findings' texts, in the order in which they are tried.
std::span<const Loc::TWording> BuildProfileErrorWordings();

/// An error of the build-profile service or tools, as agents read it in English, in the windows' language beside the
/// English: one of the wordings above or a problem of the profiles' model (a finding); any other text as it is, but
/// for the platform's errors in it.
Loc::TBilingual BuildProfileErrorText(std::string_view AEnglish);

} // namespace Kelm::Anvilor
