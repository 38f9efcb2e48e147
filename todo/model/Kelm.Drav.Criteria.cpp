/*
 * Turns acceptance criteria into JSON and back, and holds the rules for changing them. Normalize
 * brings words, ids and proof into the form that Validate compares exactly, so it has to run
 * first. SetRecord ties state and proof together: an open criterion has no record, any other state
 * has one. ApplyRecord changes the state of one criterion, while MergeEdited takes a dialog's
 * whole list, merges it entry by entry through TCriteriaMerge into what is stored now, and returns
 * the result without writing it.
 */
#include "todo/model/Kelm.Drav.Criteria.h"

#include "platform/runtime/DateTime.h"
#include "platform/runtime/Text.h"
#include "todo/model/Kelm.Drav.Members.h"

#include <fmt/core.h>

namespace Kelm::Drav {
namespace {

using TCodec = TDravCriteriaCodec;

constexpr std::string_view Open = "open";
constexpr std::string_view RecordSources[] = {"ide", "mcp"};
// CriterionList takes these as the known members, so a member added to CriterionToJson belongs
// here too.
constexpr std::string_view CriterionMembers[] = {"id", "text", "required", "kind", "kind_name", "state", "record"};

// Expects a prefix of one character, since the digits are looked for from the second one on: "C12"
// fits the prefix C, "C" and "C1a" do not.
bool IsPrefixedNumber(std::string_view AText, std::string_view APrefix)
{
    return AText.size() >= 2 && StartsWithText(AText, APrefix) && std::ranges::all_of(AText.substr(1), IsAsciiDigit);
}

bool HasLinkIdForm(std::string_view AEvidence)
{
    return IsPrefixedNumber(AEvidence, "L");
}

// 0 means that the text is no usable id: it lacks the form, is "C0", or its number does not fit an
// int.
int CriterionNumber(std::string_view AId)
{
    return IsPrefixedNumber(AId, "C") ? StrToIntDef(AId.substr(1), 0) : 0;
}

} // namespace

constexpr TNumberedEntries<TDravCriterion> CriterionList{
    {
        .Wordings = &Errors::CriterionWordings,
        .Member = "criteria",
        .SequenceMember = "criteria_seq",
        .IdPrefix = 'C',
        .KnownMembers = CriterionMembers,
        .NumberOf = CriterionNumber,
    },
    TCodec::CriterionFromJson,
    TCodec::CriterionToJson,
};

namespace {

// A proof is kept exactly when the state is not open; with open, a proof passed in is dropped.
void SetRecord(TDravCriterion& ACriterion, std::string_view AState, TDravCriterionProof AProof = {})
{
    ACriterion.HasProof = AState != Open;
    ACriterion.Proof = ACriterion.HasProof ? std::move(AProof) : TDravCriterionProof{};
    ACriterion.State = AState;
}

// Upper-cases evidence only when it has the form of a link id; a path or other free text keeps its
// case.
TDravCriterionProof NormalizeProof(const TDravCriterionProof& AProof)
{
    const auto evidence = Trim(AProof.Evidence);
    return {Trim(AProof.At), Trim(AProof.By), NormalizeWord(AProof.Source), Trim(AProof.Note),
            HasLinkIdForm(evidence) ? UpperCase(evidence) : evidence};
}

// Free text and empty evidence pass; only the letter L with digits is looked up. With links L1 and
// L2, evidence L5 is refused and the message lists "L1, L2".
TProblem ValidateEvidence(const std::string& AEvidence, const TDravLinks& ALinks)
{
    if (!HasLinkIdForm(AEvidence) || FindById(ALinks, AEvidence))
        return std::nullopt;
    TStringArray ids;
    std::ranges::transform(ALinks, std::back_inserter(ids), &TDravLink::Id);
    if (ids.empty())
        return Format(Errors::EvidenceWithoutLinks.English, AEvidence);
    return Format(Errors::EvidenceNotLink.English, AEvidence, Join(ids, ", "));
}

// The line break check comes first, so that the messages after it quote values of a single line.
TProblem ValidateProof(const TDravCriterionProof& AProof, const TDravLinks& ALinks)
{
    if (auto problem = CriterionList.CheckSingleLine({{"record.at", AProof.At},
                                                      {"record.by", AProof.By},
                                                      {"record.source", AProof.Source},
                                                      {"record.note", AProof.Note},
                                                      {"record.evidence", AProof.Evidence}}))
        return problem;
    if (!ParseIso8601(AProof.At))
        return Format(Errors::BadRecordTime.English, AProof.At);
    if (AProof.By.empty())
        return std::string(Errors::NoRecordBy.English);
    if (!IsOneOf(AProof.Source, RecordSources))
        return InvalidValueText(Errors::InvalidRecordSource, AProof.Source, RecordSources);
    return ValidateEvidence(AProof.Evidence, ALinks);
}

/// Merges one criterion after the other into Merged.
struct TCriteriaMerge
{
    // References to what MergeEdited was given, apart from Stored, which is its own local list; a
    // merge must not outlive them.
    const TDravCriteria& Stored;
    const TDravCriteria& Loaded;
    const TDravLinks& Links;
    const std::string& At;
    const std::string& User;
    TDravCriteria Merged{};

