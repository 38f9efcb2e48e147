// The wordings of the problems that the Inkseal's project settings contract (`IInksealProjectConfig`) answers, and its
// dialogs show for a project's description and address. Answers carry the English that `Format` makes of a wording,
// since agents read it; the Kelm tab reads it back in its language (`ConfigErrorText`). Any thread.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.SettingsWordings.h"

namespace Kelm::Inkseal {

namespace ConfigErrors {

inline constexpr Loc::TWording ModalOpen{"Inkseal.ConfigError.ModalOpen",
                                         "A modal IDE dialog is open - an open Inkseal project dialog would overwrite "
                                         "the change when it closes. Close it and try again."};
inline constexpr Loc::TWording NotAnObject{
    "Inkseal.ConfigError.NotAnObject",
    "The changes must be a JSON object with at least one of enabled, description, url, configurations."};
inline constexpr Loc::TWording NothingToChange{
    "Inkseal.ConfigError.NothingToChange",
    "Nothing to change - give at least one of enabled, description, url, configurations."};
inline constexpr Loc::TWording ConfigurationsNotAList{"Inkseal.ConfigError.ConfigurationsNotAList",
                                                      "\"configurations\" must be a list of configuration names."};
inline constexpr Loc::TWording ConfigurationsEmpty{
    "Inkseal.ConfigError.ConfigurationsEmpty",
    "\"configurations\" must not be empty - the Inkseal would load an empty list as \"Release\". To switch signing "
    "off, set enabled=false."};
inline constexpr Loc::TWording NotInEffect{
    "Inkseal.ConfigError.NotInEffect",
    "The settings did not take effect in the project - see the Kelm tab of the IDE message window."};
/// Its length and the most allowed.
inline constexpr Loc::TWording DescriptionTooLong{
    "Settings.DescriptionTooLong", "The description of the signed content has %d characters - at most %d are allowed."};
/// A project file cannot hold most of them, and a prompt shows the description on one line.
inline constexpr Loc::TWording DescriptionControl{
    "Settings.DescriptionControl", "The description of the signed content must not contain a control character."};
inline constexpr Loc::TWording UrlNotWeb{
    "Settings.UrlNotWeb", "The address of the signed content must be an http:// or https:// address, not \"%s\"."};

inline constexpr auto All =
    Loc::Joined(std::array{ModalOpen, NotAnObject, NothingToChange, ConfigurationsNotAList, ConfigurationsEmpty,
                           NotInEffect, DescriptionTooLong, DescriptionControl, UrlNotWeb},
                SettingsErrors::All);

} // namespace ConfigErrors

/// A problem that the contract answered, as agents read it in English: in the windows' language beside the English.
Loc::TBilingual ConfigErrorText(std::string_view AEnglish);

} // namespace Kelm::Inkseal
