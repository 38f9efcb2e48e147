/*
 * Applies the JSON data of a profile to the settings of a project or of the group. A reader checks
 * the members and collects problems in the error list of TProfileJson, while the version scheme is
 * changed in a draft and cells or items are gathered in lists of their own. The settings are
 * touched only after the whole data has been read and the resulting scheme checked without an
 * error. Members that are left out keep their present value, whereas a list that is sent replaces
 * the old one.
 */
#include "Kelm.Anvilor.Json.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"

#include <cmath>
#include <optional>

namespace Kelm::Anvilor {

namespace {

// Only quoted in the error text. CountBuildFromName decides what is accepted, so a change to the
// names has to be made in both places.
constexpr std::string_view CountNames = "None, PerRun, PerStep";

/// The list's own spelling of the trimmed text, ignoring case.
std::optional<std::string> NameInList(std::string_view AText, const TStringList& AList)
{
    // Answers the entry of the list and not the caller's text, so that "win32 " is stored as
    // "Win32" if the list spells it that way.
    if (const auto index = IndexOfText(AList, Trim(AText)))
        return AList[*index];
    return std::nullopt;
}

/// The working copies that an apply changes and writes back only when all is well.
struct TSchemeDraft
{
    TVersionPattern Pattern;
    // Neither the constructor nor WriteTo handles this flag, since both see only the settings that
    // projects and groups have in common. ApplyProjectProfile fills it before reading and writes
    // it back itself; for a group it stays unused.
    bool DisableIdeAutoInc = false;
    TVersionVariables Variables;
    TVerInfoValues VerInfo;

    explicit TSchemeDraft(const TProfileSettings& ASettings) : Pattern(ASettings.Pattern())
    {
        Variables.Assign(ASettings.Variables());
        VerInfo.Assign(ASettings.VerInfo());
    }

    void WriteTo(TProfileSettings& ASettings) const
    {
        ASettings.SetPattern(Pattern);
        ASettings.Variables().Assign(Variables);
        ASettings.VerInfo().Assign(VerInfo);
    }
};

// Reads single members and adds a line to the error list for each problem instead of stopping, so
// that one call can report several. It holds a reference to the list, which must outlive it.
class TDataReader
{
public:
    explicit TDataReader(TStringList& AErrors) : FErrors(AErrors) {}

    template <typename... TArguments>
    void Error(TPatternFor<TArguments...> APattern, const TArguments&... AArguments)
    {
        FErrors.push_back(Format(APattern, AArguments...));
    }

    bool HasErrors() const { return !FErrors.empty(); }
    size_t ErrorCount() const { return FErrors.size(); }

    // Names are compared exactly, including case: "Cells" is refused where "cells" is allowed.
    // This catches misspelt members, which would otherwise be skipped without a word because
    // absent members are legal.
    void CheckMembers(const TJson& AObject, std::string_view AContext, const TStringList& AAllowed)
    {
        for (const TJsonMember& member : AObject.Members())
            if (std::find(AAllowed.begin(), AAllowed.end(), member.Name) == AAllowed.end())
                Error("%s: unknown member \"%s\" (allowed: %s).", AContext, member.Name, Join(AAllowed, ", "));
    }

    /// The member when it is there and of the kind AIsKind; else nothing, and the error AMustBe when it is there.
    const TJson* MemberOfKind(const TJson& AObject, std::string_view AContext, std::string_view AName,
                              bool (TJson::*AIsKind)() const,
                              TFormatPattern<std::string_view, std::string_view> AMustBe)
    {
        // Absent and wrong kind both answer null; only the error list tells them apart. Callers
        // may therefore treat null as "leave unchanged", because an error keeps the apply from
        // writing anything.
        const TJson* value = AObject.Find(AName);
        if (value && !(value->*AIsKind)()) {
            Error(AMustBe, AContext, AName);
            return nullptr;
        }
        return value;
    }

    std::optional<std::string> OptionalString(const TJson& AObject, std::string_view AContext, std::string_view AName)
    {
        const TJson* value = MemberOfKind(AObject, AContext, AName, &TJson::IsString, "%s.%s must be a string.");
        return value ? std::optional(value->AsString()) : std::nullopt;
    }

