// The links and the criteria of one to-do.
#include "todo/service/Kelm.Drav.Manager.h"

#include "todo/model/Kelm.Drav.Criteria.h"
#include "todo/model/Kelm.Drav.Links.h"
#include "todo/service/Kelm.Drav.Operation.h"

namespace Kelm::Drav {
namespace {

// Reads and changes the links and the criteria kept as lists inside a to-do's JSON. The public
// methods run a lambda through Read or Write. The ones that change something build an editor
// there, which loads the to-do and its list, changes that copy in memory and ends in Finish, where
// the list goes back into the JSON, the to-do is saved and the reply is built. The traits tell the
// shared editor template which list, id member and comparison to use. An editor serves one change,
// since Finish moves the to-do's JSON into the reply.
template <typename TEntry>
struct TEntryTraits;

template <>
struct TEntryTraits<TDravLink>
{
    static constexpr const auto& List = LinkList;
    // The reply names the changed entry's id under this member.
    static constexpr auto IdMember = "linkId";
    // Decides whether Replace counts as a change and so whether the to-do is written.
    static constexpr auto Same = TDravLinkCodec::SameLink;
};

template <>
struct TEntryTraits<TDravCriterion>
{
    static constexpr const auto& List = CriterionList;
    static constexpr auto IdMember = "criterionId";
    static constexpr auto Same = TDravCriteriaCodec::SameCriterion;
};

/// Makes one change to one of a to-do's lists. Each changing method writes the to-do, unless the list stays as it
/// was, and returns the reply.
template <typename TEntry>
class TEntryEditor
{
public:
    TEntryEditor(TDravOperation& AOperation, const std::string& ATodoId)
        : FOperation(AOperation), FTodo(AOperation.RequireTodo(ATodoId)), FEntries(TTraits::List.Read(FTodo.Json))
    {}

    const TJson& Todo() const { return FTodo.Json; }
    // The reference points into FEntries and goes stale once an entry is inserted or taken out, so
    // callers that edit the entry copy it first. An unknown id throws in IndexOf.
    const TEntry& Get(const std::string& AId) const { return FEntries[IndexOf(AId)]; }

    const TEntry& GetForUpdate(const std::string& AId) const
    {
        if (AId.empty())
            FailOn(std::string(TTraits::List.Wordings->IdRequired.English));
        return Get(AId);
    }

    std::string Add(TEntry AEntry, const std::string& ABeforeId)
    {
        // Looked up first, so that an unknown ABeforeId throws before the list has changed.
        const auto position = PositionBefore(ABeforeId);
        // AssignMissingIds works on a list, so the single entry is wrapped in one, and its id is
        // read back from there for the reply.
        std::vector added{std::move(AEntry)};
        TTraits::List.AssignMissingIds(FTodo.Json, added);
        FEntries.insert(FEntries.begin() + position, added.front());
        return Finish(added.front().Id, true);
    }

    /// AEntry takes the place of the entry with its id.
    std::string Replace(const TEntry& AEntry)
    {
        auto& entry = FEntries[IndexOf(AEntry.Id)];
        // The comparison has to come before the assignment: entry refers to the stored element, so
        // afterwards both sides would be equal and nothing would be saved.
        const bool changed = !TTraits::Same(entry, AEntry);
        entry = AEntry;
        return Finish(AEntry.Id, changed);
    }

    // The reply carries the id of the entry taken out, as it was stored, not AId as the caller
    // typed it.
    std::string Remove(const std::string& AId) { return Finish(TakeOut(IndexOf(AId)).Id, true); }

    std::string Move(const std::string& AId, const std::string& ABeforeId)
    {
        const auto from = IndexOf(AId);
        // Checked while the entry is still in the list. Once it is taken out, looking up the same
        // id as ABeforeId would give a misleading "not found".
        if (SameText(TrimView(AId), TrimView(ABeforeId)))
            FailOn(Format(RuntimePattern(TTraits::List.Wordings->BeforeItself.English), TrimView(AId)));
        const auto entry = TakeOut(from);
        // Looked up after the removal, because later entries have moved down by one. In A, B, C,
        // D, moving A before C finds C at 1 in B, C, D and gives B, A, C, D. Moving B before C
        // takes B from 1 and finds C at 1 again, so to equals from and nothing is saved. An
        // unknown ABeforeId throws here, when only the editor's copy has lost the entry.
        const auto to = PositionBefore(ABeforeId);
        FEntries.insert(FEntries.begin() + to, entry);
        return Finish(entry.Id, to != from);
    }

private:
    using TTraits = TEntryTraits<TEntry>;

