// The wordings of the problems that the plug-ins' contracts for a project's settings answer alike. Answers carry the
// English that `Format` makes of a wording, since agents read it; the Kelm tab reads the values back out of it and
// shows it in its own language, through the wordings of the plug-in that answered, which take these in. Any thread.
#pragma once

#include "common/ide/Kelm.OTAHelper.GroupProject.h"
#include "common/ide/Kelm.OTAHelper.Loc.h"

namespace Kelm::SettingsErrors {

/// A change that found one problem and wrote nothing.
inline constexpr Loc::TWording NothingChanged{"SettingsError.NothingChanged", "Nothing was changed: %s"};
/// A change that found several, listed in "errors".
inline constexpr Loc::TWording NothingChangedCount{"SettingsError.NothingChangedCount",
                                                   "Nothing was changed - %d problems, see \"errors\"."};
inline constexpr Loc::TWording MustBeBool{"SettingsError.MustBeBool", "\"%s\" must be true or false."};
inline constexpr Loc::TWording MustBeText{"SettingsError.MustBeText", "\"%s\" must be text (\"\" clears it)."};
/// The member, and the members allowed.
inline constexpr Loc::TWording UnknownMember{"SettingsError.UnknownMember", "Unknown member \"%s\" - allowed: %s."};
inline constexpr Loc::TWording ConfigurationsNotNames{"SettingsError.ConfigurationsNotNames",
                                                      "\"configurations\" must contain names (text) only."};
/// The name given, and the buildable configurations.
inline constexpr Loc::TWording BaseConfiguration{
    "SettingsError.BaseConfiguration",
    "\"%s\" is the common base of all configurations and is not built on its own (buildable: %s)."};
inline constexpr Loc::TWording NoSuchConfiguration{
    "SettingsError.NoSuchConfiguration", "The project has no buildable configuration \"%s\" (buildable: %s)."};

/// With the reasons why no project of the group fits, which a change answers as they are.
inline constexpr auto All =
    Loc::Joined(std::array{NothingChanged, NothingChangedCount, MustBeBool, MustBeText, UnknownMember,
                           ConfigurationsNotNames, BaseConfiguration, NoSuchConfiguration},
                GroupProjectErrors::All);

} // namespace Kelm::SettingsErrors
