/*
 * Answers JSON requests to read or change a project's SBOM settings. A read loads the settings
 * from the open project and turns them into JSON. A change is worked out on a loaded copy, which a
 * reader fills from the request while it collects problems; one problem refuses the whole request
 * before anything is written. Then the order matters: write the settings, switch on the MAP
 * option, save, and compare what the IDE and the project file give back with what was wanted. The
 * tables of members drive reading, writing, listing and comparing, so these four stay in step.
 */
#include "sbom/plugin/SBOM.ProjectConfig.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/ide/Kelm.OTAHelper.h"
#include "common/plugin/Kelm.Plugin.IdeServices.h"
#include "common/plugin/Kelm.Plugin.SettingsChange.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Json.h"
#include "platform/ui/Form.h"
#include "sbom/engine/detection/paths/Tools.PathResolver.h"
#include "sbom/engine/environment/SbomConfig.h"
#include "sbom/engine/project/SecurityContact.h"
#include "sbom/plugin/SBOM.MapOption.h"
#include "sbom/plugin/Tool.ProjectSettings.Ide.h"

#include <algorithm>

namespace Kelm::Sbom {

namespace {

using TSettings = TSBOMGenerationSettings;

/// How a reference's URL keeps a ";" in the stored list, whose items ";" separates.
constexpr std::string_view EscapedSemicolon = "%3B";

// Ties a JSON member name to its field through a pointer to member, so one loop can read or set it
// on whichever settings object is at hand.
struct TBoolMember
{
    std::string_view Name;
    bool TSettings::*Field;
};

struct TTextMember
{
    std::string_view Name;
    std::string TSettings::*Field;
};

// A row added here is enough to make a flag readable, settable, compared after saving and named in
// the list of known members.
constexpr TBoolMember BoolMembers[] = {
    {"enabled", &TSettings::Enabled},
    {"includeEvidence", &TSettings::IncludeEvidence},
    {"bsiProfile", &TSettings::BsiProfile},
    {"referenceModuleSboms", &TSettings::ReferenceModuleSboms},
    {"autoOpen", &TSettings::AutoOpen},
    {"nameFromFileInfo", &TSettings::NameFromFileInfo},
    {"versionFromFileInfo", &TSettings::VersionFromFileInfo},
    {"copyrightFromFileInfo", &TSettings::CopyrightFromFileInfo},
    {"companyFromFileInfo", &TSettings::CompanyFromFileInfo},
};

// The texts here are handled alike, apart from dependencyCompleteness and securityEmail, which
// ApplyText picks out by name. Renaming one of those rows, or one of the three security rows that
// Apply looks for, means changing the name there too.
constexpr TTextMember TextMembers[] = {
    {"dependencyCompleteness", &TSettings::DependencyCompleteness},
    {"outputDir", &TSettings::OutputDir},
    {"projectName", &TSettings::ProjectName},
    {"projectVersion", &TSettings::ProjectVersion},
    {"copyright", &TSettings::Copyright},
    {"companyName", &TSettings::CompanyName},
    {"description", &TSettings::Description},
    {"namespace", &TSettings::Namespace},
    {"publisher", &TSettings::Publisher},
    {"license", &TSettings::License},
    {"ecosystem", &TSettings::Ecosystem},
    {"securityEmail", &TSettings::SecurityEmail},
    {"securityUrl", &TSettings::SecurityUrl},
    {"securityTxt", &TSettings::SecurityTxt},
};

// A party is one JSON object but three stored texts: a plain name and two lists separated by
// semicolons.
struct TPartyFields
{
    std::string_view Name;
    std::string TSettings::*PartyName;
    std::string TSettings::*URLs;
    std::string TSettings::*Contacts;
};

constexpr TPartyFields Parties[] = {
    {"supplier", &TSettings::SupplierName, &TSettings::SupplierURLs, &TSettings::SupplierContacts},
    {"manufacturer", &TSettings::ManufacturerName, &TSettings::ManufacturerURLs, &TSettings::ManufacturerContacts},
};

// Names what a request may contain, for the refusals of an unknown member and of an empty request.
// The names outside the two simple tables are written out by hand and have to match the ones
// ApplyMember accepts.
std::string KnownMembers()
{
    TStringArray names;
    for (const auto& member : BoolMembers)
        names.emplace_back(member.Name);
    names.emplace_back("configurations");
    for (const auto& member : TextMembers)
        names.emplace_back(member.Name);
    for (const auto* name : {"supplier", "manufacturer", "externalReferences", "externalPackages"})
        names.emplace_back(name);
    return Join(names, ", ");
}

// Splits a stored list into trimmed items and drops the blank ones: " a ;; b " gives "a" and "b",
// and an empty text gives no items.
TStringArray StoredList(std::string_view AText)
{
    TStringArray items;
    for (const auto& item : Split(AText, ';'))
        if (auto trimmed = Trim(item); !trimmed.empty())
            items.push_back(std::move(trimmed));
    return items;
}

// Brings a list to one spelling for comparison, so "a; b;" and "a;b" count as equal. Order and
// letter case still count.
std::string NormalList(std::string_view AText)
{
    return Join(StoredList(AText), ";");
}

/// Stored contacts keep an item whose name is empty, which the engine's parser would drop.
TJson ContactsToJson(std::string_view AText)
{
    auto contacts = TJson::Array();
    for (const auto& item : StoredList(AText)) {
        // The first "=" separates name and email, so a later one stays in the email. Without any
        // "=", find returns npos, substr takes the whole item as the name and the email is empty.
        const auto equals = item.find('=');
        contacts.Append(TJson::Object({{"name", Trim(item.substr(0, equals))},
                                       {"email", equals == item.npos ? "" : Trim(item.substr(equals + 1))}}));
    }
    return contacts;
}

// Goes through the JSON form so that an item without "=" compares equal to one with an empty
// email: "Support" and "Support=" both become "Support=".
std::string NormalContacts(std::string_view AText)
{
    TStringArray items;
    for (const auto& contact : ContactsToJson(AText).Items())
        items.push_back(contact["name"].AsString() + "=" + contact["email"].AsString());
    return Join(items, ";");
}

TJson PartyToJson(const TSettings& ASettings, const TPartyFields& AParty)
{
    return TJson::Object({{"name", ASettings.*AParty.PartyName},
                          {"urls", TJson::ArrayOf(StoredList(ASettings.*AParty.URLs))},
                          {"contacts", ContactsToJson(ASettings.*AParty.Contacts)}});
}

// A result belongs to a pair of configuration and platform; both names are compared as SameText
// does, not by exact spelling.
bool IsSameKey(const TMapOptionResult& AResult, const std::string& AConfig, const std::string& APlatform)
{
    return SameText(AResult.Config, AConfig) && SameText(AResult.Platform, APlatform);
}

// Reports the MAP option for each configuration that gets an SBOM on each supported platform, so
// two configurations and two platforms give four entries. The list is empty while SBOM generation
// is off or when the project is not a Delphi one.
TJson MapFileStatus(IOTAProject& AProject, const TSettings& ASettings, const std::vector<TMapOptionResult>& AResults)
{
    auto status = TJson::Array();
    if (!ASettings.Enabled || !SameText(AProject.GetPersonality(), DelphiPersonality))
        return status;
    const TDelphiMapOption option(&AProject);
    const auto platforms = option.Platforms();
    for (const auto& config : option.SbomConfigurations(ASettings))
        for (const auto& platform : platforms) {
            const auto property = MapPropertyFor(platform);
            // The value is looked up by the project's file name rather than in the options of the
            // open project. A property that is not found still gets an entry, with empty value and
            // source.
            const auto saved = TPathResolver::ReadEffectiveProperty(
                TProjectContext(AProject.GetFileName(), platform, config), property);
            auto entry = TJson::Object({{"configuration", config},
                                        {"platform", platform},
                                        {"property", property},
                                        {"value", saved ? saved->Value : ""},
                                        {"source", saved ? saved->Source : ""}});
            // "set" appears just for a pair whose value this request wrote and made effective;
            // otherwise the member is absent, not false. A plain read passes no results and so
            // never shows it.
            if (std::any_of(AResults.begin(), AResults.end(), [&](const TMapOptionResult& AResult) {
                    return IsSameKey(AResult, config, platform) && !AResult.WrittenTo.empty();
                }))
                entry.Add("set", true);
            status.Append(std::move(entry));
        }
    return status;
}

// Builds the answer for a read and for a successful change alike. Stored lists become JSON arrays,
// the form in which a change expects them.
std::string ConfigToJson(IOTAProject& AProject, const TSettings& ASettings, bool ASaved,
                         const std::vector<TMapOptionResult>& AResults = {})
{
    auto json = TJson::Object({{"project", AProject.GetFileName()}});
    for (const auto& member : BoolMembers)
        json.Add(std::string(member.Name), ASettings.*member.Field);
    json.Add("configurations", TJson::ArrayOf(StoredList(ASettings.Configurations)));
    for (const auto& member : TextMembers)
        json.Add(std::string(member.Name), ASettings.*member.Field);
    for (const auto& party : Parties)
        json.Add(std::string(party.Name), PartyToJson(ASettings, party));
    json.Add("externalReferences", ExternalRefsToJson(ParseExternalRefs(ASettings.ExternalRefs)));
    json.Add("externalPackages", TJson::ArrayOf(StoredList(ASettings.ExternalPackages)));
    json.Add("mapFile", MapFileStatus(AProject, ASettings, AResults));
    // Gives the names that "configurations" accepts, so a caller can choose from them instead of
    // being refused.
    json.Add("available", TJson::Object({{"configs", TJson::ArrayOf(BuildableConfigurationNames(AProject))}}));
    if (ASaved)
        json.Add("saved", true);
    return json.ToString();
}

/// Walks the changes once, applying each member to the settings and collecting every problem.
class TChangeReader
{
public:
    TChangeReader(IOTAProject& AProject, TSettings& ASettings) : FProject(AProject), FSettings(ASettings) {}