    size_t IndexOf(const std::string& AId) const
    {
        const auto id = TrimView(AId);
        const auto* entry = FindById(FEntries, id);
        if (!entry)
            throw EArgumentException(Format(RuntimePattern(TTraits::List.Wordings->NotFound.English), id));
        // FindById points into the vector's storage, so the distance from its start is the index.
        return entry - FEntries.data();
    }

    // An empty or blank id stands for the end of the list; size() is a valid place to insert.
    size_t PositionBefore(const std::string& AId) const
    {
        return TrimView(AId).empty() ? FEntries.size() : IndexOf(AId);
    }

    // Shifts the later entries down by one, so indexes found before the call no longer fit them.
    TEntry TakeOut(size_t AIndex)
    {
        auto entry = std::move(FEntries[AIndex]);
        FEntries.erase(FEntries.begin() + AIndex);
        return entry;
    }

    std::string Finish(const std::string& AEntryId, bool AChanged)
    {
        // Without a change the file, "updatedAt" and the operation's Changed flag stay as they
        // are. Otherwise the list and the stamp must be in the JSON before it is saved.
        if (AChanged) {
            TTraits::List.Write(FTodo.Json, FEntries);
            FTodo.Json.Replace("updatedAt", NowStamp());
            FOperation.Folder.SaveTodoJson(FTodo);
            FOperation.Changed = true;
        }
        return FOperation.WithProjectInfo(std::move(FTodo.Json)).Add(TTraits::IdMember, AEntryId).Format();
    }