    // Reports a missing member itself and leaves a wrong kind to OptionalString, so a faulty
    // member gets exactly one error.
    std::optional<std::string> RequiredString(const TJson& AObject, std::string_view AContext, std::string_view AName)
    {
        if (!AObject.Has(AName)) {
            Error("%s: \"%s\" is missing.", AContext, AName);
            return std::nullopt;
        }
        return OptionalString(AObject, AContext, AName);
    }

    std::optional<bool> OptionalBoolean(const TJson& AObject, std::string_view AContext, std::string_view AName)
    {
        const TJson* value = MemberOfKind(AObject, AContext, AName, &TJson::IsBool, "%s.%s must be true or false.");
        return value ? std::optional(value->AsBool()) : std::nullopt;
    }

    std::optional<TCountBuild> Count(const TJson& AObject, std::string_view AContext, std::string_view AName)
    {
        const auto text = OptionalString(AObject, AContext, AName);
        if (!text)
            return std::nullopt;
        // The name is trimmed for the lookup, but the error below quotes the text as it was sent.
        if (const auto count = CountBuildFromName(Trim(*text)))
            return count;
        Error("%s.%s \"%s\" is not valid (allowed: %s).", AContext, AName, *text, CountNames);
        return std::nullopt;
    }

    // Data may repeat the scope and profile that the call addresses, but may not contradict them.
    // Both are optional and compared trimmed and without regard to case, so a mere difference in
    // case is neither an error nor a rename.
    void CheckAddress(const TJson& AData, std::string_view AScope, std::string_view AProfile)
    {
        if (const auto scope = OptionalString(AData, "data", "scope"); scope && !SameText(Trim(*scope), AScope))
            Error("data.scope is \"%s\", but the call addresses a %s profile.", *scope, AScope);
        if (const auto profile = OptionalString(AData, "data", "profile");
            profile && !SameText(Trim(*profile), Trim(AProfile)))
            Error("data.profile \"%s\" differs from the addressed profile \"%s\" - a profile is renamed with its own "
                  "call, not through data.",
                  *profile, AProfile);
    }

    // AProjectForm is false for the group, where "disableIdeAutoInc" is then reported as an
    // unknown member and not read.
    void ReadVersion(const TJson& AVersion, TSchemeDraft& ADraft, bool AProjectForm)
    {
        if (!AVersion.IsObject()) {
            Error("data.version must be an object.");
            return;
        }
        const std::string_view context = "data.version";
        CheckMembers(AVersion, context,
                     AProjectForm ? TStringList{"pattern", "disableIdeAutoInc", "variables"}
                                  : TStringList{"pattern", "variables"});
        if (const auto text = OptionalString(AVersion, context, "pattern")) {
            TVersionPattern pattern;
            TFinding error;
            // Parsed into a local first: after a failure the draft keeps the present pattern, and
            // the later check of the scheme still has a valid one to work with.
            if (TVersionPattern::TryParse(*text, pattern, error))
                ADraft.Pattern = pattern;
            else
                Error("data.version.pattern: %s", error.Text());
        }
        if (AProjectForm)
            if (const auto flag = OptionalBoolean(AVersion, context, "disableIdeAutoInc"))
                ADraft.DisableIdeAutoInc = *flag;
        if (const TJson* variables = AVersion.Find("variables"))
            ReadVariables(*variables, ADraft.Variables);
    }