    // Applies the members in the order the request holds them and returns all problems together.
    // The settings may be half changed when there are problems, so the caller must discard them
    // then.
    TStringArray Apply(const TJson& AChanges)
    {
        // The security contact is checked after the loop because its three fields are judged
        // together: the verdict must not depend on which came first in the request. A request that
        // touches none of them skips the check, so a stored contact does not block an unrelated
        // change.
        bool securityDue = false;
        for (const auto& [name, value] : AChanges.Members()) {
            securityDue = securityDue || name == "securityEmail" || name == "securityUrl" || name == "securityTxt";
            ApplyMember(name, value);
        }
        if (securityDue)
            for (const auto problem :
                 SecurityContactProblems({FSettings.SecurityEmail, FSettings.SecurityUrl, FSettings.SecurityTxt}))
                FProblems.emplace_back(ConfigErrors::SecurityProblems[problem - scpEmail].English);
        return FProblems;
    }

private:
    void Problem(std::string AText) { FProblems.push_back(std::move(AText)); }

    // Looks the name up in the tables first and then among the list members. Names must match
    // exactly, including letter case; an unmatched one is a problem, not ignored.
    void ApplyMember(const std::string& AName, const TJson& AValue)
    {
        for (const auto& member : BoolMembers)
            if (member.Name == AName) {
                // No conversion takes place: a text "true" or a number 1 is refused, and the field
                // keeps its value.
                if (AValue.IsBool())
                    FSettings.*member.Field = AValue.AsBool();
                else
                    Problem(Format(SettingsErrors::MustBeBool.English, AName));
                return;
            }
        for (const auto& member : TextMembers)
            if (member.Name == AName) {
                ApplyText(member, AValue);
                return;
            }
        for (const auto& party : Parties)
            if (party.Name == AName) {
                ApplyParty(party, AValue);
                return;
            }
        if (AName == "configurations")
            FSettings.Configurations = Configurations(AValue);
        else if (AName == "externalPackages")
            FSettings.ExternalPackages = TextList(AValue, AName);
        else if (AName == "externalReferences")
            FSettings.ExternalRefs = References(AValue);
        else
            Problem(Format(SettingsErrors::UnknownMember.English, AName, KnownMembers()));
    }

