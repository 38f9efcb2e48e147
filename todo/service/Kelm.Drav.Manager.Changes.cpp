// Creating, changing and deleting to-dos.
#include "todo/service/Kelm.Drav.Manager.h"

#include "platform/os/Environment.h"
#include "todo/model/Kelm.Drav.Criteria.h"
#include "todo/model/Kelm.Drav.LexoRank.h"
#include "todo/model/Kelm.Drav.Links.h"
#include "todo/model/Kelm.Drav.TodoRow.h"
#include "todo/service/Kelm.Drav.Relations.h"
#include "todo/service/Kelm.Drav.StatusChange.h"

namespace Kelm::Drav {
namespace {

/// What a form gives for a whole to-do.
TTodoRow FormFields(const std::string& ATitle, const std::string& ADescription, const std::string& AStatus,
                    const std::string& APriority, const std::string& ACategory, const std::string& AOwner)
{
    return {.Title = ATitle,
            .Description = ADescription,
            .Status = AStatus,
            .Priority = APriority,
            .Category = ACategory,
            .Owner = AOwner};
}

TProblem ValidateStatus(const std::string& AStatus)
{
    // Empty means that the status is to stay, as in SetStatus.
    if (AStatus.empty() || IsValidStatus(AStatus))
        return std::nullopt;
    return InvalidValueText(Errors::InvalidStatus, AStatus, Statuses);
}

/// A priority written by hand may be passed back as it is.
TProblem ValidatePriority(const std::string& APriority, const std::string& AStored)
{
    // A stored "asap", say, is accepted as long as it comes back unchanged, so the other fields of
    // such a to-do can still be edited. A new to-do has nothing stored, and AddTodo passes "" for
    // it.
    if (IsKnownPriority(APriority) || APriority == AStored)
        return std::nullopt;
    return InvalidValueText(Errors::InvalidPriority, APriority, Priorities);
}

TProblem ValidateReplaceFields(const TJson& ATodo, const TTodoRow& AFields)
{
    // Stops at the first problem: a wrong priority is not mentioned while the status is wrong too.
    const auto problem = ValidateStatus(AFields.Status);
    return problem ? problem : ValidatePriority(AFields.Priority, ATodo["priority"].Text());
}

void ReplaceUnlessEmpty(TJson& ATodo, std::string_view AName, const std::string& AValue)
{
    // Empty means "not given", so a field cannot be cleared this way; ApplyReplaceFields can do
    // that.
    if (!AValue.empty())
        ATodo.Replace(AName, AValue);
}

/// An empty AStatus keeps the status. Going from one closed status to the other keeps the time of completion.
void SetStatus(TJson& ATodo, const std::string& AStatus)
{
    // Has to be read before the next line overwrites the status.
    const bool wasClosed = IsClosedStatus(ATodo["status"].Text());
    ReplaceUnlessEmpty(ATodo, "status", LowerCase(AStatus));

    const auto stored = ATodo["completedAt"].Text();
    std::string completedAt;
    // Judged by the new status. Open to closed takes the present time, closed to closed keeps the
    // stored one, and a closed to-do without a time gets one now. Reopening leaves completedAt
    // empty here, which clears the stored time below.
    if (IsClosedStatus(ATodo["status"].Text()))
        completedAt = wasClosed && !stored.empty() ? stored : NowStamp();
    if (completedAt != stored)
        ATodo.Replace("completedAt", completedAt);
}

void ApplyReplaceFields(TJson& ATodo, const TTodoRow& AFields)
{
    // Writes empty values as well, since the form speaks for the whole to-do: an emptied
    // description really becomes empty.
    ATodo.Replace("title", AFields.Title)
        .Replace("description", AFields.Description)
        .Replace("priority", NormalizePriority(AFields.Priority))
        .Replace("category", AFields.Category)
        .Replace("owner", AFields.Owner);
    // Goes through SetStatus so that completedAt follows the status, and an empty status keeps the
    // old one.
    SetStatus(ATodo, AFields.Status);
}

// The first bad criterion refuses the whole to-do. Its number counts from 1, because it is already
// in the list when the size is taken: a fault in the third one is reported as 3.
TDravCriteria CheckedNewCriteria(const TDravCriteria& ACriteria)
{
    TDravCriteria checked;
    for (const auto& criterion : ACriteria) {
        checked.push_back(TDravCriteriaCodec::Normalize(criterion));
        if (const auto problem = TDravCriteriaCodec::CheckNew(checked.back()))
            Refuse(Format(Errors::InPlace.English, "AddTodo",
                          Format(Errors::NewCriterion.English, checked.size(), *problem)));
    }
    return checked;
}

/// The id is set when the file is created.
TJson NewTodo(const TTodoRow& AFields, const std::string& ASortKey, TDravCriteria ACriteria)
{
    // Taken once, so that createdAt and updatedAt of a new to-do are equal.
    const auto now = NowStamp();
    auto todo = TJson::Object({{"id", ""},
                               {"title", AFields.Title},
                               {"description", AFields.Description},
                               {"status", AFields.Status},
                               {"priority", NormalizePriority(AFields.Priority)},
                               {"category", AFields.Category},
                               {"owner", AFields.Owner},
                               {"createdAt", now},
                               {"updatedAt", now},
                               {"completedAt", ""},
                               {"sort_key", ASortKey}});
    // The ids must be there before the criteria are written into the to-do.
    CriterionList.AssignMissingIds(todo, ACriteria);
    CriterionList.Write(todo, ACriteria);
    return todo;
}

const Loc::TWording& RelationTopic(TDravRelationKind AKind)
{
    // Indexed by the value of the kind, so the order must match TDravRelationKind, and a further
    // kind needs its own entry or the index runs past the end.
    static constexpr const Loc::TWording* Topics[] = {&Errors::InBlockedBy, &Errors::InRelatesTo,
                                                      &Errors::InDuplicateOf};
    return *Topics[AKind];
}

/// Collects what is wrong with a whole form, so that the user can mend it in one go.
class TProblemList
{
public:
    void Add(const Loc::TWording& ATopic, const TProblem& AProblem)
    {
        if (!AProblem)
            return;
        // The topic is itself a pattern that takes the problem's text, so each line says which
        // part of the form it is about.
        const auto line = Format(RuntimePattern(ATopic.English), *AProblem);
        // Each new line is joined to all the earlier ones, which keeps the problems in the order
        // they were added.
        FLines = FLines ? Format(Errors::Lines.English, *FLines, line) : line;
    }