    // Merges key by key: keys that are not sent keep their value, while null, "" or blank text
    // sets the key to the empty value.
    void ReadVersionInfo(const TJson& AInfo, TVerInfoValues& AValues)
    {
        ReadMembers(AInfo, "data.versionInfo", "data.versionInfo must be an object.",
                    [&](const std::string& AKey, const std::string& AContext, const TJson& AValue) {
                        // Anything that is not a string becomes empty here as well. The test of
                        // the kind must therefore come before the test for empty, or a number such
                        // as 5 would clear the key instead of being refused.
                        const std::string value = AValue.IsString() ? Trim(AValue.AsString()) : std::string();
                        if (!AValue.IsNull() && !AValue.IsString())
                            Error("%s must be a string (or null to stop managing the key).", AContext);
                        else if (value.empty())
                            AValues.SetValue(AKey, "");
                        else if (const TFindings problems = CheckVerInfoEntry(AKey, value); !problems.empty())
                            Error("%s: %s", AContext, problems.front().Text());
                        else
                            AValues.SetValue(AKey, value);
                    });
    }

private:
    /// Calls ARead with each member's trimmed name, its path and its value.
    template <typename TRead>
    void ReadMembers(const TJson& AObject, std::string_view APath, TFormatPattern<> ANotObject, const TRead& ARead)
    {
        // A wrong kind ends only this part of the reading; the caller goes on with the other
        // members.
        if (!AObject.IsObject()) {
            Error(ANotObject);
            return;
        }
        for (const TJsonMember& member : AObject.Members()) {
            // Trimmed names mean that " Build" and "Build" address the same entry. If both are
            // sent, they are applied one after the other in the order of Members().
            const std::string name = Trim(member.Name);
            ARead(name, std::string(APath) + "." + name, member.Value);
        }
    }

    // Variables that are not named in the data stay as they are; null removes one, and an object
    // changes or creates one.
    void ReadVariables(const TJson& AVariables, TVersionVariables& ATarget)
    {
        ReadMembers(AVariables, "data.version.variables",
                    "data.version.variables must be an object: name -> variable or null.",
                    [&](const std::string& AName, const std::string& AContext, const TJson& AValue) {
                        if (AValue.IsNull())
                            ATarget.Remove(AName);
                        else if (AValue.IsObject())
                            ReadVariable(AValue, AContext, AName, ATarget);
                        else
                            Error("%s must be an object (or null to remove the variable).", AContext);
                    });
    }

    void ReadVariable(const TJson& AObject, const std::string& AContext, const std::string& AName,
                      TVersionVariables& ATarget)
    {
        CheckMembers(AObject, AContext, {"value", "count", "onlyOnBuild", "resets"});
        TVersionVariable variable;
        // Starts from the stored variable if there is one, so {"value": 7} changes the value and
        // keeps count, onlyOnBuild and resets. A new variable has the defaults of TVersionVariable
        // for whatever is not sent.
        if (!ATarget.Find(AName, variable))
            variable.Name = AName;
        if (const TJson* value = AObject.Find("value"))
            ReadValue(*value, AContext, variable);
        if (const auto count = Count(AObject, AContext, "count"))
            variable.Count = *count;
        if (const auto flag = OptionalBoolean(AObject, AContext, "onlyOnBuild"))
            variable.OnlyOnBuild = *flag;
        if (const TJson* resets = AObject.Find("resets"))
            ReadResets(*resets, AContext, variable);
        // Put can refuse the variable with an exception. It becomes one more entry in the list, so
        // that the members after it are still read.
        try {
            ATarget.Put(std::move(variable));
        } catch (const EAnvilorError& error) {
            Error("%s: %s", AContext, error.Message());
        }
    }

    // A number is range-checked as sent, before it is narrowed: 4294967301 must not become 5.
    void ReadValue(const TJson& AValue, const std::string& AContext, TVersionVariable& AVariable)
    {
        const std::optional<int64_t> whole = AValue.IsNumber() ? AValue.ToInt64() : std::nullopt;
        // Separates two mistakes: 1.5 or "7" is not a whole number, whereas 1e20 is whole but does
        // not fit 64 bits and gets the range error below.
        if (!whole && !IsWholeBeyondRange(AValue)) {
            Error("%s.value must be a whole number.", AContext);
            return;
        }
        if (!whole || *whole < 0 || *whole > MaxVersionPart) {
            // The finding quotes the number as it was sent, since a value beyond 64 bits has no
            // integer to print.
            const TFinding range = TFinding::New(TFindingKind::fkVariableValueRange,
                                                 {AVariable.Name, AValue.Text(), std::string(MaxVersionPartText)});
            Error("%s: %s", AContext, range.Text());
            return;
        }
        // Narrowing loses nothing here, as the value lies between 0 and MaxVersionPart.
        AVariable.Value = static_cast<int>(*whole);
    }