    TDravOperation& FOperation;
    // Must stay declared before FEntries: members are initialised in this order, and the list is
    // read from this JSON.
    TStoredTodo FTodo;
    std::vector<TEntry> FEntries;
};

using TLinkEditor = TEntryEditor<TDravLink>;
using TCriterionEditor = TEntryEditor<TDravCriterion>;

} // namespace

TJson TDravikManager::GetLinks(const std::string& AId, bool AResolve)
{
    return Read("GetLinks", [&](TDravOperation& AOperation) {
        const TDravLinkCodec codec(AOperation.Project.ProjectDir);
        auto links = TJson::ArrayOf(LinkList.Read(AOperation.RequireTodo(AId).Json),
                                    [&](const TDravLink& ALink) { return codec.LinkToJson(ALink, AResolve); });
        return AOperation.WithProjectInfo(TJson::Object({{"id", AId}, {"links", std::move(links)}}));
    });
}

std::string TDravikManager::AddLink(const std::string& AId, const TDravLink& ALink, const std::string& ABeforeId)
{
    return Write("AddLink", [&](TDravOperation& AOperation) {
        TLinkEditor editor(AOperation, AId);
        auto link = TDravLinkCodec(AOperation.Project.ProjectDir).Normalize(ALink);
        // A new link never keeps an id from the caller; the empty id lets Add assign one.
        link.Id.clear();
        FailOn(TDravLinkCodec::Validate(link));
        return editor.Add(link, ABeforeId);
    });
}

std::string TDravikManager::UpdateLink(const std::string& AId, const TDravLink& ALink)
{
    return Write("UpdateLink", [&](TDravOperation& AOperation) {
        TLinkEditor editor(AOperation, AId);
        auto link = TDravLinkCodec(AOperation.Project.ProjectDir).Normalize(ALink);
        // Takes over the stored id, so that a different spelling of it does not count as a change.
        // The other members come from the caller's link alone, as nothing is merged from the
        // stored one.
        link.Id = editor.GetForUpdate(link.Id).Id;
        FailOn(TDravLinkCodec::Validate(link));
        return editor.Replace(link);
    });
}

std::string TDravikManager::RemoveLink(const std::string& AId, const std::string& ALinkId)
{
    return Write("RemoveLink",
                 [&](TDravOperation& AOperation) { return TLinkEditor(AOperation, AId).Remove(ALinkId); });
}

std::string TDravikManager::MoveLink(const std::string& AId, const std::string& ALinkId, const std::string& ABeforeId)
{
    return Write("MoveLink",
                 [&](TDravOperation& AOperation) { return TLinkEditor(AOperation, AId).Move(ALinkId, ABeforeId); });
}

TJson TDravikManager::GetCriteria(const std::string& AId)
{
    return Read("GetCriteria", [&](TDravOperation& AOperation) {
        // Read once, so that the list and the summary in the reply describe the same criteria.
        const auto criteria = CriterionList.Read(AOperation.RequireTodo(AId).Json);
        return AOperation.WithProjectInfo(
            TJson::Object({{"id", AId},
                           {"criteria", TJson::ArrayOf(criteria, TDravCriteriaCodec::CriterionToJson)},
                           {"summary", TDravCriteriaCodec::SummaryToJson(TDravCriteriaCodec::Summary(criteria))}}));
    });
}

std::string TDravikManager::AddCriterion(const std::string& AId, const TDravCriterion& ACriterion,
                                         const std::string& ABeforeId)
{
    return Write("AddCriterion", [&](TDravOperation& AOperation) {
        TCriterionEditor editor(AOperation, AId);
        const auto criterion = TDravCriteriaCodec::Normalize(ACriterion);
        FailOn(TDravCriteriaCodec::CheckNew(criterion));
        return editor.Add(criterion, ABeforeId);
    });
}

std::string TDravikManager::UpdateCriterion(const std::string& AId, const TDravCriterion& ACriterion)
{
    return Write("UpdateCriterion", [&](TDravOperation& AOperation) {
        TCriterionEditor editor(AOperation, AId);
        const auto edited = TDravCriteriaCodec::Normalize(ACriterion);
        // Starts from a copy of the stored criterion, so whatever CopyDefinition does not carry
        // over stays as it was. The merged result is what gets validated, not the caller's input.
        auto criterion = editor.GetForUpdate(edited.Id);
        TDravCriteriaCodec::CopyDefinition(criterion, edited);
        FailOn(TDravCriteriaCodec::ValidateDefinition(criterion));
        return editor.Replace(criterion);
    });
}

std::string TDravikManager::RemoveCriterion(const std::string& AId, const std::string& ACriterionId)
{
    return Write("RemoveCriterion",
                 [&](TDravOperation& AOperation) { return TCriterionEditor(AOperation, AId).Remove(ACriterionId); });
}

std::string TDravikManager::MoveCriterion(const std::string& AId, const std::string& ACriterionId,
                                          const std::string& ABeforeId)
{
    return Write("MoveCriterion", [&](TDravOperation& AOperation) {
        return TCriterionEditor(AOperation, AId).Move(ACriterionId, ABeforeId);
    });
}

std::string TDravikManager::VerifyCriterion(const std::string& AId, const std::string& ACriterionId,
                                            const std::string& AState, const std::string& ABy, const std::string& ANote,
                                            const std::string& AEvidence)
{
    // The time is taken before Write starts, so it can be slightly earlier than the "updatedAt"
    // that Finish sets.
    const TDravCriterionProof proof{NowStamp(), ABy, "mcp", ANote, AEvidence};
    return Write("VerifyCriterion", [&](TDravOperation& AOperation) {
        TCriterionEditor editor(AOperation, AId);
        auto criterion = editor.Get(ACriterionId);
        // Works on a copy, so a rejected record leaves the editor's list alone. The links come
        // from the same loaded to-do and must be read before Replace gives its JSON away.
        FailOn(TDravCriteriaCodec::ApplyRecord(criterion, AState, proof, LinkList.Read(editor.Todo())));
        criterion.Id = editor.Get(ACriterionId).Id;
        return editor.Replace(criterion);
    });
}

} // namespace Kelm::Drav
