// The wordings of the problems that the SBOM plug-in's project settings contract (`ISBOMProjectConfig`) answers, and
// its dialogs show. Answers carry the English that `Format` makes of a wording, since agents read it; the Kelm tab
// reads it back in its language (`ConfigErrorText`). Any thread.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.SettingsWordings.h"

namespace Kelm::Sbom {

namespace ConfigErrors {

inline constexpr Loc::TWording ModalOpen{
    "Sbom.ConfigError.ModalOpen",
    "A modal IDE dialog is open - an open SBOM project settings dialog would overwrite the change when it closes. "
    "Close it and try again."};
/// The members that a change may hold, for this and the next.
inline constexpr Loc::TWording NotAnObject{"Sbom.ConfigError.NotAnObject",
                                           "The changes must be a JSON object with at least one of: %s."};
inline constexpr Loc::TWording NothingToChange{"Sbom.ConfigError.NothingToChange",
                                               "Nothing to change - give at least one of: %s."};
inline constexpr Loc::TWording MustBeOneOf{"Sbom.ConfigError.MustBeOneOf", "\"%s\" must be one of: %s."};
inline constexpr Loc::TWording MustBeTextList{"Sbom.ConfigError.MustBeTextList", "\"%s\" must be a list of texts."};
inline constexpr Loc::TWording MustContainTexts{"Sbom.ConfigError.MustContainTexts", "\"%s\" must contain texts only."};
inline constexpr Loc::TWording ConfigurationsNotAList{
    "Sbom.ConfigError.ConfigurationsNotAList",
    "\"configurations\" must be a list of configuration names (an empty list means every configuration)."};
/// "supplier" or "manufacturer", in this and the next two.
inline constexpr Loc::TWording PartyNotAnObject{"Sbom.ConfigError.PartyNotAnObject",
                                                "\"%s\" must be an object with name, urls and/or contacts."};
inline constexpr Loc::TWording PartyNameNotText{"Sbom.ConfigError.PartyNameNotText",
                                                "\"%s.name\" must be text (\"\" clears it)."};
inline constexpr Loc::TWording PartyUnknownMember{"Sbom.ConfigError.PartyUnknownMember",
                                                  "\"%s\": unknown member \"%s\" - allowed: name, urls, contacts."};
/// The list, the member, and the two members allowed.
inline constexpr Loc::TWording PairUnknownMember{"Sbom.ConfigError.PairUnknownMember",
                                                 "\"%s\": unknown member \"%s\" - allowed: %s, %s."};
inline constexpr Loc::TWording PairNotText{"Sbom.ConfigError.PairNotText", "\"%s\": \"%s\" must be text."};
/// The list, and the shape of its objects, as {"type", "url"}.
inline constexpr Loc::TWording NotAListOfObjects{"Sbom.ConfigError.NotAListOfObjects",
                                                 "\"%s\" must be a list of %s objects."};
inline constexpr Loc::TWording OnlyObjects{"Sbom.ConfigError.OnlyObjects", "\"%s\" must contain %s objects only."};
inline constexpr Loc::TWording ContactNeedsName{"Sbom.ConfigError.ContactNeedsName",
                                                "\"%s\": every contact needs a name."};
inline constexpr Loc::TWording ReferenceNeedsTypeAndUrl{"Sbom.ConfigError.ReferenceNeedsTypeAndUrl",
                                                        "\"%s\": every reference needs a type and a url."};
/// The list, the type, and the three members that hold the security references.
inline constexpr Loc::TWording SecurityRefType{
    "Sbom.ConfigError.SecurityRefType",
    "\"%s\": type \"%s\" has its own members - use %s and %s (security-contact) or %s (rfc-9116)."};
/// The members that differ.
inline constexpr Loc::TWording NotInEffect{"Sbom.ConfigError.NotInEffect",
                                           "The settings did not take effect in the project: %s."};
/// The members that differ, and the project file.
inline constexpr Loc::TWording NotInFile{
    "Sbom.ConfigError.NotInFile",
    "The saved project file does not carry the settings (%s) - engine and command line would not see them: %s"};
inline constexpr Loc::TWording MapNotInEffect{
    "Sbom.ConfigError.MapNotInEffect", "The SBOM settings were saved, but the MAP option does not take effect: %s"};

// The security contact's three settings, each checked as a whole (`SecurityContactProblems`), in the order of
// `TSecurityContactProblem`. The dialogs show them beside the fields too.
inline constexpr Loc::TWording SecurityEmail{
    "Security.ProblemEmail", "The e-mail address of the security contact is not valid (expected name@domain)."};
inline constexpr Loc::TWording SecurityUrl{
    "Security.ProblemUrl", "The web address of the security contact must start with https:// or http://."};
inline constexpr Loc::TWording SecurityTxt{"Security.ProblemTxt",
                                           "The URL of the security.txt must start with https:// (RFC 9116)."};
inline constexpr Loc::TWording SecurityProblems[] = {SecurityEmail, SecurityUrl, SecurityTxt};

// The stored lists separate items with ";" and a contact's name from its address with "=", so an item that holds a
// separator would come back split. Both editors, the dialog and the contract, refuse it with these.

/// The list's name, e.g. "supplier.urls", and the item.
inline constexpr Loc::TWording ListItemSemicolon{
    "ProjectOptions.UrlSemicolon",
    "\"%s\": \"%s\" contains a semicolon - the settings store the list with \";\" as separator."};
/// The party, "supplier" or "manufacturer", and the contact's name.
inline constexpr Loc::TWording ContactSeparator{
    "ProjectOptions.ContactSeparator",
    "\"%s.contacts\": \"%s\" - a name must not contain \";\" or \"=\", an e-mail address no \";\" (separators of "
    "the stored list)."};
/// "externalReferences" and the type; a reference's URL may hold ";", which is stored as "%3B".
inline constexpr Loc::TWording RefTypeSeparator{
    "ProjectOptions.RefTypeSeparator",
    "\"%s\": type \"%s\" must not contain \";\" or \"=\" (separators of the stored list)."};

inline constexpr auto All = Loc::Joined(std::array{ModalOpen,
                                                   NotAnObject,
                                                   NothingToChange,
                                                   MustBeOneOf,
                                                   MustBeTextList,
                                                   MustContainTexts,
                                                   ConfigurationsNotAList,
                                                   PartyNotAnObject,
                                                   PartyNameNotText,
                                                   PartyUnknownMember,
                                                   PairUnknownMember,
                                                   PairNotText,
                                                   NotAListOfObjects,
                                                   OnlyObjects,
                                                   ContactNeedsName,
                                                   ReferenceNeedsTypeAndUrl,
                                                   SecurityRefType,
                                                   NotInEffect,
                                                   NotInFile,
                                                   MapNotInEffect,
                                                   SecurityEmail,
                                                   SecurityUrl,
                                                   SecurityTxt,
                                                   ListItemSemicolon,
                                                   ContactSeparator,
                                                   RefTypeSeparator},
                                        SettingsErrors::All);

} // namespace ConfigErrors

/// A problem that the contract answered, as agents read it in English: in the windows' language beside the English.
Loc::TBilingual ConfigErrorText(std::string_view AEnglish);

} // namespace Kelm::Sbom