    static bool IsWholeBeyondRange(const TJson& AValue)
    {
        if (!AValue.IsNumber())
            return false;
        // Works on the number's text as a floating-point value. 1e20 equals its truncation and
        // counts as whole; 1.5 truncates to 1 and does not. A value that is infinite as a float
        // does not count either.
        const auto number = TryStrToFloat(AValue.Text());
        return number && std::isfinite(*number) && std::trunc(*number) == *number;
    }

    void ReadResets(const TJson& AResets, const std::string& AContext, TVersionVariable& AVariable)
    {
        if (!AResets.IsArray()) {
            Error("%s.resets must be a list of variable names.", AContext);
            return;
        }
        // The list sent replaces the old one, so [] removes all resets. It is cleared only after
        // the test for an array.
        AVariable.Resets.clear();
        for (const TJson& entry : AResets.Items()) {
            if (entry.IsString())
                AVariable.Resets.push_back(entry.AsString());
            else
                Error("%s.resets must list variable names.", AContext);
        }
    }

    TStringList& FErrors;
};

/// Reads an array of objects that have only the allowed members, one element a time; nothing when any element has a
/// problem. ARead answers nothing for an element that adds none to the list.
template <typename TElement, typename TRead>
std::optional<std::vector<TElement>> ReadObjects(TDataReader& AReader, const TJson& AArray, std::string_view AName,
                                                 TFormatPattern<> ANotArray, TFormatPattern<std::string> ANotObject,
                                                 const TStringList& AAllowed, const TRead& ARead)
{
    if (!AArray.IsArray()) {
        AReader.Error(ANotArray);
        return std::nullopt;
    }
    // The list may already hold errors from members read earlier, so only a growth during this
    // array makes its result void.
    const size_t errorsBefore = AReader.ErrorCount();
    std::vector<TElement> elements;
    for (size_t index = 0; index < AArray.Count(); ++index) {
        const TJson& element = AArray[index];
        const std::string context = Format("%s[%d]", AName, index);
        if (!element.IsObject()) {
            AReader.Error(ANotObject, context);
            // Goes on with the next element, so that faults in several elements are all reported
            // with their index.
            continue;
        }
        AReader.CheckMembers(element, context, AAllowed);
        // An element may be left out without an error, as ReadItems does for a project with no
        // profile. The result can thus be shorter than the array.
        if (auto read = ARead(element, context))
            elements.push_back(std::move(*read));
    }
    if (AReader.ErrorCount() != errorsBefore)
        return std::nullopt;
    // An empty array gives an empty list, not nothing. The apply methods depend on this: an empty
    // list clears the stored entries, nothing leaves them alone.
    return elements;
}

// Stores platform and configuration in the project's own spelling. Both are looked up before
// giving up, so an element with two wrong names yields two errors.
std::optional<std::vector<TBuildCell>> ReadCells(TDataReader& AReader, const TJson& ACells, const TProjectOffer& AOffer)
{
    return ReadObjects<TBuildCell>(
        AReader, ACells, "data.cells", "data.cells must be an array of {\"platform\", \"config\"} objects.",
        "%s must be an object with \"platform\" and \"config\".", {"platform", "config"},
        [&](const TJson& AElement, const std::string& AContext) -> std::optional<TBuildCell> {
            const auto platformText = AReader.RequiredString(AElement, AContext, "platform");
            const auto configText = AReader.RequiredString(AElement, AContext, "config");
            if (!platformText || !configText)
                return std::nullopt;
            const auto platform = NameInList(*platformText, AOffer.Platforms);
            if (!platform)
                AReader.Error("%s: platform \"%s\" is not enabled in the project (enabled: %s).", AContext,
                              *platformText, JoinOrNone(AOffer.Platforms));
            const auto config = NameInList(*configText, AOffer.Configs);
            // The base configuration gets its own message, because it does exist in the project
            // and "does not exist" would mislead.
            if (!config && SameText(Trim(*configText), AOffer.BaseConfig))
                AReader.Error("%s: \"%s\" is the common base of all configurations and is not built on its own "
                              "(buildable: %s).",
                              AContext, *configText, JoinOrNone(AOffer.Configs));
            else if (!config)
                AReader.Error("%s: configuration \"%s\" does not exist in the project (buildable: %s).", AContext,
                              *configText, JoinOrNone(AOffer.Configs));
            if (!platform || !config)
                return std::nullopt;
            return TBuildCell::Create(*platform, *config);
        });
}

std::optional<std::vector<TGroupItem>> ReadItems(TDataReader& AReader, const TJson& AItems,
                                                 const TGroupProjectOffers& AOffers)
{
    // Lives outside the lambda because it has to collect the paths over all elements.
    TStringList named;
    return ReadObjects<TGroupItem>(
        AReader, AItems, "data.items", "data.items must be an array of {\"project\", \"profile\"} objects.",
        "%s must be an object with \"project\" and \"profile\".", {"project", "profile"},
        [&](const TJson& AElement, const std::string& AContext) -> std::optional<TGroupItem> {
            const auto project = AReader.RequiredString(AElement, AContext, "project");
            if (!project)
                return std::nullopt;
            // Not read with RequiredString, because null is accepted here besides a string and a
            // missing member gets a hint about "".
            const TJson* profileValue = AElement.Find("profile");
            if (!profileValue) {
                AReader.Error("%s: \"profile\" is missing (use \"\" for none).", AContext);
                return std::nullopt;
            }
            if (!profileValue->IsNull() && !profileValue->IsString()) {
                AReader.Error("%s.%s must be a string.", AContext, "profile");
                return std::nullopt;
            }
            const std::string profile = profileValue->AsString();
            int found = -1;
            // The index is set only for plFound; the other results return before it is used, so
            // the cast below never sees -1.
            switch (ResolveGroupProject(*project, AOffers, found)) {
            case TProjectLookup::plNotFound:
                AReader.Error("%s: project \"%s\" is not part of the project group.", AContext, *project);
                return std::nullopt;
            case TProjectLookup::plAmbiguous:
                AReader.Error("%s: project \"%s\" is ambiguous - give its path.", AContext, *project);
                return std::nullopt;
            case TProjectLookup::plFound:
                break;
            }
            const TGroupProjectOffer& offer = AOffers[static_cast<size_t>(found)];
            // Compares the resolved path, not the text sent: "App" and "App.dproj" that lead to
            // the same project count as a duplicate.
            if (IndexOfText(named, offer.Path)) {
                AReader.Error("%s: project \"%s\" is listed more than once.", AContext, offer.Path);
                return std::nullopt;
            }
            // Noted before the test for an empty profile, so that listing a project once with ""
            // and once with a profile is also refused as a duplicate.
            named.push_back(offer.Path);
            // No profile means that the project is not part of the list. As the list replaces the
            // old one, this drops the project from the group profile.
            if (Trim(profile).empty())
                return std::nullopt;
            if (const auto stored = NameInList(profile, offer.Profiles))
                return TGroupItem{offer.Path, *stored};
            AReader.Error("%s: project \"%s\" has no profile \"%s\" (profiles: %s).", AContext, offer.Path, profile,
                          JoinOrNone(offer.Profiles));
            return std::nullopt;
        });
}

/// Also after reading problems: a member that was read is checked as if it had been sent alone, so that one answer
/// names every problem there is.
void AddSchemeProblems(TDataReader& AReader, const TSchemeDraft& ADraft, bool AIsGroup)
{
    // Each text goes in as an argument, so a percent sign in it is not taken for a placeholder.
    for (const TFinding& finding : CheckScheme(ADraft.Pattern, ADraft.Variables, ADraft.VerInfo, AIsGroup))
        AReader.Error("%s", finding.Text());
}

// Changes only the draft. Sections that are absent leave it as copied from the settings.
void ReadScheme(TDataReader& AReader, const TJson& AData, TSchemeDraft& ADraft, bool AProjectForm)
{
    if (const TJson* version = AData.Find("version"))
        AReader.ReadVersion(*version, ADraft, AProjectForm);
    if (const TJson* info = AData.Find("versionInfo"))
        AReader.ReadVersionInfo(*info, ADraft.VerInfo);
}

} // namespace

bool TProfileJson::ApplyProjectProfile(const TJson& AData, TProjectSettings& ASettings, std::string_view AName,
                                       const TProjectOffer& AOffer)
{
    // HasErrors looks at the whole list, so errors left from an earlier apply would make this one
    // fail.
    FErrors.clear();
    TDataReader reader(FErrors);
    // "project", "available", "notes" and "pendingSave" are accepted but not read, so an answer
    // that carries them can be edited and sent back.
    reader.CheckMembers(AData, "data",
                        {"scope", "project", "profile", "cells", "versionOnly", "version", "versionInfo", "available",
                         "notes", "pendingSave"});
    reader.CheckAddress(AData, "project", AName);
    std::optional<std::vector<TBuildCell>> cells;
    if (const TJson* list = AData.Find("cells"))
        cells = ReadCells(reader, *list, AOffer);
    const auto versionOnly = reader.OptionalBoolean(AData, "data", "versionOnly");
    TSchemeDraft draft(ASettings);
    // Must come before ReadScheme. Otherwise data without the member would switch the flag off
    // when the draft is written back.
    draft.DisableIdeAutoInc = ASettings.DisableIdeAutoInc();
    ReadScheme(reader, AData, draft, true);
    AddSchemeProblems(reader, draft, false);
    if (reader.HasErrors())
        return false;

    // Looked up or created only after the checks, so that refused data leaves no empty profile
    // behind.
    TProjectProfile* profile = ASettings.FindProfile(AName);
    if (!profile)
        profile = &ASettings.AddProfile(AName);
    if (cells) {
        // Walks a copy, since SetCell changes the cells of the same profile. Clearing them first
        // makes the sent list the complete selection.
        for (const TBuildCell& cell : std::vector<TBuildCell>(profile->Cells()))
            profile->SetCell(cell.Platform, cell.Config, false);
        for (const TBuildCell& cell : *cells)
            profile->SetCell(cell.Platform, cell.Config, true);
    }
    if (versionOnly)
        profile->SetVersionOnly(*versionOnly);
    // The scheme belongs to the settings and not to the profile, so a version sent with one
    // profile applies to the project's other profiles too.
    draft.WriteTo(ASettings);
    ASettings.SetDisableIdeAutoInc(draft.DisableIdeAutoInc);
    return true;
}

bool TProfileJson::ApplyGroupProfile(const TJson& AData, TGroupSettings& ASettings, std::string_view AName,
                                     const TGroupProjectOffers& AOffers)
{
    // Follows the same sequence as ApplyProjectProfile: clear, read, check the scheme, and only
    // then write.
    FErrors.clear();
    TDataReader reader(FErrors);
    reader.CheckMembers(AData, "data",
                        {"scope", "group", "profile", "hotkey", "items", "version", "versionInfo", "available", "notes",
                         "pendingSave"});
    reader.CheckAddress(AData, "group", AName);
    const auto hotkey = reader.OptionalString(AData, "data", "hotkey");
    std::optional<std::vector<TGroupItem>> items;
    if (const TJson* list = AData.Find("items"))
        items = ReadItems(reader, *list, AOffers);
    TSchemeDraft draft(ASettings);
    ReadScheme(reader, AData, draft, false);
    AddSchemeProblems(reader, draft, true);
    if (reader.HasErrors())
        return false;

    TGroupProfile* profile = ASettings.FindProfile(AName);
    if (!profile)
        profile = &ASettings.AddProfile(AName);
    // Stored trimmed and without a check of its form here; "" replaces the present hotkey with an
    // empty one.
    if (hotkey)
        profile->SetHotkey(Trim(*hotkey));
    if (items) {
        // An empty profile name takes the project out of the profile. The loop runs over a copy
        // because it changes the items, and projects missing from the new list stay out.
        for (const TGroupItem& item : std::vector<TGroupItem>(profile->Items()))
            profile->SetProfileFor(item.ProjectPath, "");
        for (const TGroupItem& item : *items)
            profile->SetProfileFor(item.ProjectPath, item.ProfileName);
    }
    draft.WriteTo(ASettings);
    return true;
}

} // namespace Kelm::Anvilor