    // A three-way merge: what the dialog changed is judged against Loaded, but applied to Stored.
    // If the dialog reworded C2 while someone else set it to passed, the result has the new text
    // and the other's record. An entry without an id is new and is taken as edited. The record is
    // validated only if the dialog changed it.
    TProblem Add(const TDravCriterion& AInput)
    {
        const auto edited = TCodec::Normalize(AInput);
        const auto changes = TCodec::ChangesOf(Loaded, edited);
        const auto* stored = FindById(Stored, edited.Id);
        // This id is not stored now. Left untouched in the dialog, the criterion is dropped
        // without a problem; edited there, it is reported, since its change has nowhere to go.
        if (!stored && !edited.Id.empty())
            return changes.Definition || changes.Record
                       ? TProblem(Format(Errors::CriterionWordings.NotStored.English, edited.Id))
                       : std::nullopt;

        auto merged = stored ? *stored : edited;
        if (changes.Definition)
            TCodec::CopyDefinition(merged, edited);
        if (changes.Record) {
            // Only a state other than open needs a name, as a reset removes the record anyway.
            if (edited.State != Open && User.empty())
                return std::string(Errors::NoUserName.English);
            // Time, name and source are set here and not taken from the dialog; only note and
            // evidence are.
            SetRecord(merged, edited.State, {At, User, "ide", edited.Proof.Note, edited.Proof.Evidence});
        }
        // What the dialog did not touch must not keep it from saving, however it was stored.
        if (!stored || !TCodec::SameCriterion(*stored, merged))
            if (auto problem = changes.Record ? TCodec::Validate(merged, Links) : TCodec::ValidateDefinition(merged))
                return problem;
        Merged.push_back(std::move(merged));
        return std::nullopt;
    }
};

} // namespace

bool IsCriterionKind(std::string_view AText)
{
    return IsOneOf(AText, CriterionKinds);
}

bool IsCriterionMet(const TDravCriterion& ACriterion)
{
    return MatchText(ACriterion.State, {"passed", "not_applicable"});
}

TDravCriterion TDravCriteriaCodec::CriterionFromJson(const TJson& AObject)
{
    // A record that is no object leaves HasProof false, and a criterion without the required
    // member counts as required.
    const auto& record = AObject["record"];
    return {.Id = AObject["id"].Text(),
            .Text = AObject["text"].Text(),
            .Required = AObject["required"].AsBool(true),
            .Kind = AObject["kind"].Text(),
            .KindName = AObject["kind_name"].Text(),
            .State = AObject["state"].Text(),
            .HasProof = record.IsObject(),
            .Proof = {record["at"].Text(), record["by"].Text(), record["source"].Text(), record["note"].Text(),
                      record["evidence"].Text()}};
}

TJson TDravCriteriaCodec::CriterionToJson(const TDravCriterion& ACriterion)
{
    auto object = TJson::Object();
    AddUnlessEmpty(object, "id", ACriterion.Id);
    object.Add("text", ACriterion.Text).Add("required", ACriterion.Required).Add("kind", ACriterion.Kind);
    AddUnlessEmpty(object, "kind_name", ACriterion.KindName);
    object.Add("state", ACriterion.State);
    // HasProof alone decides about the record, even when its fields are empty, so that reading it
    // back gives HasProof again.
    if (ACriterion.HasProof) {
        auto record = TJson::Object();
        AddUnlessEmpty(record, "at", ACriterion.Proof.At);
        AddUnlessEmpty(record, "by", ACriterion.Proof.By);
        AddUnlessEmpty(record, "source", ACriterion.Proof.Source);
        AddUnlessEmpty(record, "note", ACriterion.Proof.Note);
        AddUnlessEmpty(record, "evidence", ACriterion.Proof.Evidence);
        object.Add("record", std::move(record));
    }
    return object;
}

TDravCriterion TDravCriteriaCodec::Normalize(TDravCriterion ACriterion)
{
    for (auto* text : {&ACriterion.Id, &ACriterion.Text, &ACriterion.KindName})
        *text = Trim(*text);
    // "C007" becomes "C7". An id with number 0 or of another form stays as it is, for Validate to
    // refuse.
    if (const int number = CriterionNumber(ACriterion.Id))
        ACriterion.Id = fmt::format("C{}", number);
    ACriterion.Kind = NormalizeWord(ACriterion.Kind);
    ACriterion.State = NormalizeWord(ACriterion.State);
    if (ACriterion.State.empty())
        ACriterion.State = Open;
    ACriterion.Proof = ACriterion.HasProof ? NormalizeProof(ACriterion.Proof) : TDravCriterionProof{};
    return ACriterion;
}

// Returns the first problem found, and nullopt when the rules hold. Kind and state are compared
// exactly, so a valid word with spaces around it fails unless Normalize ran before.
TProblem TDravCriteriaCodec::Validate(const TDravCriterion& ACriterion, const TDravLinks& ALinks)
{
    if (!ACriterion.Id.empty() && CriterionNumber(ACriterion.Id) == 0)
        return Format(Errors::InvalidCriterionId.English, ACriterion.Id);
    if (ACriterion.Text.empty())
        return std::string(Errors::NoCriterionText.English);
    if (!IsCriterionKind(ACriterion.Kind))
        return InvalidValueText(Errors::InvalidCriterionKind, ACriterion.Kind, CriterionKinds);
    if (ACriterion.Kind == "custom" && ACriterion.KindName.empty())
        return std::string(Errors::NoKindName.English);
    if (ACriterion.Kind != "custom" && !ACriterion.KindName.empty())
        return Format(Errors::KindNameNotCustom.English, ACriterion.Kind);
    if (!IsOneOf(ACriterion.State, CriterionStates))
        return InvalidValueText(Errors::InvalidCriterionState, ACriterion.State, CriterionStates);
    // This check and the next keep state and record in step, the same rule that SetRecord
    // establishes.
    if (ACriterion.State == Open && ACriterion.HasProof)
        return std::string(Errors::OpenWithRecord.English);
    if (ACriterion.State != Open && !ACriterion.HasProof)
        return Format(Errors::StateWithoutRecord.English, ACriterion.State);
    if (auto problem = CriterionList.CheckSingleLine({{"text", ACriterion.Text}, {"kind_name", ACriterion.KindName}}))
        return problem;
    return ACriterion.HasProof ? ValidateProof(ACriterion.Proof, ALinks) : std::nullopt;
}

TProblem TDravCriteriaCodec::ValidateDefinition(const TDravCriterion& ACriterion)
{
    // Reopening a copy drops the record, so its time, name and evidence are not checked and no
    // links are needed.
    auto reopened = ACriterion;
    SetRecord(reopened, Open);
    return Validate(reopened, {});
}

TProblem TDravCriteriaCodec::ValidateList(const TDravCriteria& ACriteria, const TDravLinks& ALinks)
{
    return CriterionList.Validate(ACriteria, [&](const TDravCriterion& AEntry) { return Validate(AEntry, ALinks); });
}

TProblem TDravCriteriaCodec::CheckNew(const TDravCriterion& ACriterion)
{
    if (!ACriterion.Id.empty())
        return Format(Errors::NewCriterionWithId.English, ACriterion.Id);
    // An empty state fails too, which is why the criterion has to be normalised first.
    if (ACriterion.State != Open || ACriterion.HasProof)
        return std::string(Errors::NewCriterionNotOpen.English);
    return Validate(ACriterion, {});
}

void TDravCriteriaCodec::CopyDefinition(TDravCriterion& ATarget, const TDravCriterion& ASource)
{
    ATarget.Text = ASource.Text;
    ATarget.Required = ASource.Required;
    ATarget.Kind = ASource.Kind;
    ATarget.KindName = ASource.KindName;
}

TProblem TDravCriteriaCodec::ApplyRecord(TDravCriterion& ACriterion, std::string_view AState,
                                         const TDravCriterionProof& AProof, const TDravLinks& ALinks)
{
    const auto state = NormalizeWord(AState);
    if (!IsOneOf(state, CriterionStates))
        return InvalidValueText(Errors::InvalidCriterionState, AState, CriterionStates);
    // Blanks alone do not count. A time and a name may come with a reset; SetRecord discards them.
    if (state == Open && !TrimView(AProof.Note + AProof.Evidence).empty())
        return std::string(Errors::ResetWithRecord.English);

    auto changed = ACriterion;
    SetRecord(changed, state, AProof);
    // A reset leaves the definition as it was; with a record, Normalize also tidies id, text and
    // kind.
    if (changed.HasProof)
        changed = Normalize(changed);
    auto problem = Validate(changed, ALinks);
    if (!problem)
        ACriterion = std::move(changed);
    return problem;
}

TDravCriterionChanges TDravCriteriaCodec::ChangesOf(const TDravCriteria& ALoaded, const TDravCriterion& AEdited)
{
    const auto edited = Normalize(AEdited);
    const auto* loaded = FindById(ALoaded, edited.Id);
    // A criterion that was not among the loaded ones has nothing to compare with, so both halves
    // count as changed.
    if (!loaded)
        return {.Definition = true, .Record = true};
    // Normalising both sides keeps surrounding spaces from counting as an edit.
    const auto before = Normalize(*loaded);
    return {.Definition = !SameDefinition(before, edited), .Record = !SameRecord(before, edited)};
}

TMergeResult<TDravCriterion> TDravCriteriaCodec::MergeEdited(const TJson& ATodo, const TDravCriteria& ALoaded,
                                                             const TDravCriteria& AInput, const TDravLinks& ALinks,
                                                             const std::string& AAt, const std::string& AUser)
{
    const auto stored = CriterionList.Read(ATodo);
    TCriteriaMerge merge{stored, ALoaded, ALinks, AAt, AUser};
    // The first problem ends the merge, and the result then carries no list.
    for (size_t index = 0; index < AInput.size(); ++index)
        if (const auto problem = merge.Add(AInput[index]))
            return {CriterionList.ProblemAt(index, *problem)};
    // Duplicates are looked for while new entries still have no id, so a clash lies in the list
    // that the dialog sent.
    if (auto problem = CriterionList.FindDuplicateId(merge.Merged))
        return {problem};

    CriterionList.AssignMissingIds(ATodo, merge.Merged);
    AppendAddedMeanwhile(merge.Merged, stored, ALoaded, AInput, [](const auto& ALeft, const auto& ARight) {
        return SameCriterion(Normalize(ALeft), Normalize(ARight));
    });
    // Order counts as well: moving C2 before C1 makes the list changed though each criterion is
    // equal.
    const bool unchanged = std::ranges::equal(merge.Merged, stored, SameCriterion);
    return {std::nullopt, std::move(merge.Merged), unchanged};
}

bool TDravCriteriaCodec::SameDefinition(const TDravCriterion& ALeft, const TDravCriterion& ARight)
{
    return ALeft.Text == ARight.Text && ALeft.Required == ARight.Required && ALeft.Kind == ARight.Kind &&
           ALeft.KindName == ARight.KindName;
}

bool TDravCriteriaCodec::SameRecord(const TDravCriterion& ALeft, const TDravCriterion& ARight)
{
    // Without a record on either side the Proof fields are ignored, whatever they hold.
    return ALeft.State == ARight.State && ALeft.HasProof == ARight.HasProof &&
           (!ALeft.HasProof || ALeft.Proof == ARight.Proof);
}

bool TDravCriteriaCodec::SameCriterion(const TDravCriterion& ALeft, const TDravCriterion& ARight)
{
    return SameText(ALeft.Id, ARight.Id) && SameDefinition(ALeft, ARight) && SameRecord(ALeft, ARight);
}

} // namespace Kelm::Drav