    void ApplyText(const TTextMember& AMember, const TJson& AValue)
    {
        const std::string name(AMember.Name);
        if (!AValue.IsString()) {
            Problem(Format(SettingsErrors::MustBeText.English, name));
            return;
        }
        // Trimmed before the check, so " complete " passes and is stored as "complete".
        const auto text = Trim(AValue.AsString());
        if (name == "dependencyCompleteness" && !IsDependencyCompletenessValue(text)) {
            Problem(Format(ConfigErrors::MustBeOneOf.English, name, "unknown, incomplete, complete"));
            return;
        }
        FSettings.*AMember.Field = name == "securityEmail" ? NormalizeSecurityEmail(text) : text;
    }

    /// Calls AEach for each element of the kind wanted, in order; a value that is no list and every other element is
    /// a problem.
    template <typename TEach>
    void ForEachElement(const TJson& AValue, bool (TJson::*AIsKind)() const, const std::string& ANotAList,
                        const std::string& AOtherElement, TEach AEach)
    {
        // Reported once for the whole value, while a wrong element below is reported for each
        // occurrence and the walk goes on. The callers still get the good elements.
        if (!AValue.IsArray()) {
            Problem(ANotAList);
            return;
        }
        for (const auto& element : AValue.Items())
            if ((element.*AIsKind)())
                AEach(element);
            else
                Problem(AOtherElement);
    }