    void RefuseIfAny() const
    {
        if (FLines)
            Refuse(*FLines);
    }

private:
    std::optional<std::string> FLines;
};

} // namespace

std::string TDravikManager::AddTodo(const std::string& ATitle, const std::string& ADescription,
                                    const std::string& APriority, const std::string& ACategory,
                                    const std::string& AOwner, const TDravCriteria& ACriteria,
                                    TDravChangeSource ASource)
{
    // A new to-do is "open", and an empty priority becomes "normal" before it is checked.
    const auto fields =
        FormFields(ATitle, ADescription, "open", APriority.empty() ? "normal" : APriority, ACategory, AOwner);
    return Write("AddTodo", [&](TDravOperation& AOperation) {
        RefuseOn(ValidatePriority(fields.Priority, ""));
        auto criteria = CheckedNewCriteria(ACriteria);
        // The empty upper bound leaves the end open, so the key lies behind the largest one in the
        // folder and the new to-do is sorted last.
        const auto sortKey = TLexoRank::KeyBetween(MaxSortKey(AOperation.Folder), "");
        TStoredTodo todo{{}, NewTodo(fields, sortKey, std::move(criteria))};
        // The empty old status marks a to-do that did not exist before. This runs ahead of
        // CreateTodo, so a refusal up to here leaves no file behind.
        const auto rulesProblem = ApplyStatusChange(AOperation, todo, {"", fields.Status, ASource});
        // Set before the write, so that it stands even if CreateTodo throws.
        AOperation.Changed = true;
        AOperation.Folder.CreateTodo(todo.Json);
        // Must follow CreateTodo, which sets the id that the reply carries.
        return AOperation.TodoReply(std::move(todo.Json), rulesProblem);
    });
}

std::string TDravikManager::UpdateTodo(const std::string& AId, const std::string& ATitle,
                                       const std::string& ADescription, const std::string& AStatus,
                                       const std::string& APriority, const std::string& ACategory,
                                       const std::string& AOwner, TDravChangeSource ASource, bool AOverride)
{
    return Write("UpdateTodo", [&](TDravOperation& AOperation) {
        auto todo = AOperation.RequireTodo(AId);
        auto& json = todo.Json;
        // The changes are made in memory and reach the to-do's file with Save, so a refusal
        // further down, such as for the priority, drops the new title too.
        ReplaceUnlessEmpty(json, "title", ATitle);
        ReplaceUnlessEmpty(json, "description", ADescription);

        RefuseOn(ValidateStatus(AStatus));
        // Needs the old status, so it has to run before SetStatus. The new title and description
        // are already in place for it.
        const auto rulesProblem =
            ApplyStatusChange(AOperation, todo, {json["status"].Text(), AStatus, ASource, AOverride});
        if (!AStatus.empty())
            SetStatus(json, AStatus);

        // An empty priority means "keep" and is not checked.
        if (!APriority.empty())
            RefuseOn(ValidatePriority(APriority, json["priority"].Text()));
        ReplaceUnlessEmpty(json, "priority", NormalizePriority(APriority));
        ReplaceUnlessEmpty(json, "category", ACategory);
        ReplaceUnlessEmpty(json, "owner", AOwner);
        AOperation.Save(todo);
        return AOperation.TodoReply(std::move(json), rulesProblem);
    });
}

std::string TDravikManager::ReplaceTodo(const std::string& AId, const std::string& ATitle,
                                        const std::string& ADescription, const std::string& AStatus,
                                        const std::string& APriority, const std::string& ACategory,
                                        const std::string& AOwner, TDravChangeSource ASource, bool AOverride)
{
    const auto fields = FormFields(ATitle, ADescription, AStatus, APriority, ACategory, AOwner);
    return Write("ReplaceTodo", [&](TDravOperation& AOperation) {
        auto todo = AOperation.RequireTodo(AId);
        // Checked before anything is replaced, because the stored priority decides whether an
        // unknown one may stay.
        RefuseOn(ValidateReplaceFields(todo.Json, fields));
        // Reads the old status from the to-do, which ApplyReplaceFields then overwrites.
        const auto rulesProblem =
            ApplyStatusChange(AOperation, todo, {todo.Json["status"].Text(), AStatus, ASource, AOverride});
        ApplyReplaceFields(todo.Json, fields);
        AOperation.Save(todo);
        return AOperation.TodoReply(std::move(todo.Json), rulesProblem);
    });
}

std::string TDravikManager::SaveTodo(const std::string& AId, const std::string& ATitle, const std::string& ADescription,
                                     const std::string& AStatus, const std::string& APriority,
                                     const std::string& ACategory, const std::string& AOwner,
                                     const TStringArray& ABlockedBy, const TStringArray& ARelatesTo,
                                     const std::string& ADuplicateOf, const TDravLinks& ALinks,
                                     const TDravLinks& ALoadedLinks, const TDravCriteria& ACriteria,
                                     const TDravCriteria& ALoadedCriteria, bool AOverride)
{
    const auto fields = FormFields(ATitle, ADescription, AStatus, APriority, ACategory, AOwner);
    // The single duplicate id is wrapped in a list so that the loops below treat the three
    // relations alike; no id gives an empty list.
    const std::pair<TDravRelationKind, TStringArray> relations[] = {
        {drkBlockedBy, ABlockedBy},
        {drkRelatesTo, ARelatesTo},
        {drkDuplicateOf, ADuplicateOf.empty() ? TStringArray{} : TStringArray{ADuplicateOf}}};

    return Write("SaveTodo", [&](TDravOperation& AOperation) {
        auto todo = AOperation.RequireTodo(AId);
        auto& json = todo.Json;
        // Merged from three sides: what the file holds now, what the form loaded and what it sends
        // back. The loaded list is what tells the user's edits from changes made to the file
        // meanwhile.
        const auto links = TDravLinkCodec(AOperation.Project.ProjectDir).MergeEdited(json, ALoadedLinks, ALinks);
        // The criteria are checked against the links as evidence. If the edited links are faulty
        // the stored ones stand in, so that problems in the criteria can still be found in the
        // same go.
        const auto evidence = links.Problem ? LinkList.Read(json) : links.Entries;
        const auto criteria =
            TDravCriteriaCodec::MergeEdited(json, ALoadedCriteria, ACriteria, evidence, NowStamp(), UserName());

        // All parts of the form are checked before the first change to the to-do, and RefuseIfAny
        // reports their problems together.
        TProblemList problems;
        problems.Add(Errors::InFields, ValidateReplaceFields(json, fields));
        for (const auto& [kind, ids] : relations)
            problems.Add(RelationTopic(kind),
                         ValidateRelationIds(AOperation.Folder, AId, kind, ids, ReadRelation(json, kind)));
        problems.Add(Errors::InLinks, links.Problem);
        problems.Add(Errors::InCriteria, criteria.Problem);
        problems.RefuseIfAny();

        // The old status must be taken here, before ApplyReplaceFields puts in the new one. The
        // source is fixed, as this operation takes none from its caller.
        const TStatusChange change{json["status"].Text(), AStatus, dcsIde, AOverride};
        ApplyReplaceFields(json, fields);
        for (const auto& [kind, ids] : relations)
            WriteRelation(json, kind, ids);
        // A list the user did not touch is not written again and stays as the file has it.
        if (!links.Unchanged)
            LinkList.Write(json, links.Entries);
        if (!criteria.Unchanged)
            CriterionList.Write(json, criteria.Entries);
        // Comes after the relations, links and criteria are in place, so the rules judge the to-do
        // as edited: a user can meet the last criterion and close the to-do in one save. A refusal
        // here still comes before Save.
        const auto rulesProblem = ApplyStatusChange(AOperation, todo, change);
        AOperation.Save(todo);
        return AOperation.TodoReply(std::move(json), rulesProblem);
    });
}

std::string TDravikManager::SetNotes(const std::string& AId, const std::string& AContent)
{
    return Write("SetNotes", [&](TDravOperation& AOperation) {
        const auto file = AOperation.RequireFile(AId);
        // Set after the lookup, so an unknown id changes nothing, and before the write, so it
        // stands if the write fails.
        AOperation.Changed = true;
        AOperation.Folder.WriteNotes(file, AContent);
        return AOperation.BriefReply(TJson::Object({{"success", true}, {"id", AId}}));
    });
}

std::string TDravikManager::DeleteTodo(const std::string& AId)
{
    return Write("DeleteTodo", [&](TDravOperation& AOperation) {
        const auto file = AOperation.RequireFile(AId);
        AOperation.Changed = true;
        AOperation.Folder.DeleteTodoFiles(file);
        // The to-do is gone by now, so the reply names just its id.
        return AOperation.BriefReply(TJson::Object({{"deleted", AId}}));
    });
}

std::string TDravikManager::ClearDone()
{
    return Write("ClearDone", [](TDravOperation& AOperation) {
        int cleared = 0;
        // Deletes one by one with no way back: if the third closed to-do fails, the first two stay
        // deleted.
        AOperation.Folder.ForEachTodo([&](const TStoredTodo& ATodo) {
            if (!IsClosedStatus(ATodo.Json["status"].Text()))
                return;
            // Set only when a closed to-do turns up, so clearing a folder without any counts as no
            // change.
            AOperation.Changed = true;
            try {
                AOperation.Folder.DeleteTodoFiles(ATodo.File);
            } catch (const std::exception& error) {
                // Ends the run at the first failure and tells which to-do it was and how many went
                // before it. The failed one is not counted, since the count rises only after a
                // deletion.
                Refuse(Format(Errors::ClearDoneFailed.English, ATodo.File.Id, error.what(), cleared));
            }
            ++cleared;
        });
        return AOperation.BriefReply(TJson::Object({{"cleared", cleared}}));
    });
}

} // namespace Kelm::Drav
