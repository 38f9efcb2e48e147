// The four tabs of the edit dialog. What is changed on them is written only when the dialog saves.
#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "platform/ui/Dialogs.h"
#include "todo/dialogs/Kelm.Drav.Form.Criterion.h"
#include "todo/dialogs/Kelm.Drav.Form.Edit.Form.h"
#include "todo/dialogs/Kelm.Drav.Form.Link.h"
#include "todo/model/Kelm.Drav.Criteria.h"
#include "todo/model/Kelm.Drav.Members.h"
#include "todo/model/Kelm.Drav.ReasonText.h"

namespace Kelm::Drav {
namespace {

// Joins id and title in the relation lists and is also what RelationIdOf searches for, so both
// must use this same constant. An id that contained it would be cut short when read back.
constexpr char TitleSeparator[] = " — ";

std::string RelationDisplayText(const std::string& AId, const std::string& ATitle)
{
    return ATitle.empty() ? AId : AId + TitleSeparator + ATitle;
}

// Cuts at the first separator, so a title may contain it too: "a1 — Fix — again" gives "a1". A row
// without a title has no separator; find then returns npos and substr keeps the whole text.
std::string RelationIdOf(std::string_view AText)
{
    return Trim(AText.substr(0, AText.find(TitleSeparator)));
}

void DeleteSelected(TListBox& AList)
{
    // Runs from the end because a deletion moves the later rows up. With rows 1 and 2 selected,
    // going upwards would delete row 1 and then look at index 2, where the former row 3 now is.
    for (int index = AList.Count() - 1; index >= 0; --index)
        if (AList.Selected(index))
            AList.Items().Delete(index);
}

std::string CriterionRecordText(const TDravCriterion& ACriterion)
{
    // A criterion without proof gets an empty cell. Otherwise the parts are strung together, so a
    // proof by "agent" from "mcp" with note "ran twice" and evidence "L1" reads as name, time,
    // "(mcp): ran twice [L1]".
    if (!ACriterion.HasProof)
        return {};
    const auto& proof = ACriterion.Proof;
    auto at = proof.At;
    if (const auto separator = at.find('T'); separator != at.npos)
        at[separator] = ' ';
    // RecordResult leaves the time empty, and that is how a result not yet saved is told from a
    // stored one.
    auto text = at.empty() ? Loc::Text("Edit.CriterionRecordPending", "new record (written on save)")
                           : Format("%s, %s (%s)", proof.By, at, proof.Source);
    if (!proof.Note.empty())
        text += ": " + proof.Note;
    if (!proof.Evidence.empty())
        text += " [" + proof.Evidence + "]";
    return text;
}

TStringArray CriterionCells(const TDravCriterion& ACriterion)
{
    // The order of the cells must match the AddColumn calls in BuildCriteriaTab. An empty id marks
    // a criterion that has not been given one yet.
    return {ACriterion.Id.empty() ? Loc::Text("Edit.CriterionNew", "new") : ACriterion.Id,
            WordCaption(dwsCriterionState, ACriterion.State),
            WordCaption(dwsCriterionKind, TDravCriteriaCodec::KindText(ACriterion)),
            ACriterion.Required ? Loc::Text("Edit.CriterionRequired", "required")
                                : Loc::Text("Edit.CriterionOptional", "optional"),
            ACriterion.Text,
            CriterionRecordText(ACriterion)};
}

TStringArray LinkCells(const TDravLink& ALink, const std::string& AProjectDir)
{
    const auto resolution = TDravLinkCodec(AProjectDir).Resolve(ALink);
    // The state serves as index into LinkStateNames, so the order of that table and of the enum
    // must agree. The state is resolved afresh whenever the cells are made and is not kept in the
    // link.
    const auto state = WordCaption(dwsLinkState, LinkStateNames[resolution.State]);
    return {WordCaption(dwsLinkType, ALink.LinkType), TDravLinkCodec::DisplayText(ALink),
            resolution.Reason.empty() ? state : state + ": " + ReasonText(resolution.Reason)};
}

} // namespace

void TfrmDravEdit::BuildNotesTab()
{
    tsNotes.SetLayout(Column({md}));
}

void TfrmDravEdit::BuildCriteriaTab()
{
    lvCriteria.AddColumn("Id", 45);
    lvCriteria.AddColumn("State", 95);
    lvCriteria.AddColumn("Kind", 80);
    lvCriteria.AddColumn("Required", 70);
    lvCriteria.AddColumn("Criterion", 260);
    lvCriteria.AddColumn("Record", 200).SetAutoSize(true);
    tsCriteria.SetLayout(Grid(2, {Grow(Column({Grow(lvCriteria),
                                               Row({CaptionOf(edtCriterionNote), Grow(edtCriterionNote, 2), Space(6),
                                                    CaptionOf(cmbCriterionEvidence), Grow(cmbCriterionEvidence)}),
                                               Row({btnCriterionPassed, btnCriterionFailed, btnCriterionNotApplicable,
                                                    btnCriterionReset, Stretch()})})),
                                  Column({FCriteria.Buttons(), Stretch()})}));

    // The template that a new criterion starts from: required and open, with no id, so its row
    // shows as new.
    FCriteria.NewEntry = {.Required = true, .State = "open"};
    FCriteria.CellsOf = CriterionCells;
    FCriteria.ShowDialog = ShowCriterionDialog;
    FCriteria.OnChange = [this] { UpdateRecordButtons(); };
    btnCriterionPassed.OnClick = [this] { RecordResult("passed"); };
    btnCriterionFailed.OnClick = [this] { RecordResult("failed"); };
    btnCriterionNotApplicable.OnClick = [this] { RecordResult("not_applicable"); };
    btnCriterionReset.OnClick = [this] { RecordResult("open"); };
}

void TfrmDravEdit::UpdateRecordButtons()
{
    const auto* criterion = FCriteria.Selected();
    EnableControls({btnCriterionPassed, btnCriterionFailed, btnCriterionNotApplicable}, criterion != nullptr);
    // Reset needs more than a selection: a criterion that is open already has no result to take
    // back.
    btnCriterionReset.SetEnabled(criterion && criterion->State != "open");
}

void TfrmDravEdit::RecordResult(const std::string& AState)
{
    if (!FCriteria.Selected())
        return;
    // Works on a copy and puts it back through ReplaceSelected in one go, so the list never holds
    // a criterion with a new state and an old proof.
    auto criterion = *FCriteria.Selected();
    criterion.State = AState;
    criterion.HasProof = AState != "open";
    // Clears the former proof completely, so that neither its name nor its time stays beside the
    // new result. For "open" it stays empty.
    criterion.Proof = {};
    // The service adds who and when.
    if (criterion.HasProof)
        criterion.Proof = {.Note = Trim(edtCriterionNote.Text()), .Evidence = Trim(cmbCriterionEvidence.Text())};
    edtCriterionNote.Clear();
    cmbCriterionEvidence.SetText({});
    FCriteria.ReplaceSelected(std::move(criterion));
}

void TfrmDravEdit::FillEvidenceChoices()
{
    TStringArray ids;
    for (const auto& link : FLinks.Entries())
        if (!link.Id.empty())
            ids.push_back(link.Id);
    // The typed text is put back after the choices are replaced, because the evidence may be free
    // text that is none of the link ids, and a change to the links must not cost the user that
    // input.
    const auto typed = cmbCriterionEvidence.Text();
    cmbCriterionEvidence.Items().Assign(std::move(ids));
    cmbCriterionEvidence.SetText(typed);
}

void TfrmDravEdit::BuildLinksTab()
{
    lvLinks.AddColumn("Type", 90);
    lvLinks.AddColumn("Target", 420);
    lvLinks.AddColumn("State", 110).SetAutoSize(true);
    tsLinks.SetLayout(Row({Grow(lvLinks), Column({FLinks.Buttons(), Space(6), btnLinkOpen, Stretch()})}));

    FLinks.NewEntry = {.LinkType = "file"};
    FLinks.CellsOf = [this](const TDravLink& link) { return LinkCells(link, FProjectDir); };
    FLinks.ShowDialog = [this](const TDravLink& link) { return ShowLinkDialog(FProjectDir, link); };
    // A change to the links also reaches the criteria tab, whose evidence choices are the link
    // ids.
    FLinks.OnChange = [this] {
        btnLinkOpen.SetEnabled(FLinks.Selected() != nullptr);
        FillEvidenceChoices();
    };
    btnLinkOpen.OnClick = [this] { OpenSelectedLink(); };
}

void TfrmDravEdit::OpenSelectedLink()
{
    if (!FLinks.Selected())
        return;
    const auto link = *FLinks.Selected();
    // Only a missing target stops here. An unchecked one, such as a web address, goes on to the
    // save.
    if (const auto resolution = TDravLinkCodec(FProjectDir).Resolve(link); resolution.State == dlsMissing) {
        MessageDlg(Loc::Format("Link.CannotOpen", "The link cannot be opened: %s", ReasonText(resolution.Reason)),
                   mtWarning);
    } else if (SaveIfChanged()) {
        // Noted only after the save has succeeded or was not needed. ShowTodoEditDialog reads it
        // when the modal result is mrOk and opens the link after the form is destroyed.
        FLinkToOpen = link;
        SetModalResult(mrOk);
    }
}

void TfrmDravEdit::BuildRelationsTab()
{
    lbBlockedBy.MultiSelect = true;
    lbRelatesTo.MultiSelect = true;
    const auto relationList = [](TLabel& label, TListBox& list, TButton& add, TButton& remove) {
        return Grow(Column({label, Grow(list), Row({add, remove, Stretch()})}));
    };
    tsRelations.SetLayout(
        Column({Grow(Row({relationList(CaptionOf(lbBlockedBy), lbBlockedBy, btnBlockedByAdd, btnBlockedByDel),
                          relationList(CaptionOf(lbRelatesTo), lbRelatesTo, btnRelatesToAdd, btnRelatesToDel)})
                         .Spacing(12)),
                Space(6), Row({lblDuplicateOf, Grow(lblDuplicateOfValue), btnDuplicateOfSel, btnDuplicateOfDel})}));

    btnBlockedByAdd.OnClick = [this] {
        AddRelations(lbBlockedBy, Loc::Text("Edit.PickBlockedBy", "Add blocked_by todos"));
    };
    btnRelatesToAdd.OnClick = [this] {
        AddRelations(lbRelatesTo, Loc::Text("Edit.PickRelatesTo", "Add relates_to todos"));
    };
    btnBlockedByDel.OnClick = [this] { DeleteSelected(lbBlockedBy); };
    btnRelatesToDel.OnClick = [this] { DeleteSelected(lbRelatesTo); };
    btnDuplicateOfSel.OnClick = [this] { PickDuplicate(); };
    btnDuplicateOfDel.OnClick = [this] { SetDuplicateOf({}, {}); };
}

void TfrmDravEdit::ShowRelations(const TJson& ATodo)
{
    // Clearing comes first because LoadFromFile shows an empty object and then the real to-do
    // through this same method. The titles come from FAllTodos, so LoadPagingOrder has to run
    // before a to-do with relations is shown.
    for (const auto& [list, kind] : {std::pair{&lbBlockedBy, drkBlockedBy}, {&lbRelatesTo, drkRelatesTo}}) {
        list->Items().Clear();
        for (const auto& id : ReadRelation(ATodo, kind))
            list->Items().Add(RelationDisplayText(id, TitleOf(id)));
    }
    const auto& duplicateOf = ATodo[RelationKey(drkDuplicateOf)].AsString();
    SetDuplicateOf(duplicateOf, TitleOf(duplicateOf));
}

std::string TfrmDravEdit::TitleOf(std::string_view AId) const
{
    // An id that is not in the list, for instance of a to-do that no longer exists, gives an empty
    // title, and the row then shows the id alone.
    const auto* todo = FindById(FAllTodos, AId);
    return todo ? todo->Title : "";
}

TStringArray TfrmDravEdit::RelationIds(TListBox& AList)
{
    // The rows themselves are the store of the relation ids, in display order. The same ids in
    // another order therefore count as a change in ChangeSignature.
    auto ids = AList.Items().ToVector();
    std::ranges::transform(ids, ids.begin(), RelationIdOf);
    return ids;
}

void TfrmDravEdit::AddRelations(TListBox& AList, const std::string& ACaption)
{
    // Excluding the ids already listed prevents duplicates, and excluding FId keeps the to-do from
    // pointing at itself. An empty result of the picker adds nothing.
    auto excluded = RelationIds(AList);
    excluded.push_back(FId);
    for (const auto& todo : ShowPickTodoDialog(FTodoDir, excluded, true, ACaption))
        AList.Items().Add(RelationDisplayText(todo.Id, todo.Title));
}

void TfrmDravEdit::PickDuplicate()
{
    const auto picked = ShowPickTodoDialog(FTodoDir, {FId, FDuplicateOfId}, false,
                                           Loc::Text("Edit.PickDuplicate", "Pick duplicate target"));
    if (!picked.empty())
        SetDuplicateOf(picked.front().Id, picked.front().Title);
}

void TfrmDravEdit::SetDuplicateOf(const std::string& AId, const std::string& ATitle)
{
    // The id is kept apart from the caption, so the label is never parsed, unlike the rows of the
    // two lists.
    FDuplicateOfId = AId;
    lblDuplicateOfValue.SetCaption(AId.empty() ? Loc::Text("Edit.DuplicateNone", "(none)")
                                               : RelationDisplayText(AId, ATitle));
}

} // namespace Kelm::Drav