    // Turns a JSON array of texts into the stored form. Blank texts are skipped without a problem,
    // and an empty array gives an empty text, which clears the list.
    std::string TextList(const TJson& AValue, const std::string& AName)
    {
        TStringArray items;
        ForEachElement(AValue, &TJson::IsString, Format(ConfigErrors::MustBeTextList.English, AName),
                       Format(ConfigErrors::MustContainTexts.English, AName), [&](const TJson& AItem) {
                           auto text = Trim(AItem.AsString());
                           if (text.empty())
                               return;
                           // An item with ";" would come back as two items when the stored list is
                           // split. It is still added to the list here, which does no harm because
                           // the recorded problem makes the caller refuse the request before
                           // writing.
                           if (!IsStorableListItem(text))
                               Problem(Format(ListItemSemicolonText, AName, text));
                           items.push_back(std::move(text));
                       });
        return Join(items, ";");
    }

    // Accepts just names of buildable configurations. An empty array clears the choice, and then
    // all configurations but the base one get an SBOM.
    std::string Configurations(const TJson& AValue)
    {
        const auto buildable = BuildableConfigurationNames(FProject);
        const auto configurations = ProjectConfigurations(FProject);
        // Needed just for a clearer message: naming the base configuration gets its own text. If
        // the configurations cannot be had, base stays null and the general message is used.
        const auto base = configurations ? configurations->GetBaseConfiguration() : nullptr;
        TStringArray names;
        ForEachElement(AValue, &TJson::IsString, std::string(ConfigErrors::ConfigurationsNotAList.English),
                       std::string(SettingsErrors::ConfigurationsNotNames.English), [&](const TJson& AItem) {
                           const auto name = Trim(AItem.AsString());
                           const auto found = IndexOfText(buildable, name);
                           if (!found)
                               Problem(base && SameText(base->GetName(), name)
                                           ? Format(SettingsErrors::BaseConfiguration, name, Join(buildable, ", "))
                                           : Format(SettingsErrors::NoSuchConfiguration, name, Join(buildable, ", ")));
                           else if (!IndexOfText(names, buildable[*found]))
                               names.push_back(buildable[*found]);
                       });
        return Join(names, ";");
    }

    // Changes the given parts and leaves the others as they are: an object with just an empty
    // "urls" array clears the URLs and keeps the name and contacts.
    void ApplyParty(const TPartyFields& AParty, const TJson& AValue)
    {
        const std::string party(AParty.Name);
        if (!AValue.IsObject()) {
            Problem(Format(ConfigErrors::PartyNotAnObject.English, party));
            return;
        }
        for (const auto& [name, value] : AValue.Members()) {
            if (name == "name") {
                if (value.IsString())
                    FSettings.*AParty.PartyName = Trim(value.AsString());
                else
                    Problem(Format(ConfigErrors::PartyNameNotText.English, party));
            } else if (name == "urls") {
                FSettings.*AParty.URLs = TextList(value, party + ".urls");
            } else if (name == "contacts") {
                FSettings.*AParty.Contacts = Contacts(value, party);
            } else {
                Problem(Format(ConfigErrors::PartyUnknownMember.English, party, name));
            }
        }
    }

    /// The members of one element of a list of objects, checked against the names allowed; values come trimmed.
    std::optional<std::pair<std::string, std::string>> Pair(const TJson& AElement, const std::string& AList,
                                                            std::string_view AFirst, std::string_view ASecond)
    {
        // A member that is missing leaves its text empty, so the callers' checks for empty texts
        // cover missing and blank values alike.
        std::string first, second;
        bool good = true;
        for (const auto& [name, value] : AElement.Members()) {
            if (name != AFirst && name != ASecond) {
                Problem(Format(ConfigErrors::PairUnknownMember.English, AList, name, AFirst, ASecond));
                good = false;
            } else if (!value.IsString()) {
                Problem(Format(ConfigErrors::PairNotText.English, AList, name));
                good = false;
            } else {
                (name == AFirst ? first : second) = Trim(value.AsString());
            }
        }
        // Decided after the loop so that each bad member of the element gets its own problem, not
        // just the first.
        if (!good)
            return std::nullopt;
        return std::pair{first, second};
    }

    /// Calls AEach with the two texts of each element of a list of {AFirst, ASecond} objects; a value that is no such
    /// list and every other element is a problem.
    template <typename TEach>
    void ForEachPair(const TJson& AValue, const std::string& AList, std::string_view AFirst, std::string_view ASecond,
                     TEach AEach)
    {
        const auto shape = Format("{\"%s\", \"%s\"}", AFirst, ASecond);
        ForEachElement(AValue, &TJson::IsObject, Format(ConfigErrors::NotAListOfObjects.English, AList, shape),
                       Format(ConfigErrors::OnlyObjects.English, AList, shape), [&](const TJson& AElement) {
                           if (const auto pair = Pair(AElement, AList, AFirst, ASecond))
                               AEach(pair->first, pair->second);
                       });
    }

    // Builds the stored "name=email" items. The email may be empty, giving "Support=", but the
    // name may not.
    std::string Contacts(const TJson& AValue, const std::string& AParty)
    {
        const auto list = AParty + ".contacts";
        TStringArray items;
        ForEachPair(AValue, list, "name", "email", [&](const std::string& AName, const std::string& AEmail) {
            if (AName.empty())
                Problem(Format(ConfigErrors::ContactNeedsName.English, list));
            else if (!IsStorableContact(AName, AEmail))
                Problem(Format(ContactSeparatorText, AParty, AName));
            else
                items.push_back(AName + "=" + AEmail);
        });
        return Join(items, ";");
    }

    // Replaces the whole list of references. Types that stand for a security contact are refused,
    // since that contact has its own three members and their joint check.
    std::string References(const TJson& AValue)
    {
        const std::string list = "externalReferences";
        std::vector<TSBOMExternalRef> refs;
        ForEachPair(AValue, list, "type", "url", [&](const std::string& AType, const std::string& AUrl) {
            if (AType.empty() || AUrl.empty())
                Problem(Format(ConfigErrors::ReferenceNeedsTypeAndUrl.English, list));
            else if (!IsStorableRefType(AType))
                Problem(Format(RefTypeSeparatorText, list, AType));
            else if (IsSecurityRefType(AType))
                Problem(Format(ConfigErrors::SecurityRefType.English, list, AType, "securityEmail", "securityUrl",
                               "securityTxt"));
            else
                refs.push_back({AType, AUrl});
        });
        // A ";" in a URL needs no refusal here, because the conversion to text escapes it.
        return ExternalRefsToText(refs);
    }

    IOTAProject& FProject;
    TSettings& FSettings;
    TStringArray FProblems;
};

// Names the members whose meaning differs, ignoring outer blanks and empty list items. It compares
// the wanted settings with those read back, where a mere difference in spelling must not look like
// a failed write.
TStringArray ChangedMembers(const TSettings& AOld, const TSettings& ANew)
{
    TStringArray changed;
    for (const auto& member : BoolMembers)
        if (AOld.*member.Field != ANew.*member.Field)
            changed.emplace_back(member.Name);
    for (const auto& member : TextMembers)
        if (Trim(AOld.*member.Field) != Trim(ANew.*member.Field))
            changed.emplace_back(member.Name);
    if (NormalList(AOld.Configurations) != NormalList(ANew.Configurations))
        changed.emplace_back("configurations");
    if (NormalList(AOld.ExternalPackages) != NormalList(ANew.ExternalPackages))
        changed.emplace_back("externalPackages");
    for (const auto& party : Parties)
        if (Trim(AOld.*party.PartyName) != Trim(ANew.*party.PartyName) ||
            NormalList(AOld.*party.URLs) != NormalList(ANew.*party.URLs) ||
            NormalContacts(AOld.*party.Contacts) != NormalContacts(ANew.*party.Contacts))
            changed.emplace_back(party.Name);
    // Both sides are parsed and written again, so they meet in one spelling before the comparison.
    if (ExternalRefsToText(ParseExternalRefs(AOld.ExternalRefs)) !=
        ExternalRefsToText(ParseExternalRefs(ANew.ExternalRefs)))
        changed.emplace_back("externalReferences");
    return changed;
}

// Keeps no state between calls: each one finds the project by name and loads its settings afresh.
// Both entry points run inside Guarded, so a standard exception becomes an error answer for the
// caller.
class TSBOMProjectConfig : public TInterfacedObject<ISBOMProjectConfig>
{
public:
    std::string GetConfig(const std::string& AProject) override
    {
        return Guarded([&] {
            std::string error;
            const auto project = FindMainGroupProject(AProject, error);
            return project ? ConfigToJson(*project, LoadSBOMSettings(project.Get()), false)
                           : SettingsErrorAnswer(error);
        });
    }

    std::string SetConfig(const std::string& AProject, const std::string& AChanges) override
    {
        return Guarded([&] { return Change(AProject, AChanges); });
    }

private:
    template <typename TCall>
    static std::string Guarded(TCall&& ACall)
    {
        try {
            return ACall();
        } catch (const std::exception& error) {
            return SettingsErrorAnswer(DescribeException(error));
        }
    }

    /// Nothing when the project was saved, else the reason in parentheses, if it has one.
    static std::optional<std::string> SaveFailure(IOTAProject& AProject)
    {
        // Failure shows in whether the optional holds a value, not in its text: when Save returns
        // false there is no reason to give, and the text is empty. Save is told to keep the file
        // name and not to ask the user.
        try {
            return AProject.Save(false, true) ? std::nullopt : std::optional<std::string>("");
        } catch (const std::exception& error) {
            return " (" + DescribeException(error) + ")";
        }
    }

    // Runs the whole change, from checking the request to the answer. Each early return before the
    // write leaves the project untouched.
    static std::string Change(const std::string& AProject, const std::string& AChanges)
    {
        std::string error;
        const auto change = StartSettingsChange(AProject, AChanges, std::string(ConfigErrors::ModalOpen.English),
                                                Format(ConfigErrors::NotAnObject.English, KnownMembers()), error);
        // The error is already a complete answer here, so it goes back without being wrapped
        // again.
        if (!change)
            return error;
        const auto& project = change->Project;
        const auto& changes = change->Changes;
        TStringArray problems;
        if (changes.Count() == 0)
            problems.push_back(Format(ConfigErrors::NothingToChange.English, KnownMembers()));
        auto settings = LoadSBOMSettings(project.Get());
        TStringArray defaultsFilled;
        // Defaults are filled in just when this request turns generation from off to on, and
        // before the changes are applied, so that a value given in the request wins over a
        // default.
        if (const auto* enabled = changes.Find("enabled");
            !settings.Enabled && enabled && enabled->IsBool() && enabled->AsBool())
            defaultsFilled = ApplyProjectDefaults(settings, Sbom::GetConfig().ProjectDefaults());
        const auto found = TChangeReader(*project, settings).Apply(changes);
        problems.insert(problems.end(), found.begin(), found.end());
        if (!problems.empty())
            return SettingsRefusalAnswer(problems);

        TSBOMSettingsWrite write(project.Get(), settings);
        TDelphiMapOption mapOption(project);
        const auto mapResults = mapOption.EnsureForSettings(settings);
        const auto file = project->GetFileName();
        // Settings that cannot be saved or do not hold are taken back, with the MAP option written for them; what
        // the IDE cannot give back is named.
        const auto undo = [&] {
            const auto notRestored = mapOption.Undo();
            write.Undo();
            return notRestored.empty() ? std::string()
                                       : " The MAP option was not restored as it was: " + Join(notRestored, "; ") + ".";
        };
        // The undo has to happen before the answer is put together, because it yields the text
        // about MAP options that stayed changed.
        if (const auto failure = SaveFailure(*project)) {
            const auto notRestored = undo();
            return SettingsErrorAnswer("Saving the project file failed, so the settings were not changed: " + file +
                                       *failure + notRestored);
        }
        // For failures found after a successful save: the file already holds the new settings, so
        // undoing them in the IDE is not enough and the project is saved a second time. If that
        // fails too, the answer says so.
        const auto takeBack = [&](const std::string& AError) {
            const auto notRestored = undo();
            if (const auto failure = SaveFailure(*project))
                return SettingsErrorAnswer(AError + notRestored +
                                           " Saving the project file without them failed too: " + file + *failure);
            return SettingsErrorAnswer(AError + notRestored);
        };
        // First asks the IDE, then the file. The two checks have separate messages because
        // settings can hold in the open project and yet be missing from what was saved.
        if (const auto differences = ChangedMembers(settings, LoadSBOMSettings(project.Get())); !differences.empty())
            return takeBack(Format(ConfigErrors::NotInEffect.English, Join(differences, ", ")));
        const auto fromFile = LoadSBOMSettingsFromDproj(TProjectContext(file));
        if (const auto differences = ChangedMembers(settings, fromFile); !differences.empty())
            return takeBack(Format(ConfigErrors::NotInFile.English, Join(differences, ", "), file));
        if (const auto mapProblems = mapOption.SavedProblems(mapResults); !mapProblems.empty()) {
            TStringArray english;
            for (const auto& problem : mapProblems)
                english.push_back(problem.English);
            return SettingsErrorAnswer(Format(ConfigErrors::MapNotInEffect.English, Join(english, " ")));
        }
        // Logged after the checks have passed, so the log does not announce a change that was
        // taken back. Results without a written value had nothing switched on and are passed over.
        for (const auto& result : mapResults)
            if (!result.WrittenTo.empty())
                PluginLogInfo(Loc::FormatBoth("Log.MapSet", "MAP option set for SBOM generation: %s", result.AsText()));
        if (!defaultsFilled.empty())
            PluginLogInfo(Loc::FormatBoth("Log.DefaultsApplied", "SBOM project defaults applied: %s",
                                          Join(defaultsFilled, ", ")));
        PluginLogInfo(Loc::FormatBoth("Log.SettingsChanged", "SBOM settings changed via ISBOMProjectConfig: %s", file));
        // Answers with the settings as read from the file, so the caller sees what was really
        // saved.
        return ConfigToJson(*project, fromFile, true, mapResults);
    }
};

} // namespace

// Writes "type=url" items joined by ";". A ";" inside a URL becomes "%3B", so type "website" with
// URL "a;b" gives "website=a%3Bb" and stays one item. References with a blank URL are dropped.
std::string ExternalRefsToText(const std::vector<TSBOMExternalRef>& ARefs)
{
    TStringArray items;
    for (const auto& ref : ARefs)
        if (const auto url = Trim(ref.URL); !url.empty())
            items.push_back(Trim(ref.RefType) + "=" + ReplaceAll(url, ";", EscapedSemicolon));
    return Join(items, ";");
}

// Reverses the escaping of ExternalRefsToText, so "a%3Bb" reads "a;b" again. The replacement comes
// after parsing; done earlier, the restored ";" would split the item.
std::vector<TSBOMExternalRef> ExternalRefsAsTyped(std::string_view AText)
{
    auto refs = ParseExternalRefs(AText);
    for (auto& ref : refs)
        ref.URL = ReplaceAll(ref.URL, EscapedSemicolon, ";");
    return refs;
}

bool IsStorableListItem(std::string_view AItem)
{
    return !Contains(AItem, ";");
}

// The type stands before the "=", so it may contain neither that sign nor the ";" that ends an
// item.
bool IsStorableRefType(std::string_view AType)
{
    return AType.find_first_of(";=") == AType.npos;
}

// The name is stricter than the email because an item is cut at its first "=": name "a=b" would
// come back as name "a" with "b" at the start of the email. An "=" in the email survives.
bool IsStorableContact(std::string_view AName, std::string_view AEmail)
{
    return AName.find_first_of(";=") == AName.npos && !Contains(AEmail, ";");
}

TRef<ISBOMProjectConfig> NewSBOMProjectConfig()
{
    return MakeRef<TSBOMProjectConfig>();
}

} // namespace Kelm::Sbom
