/*
 * Runs the edit dialog from loading a to-do to saving it and opening a link afterwards.
 * LoadFromFile fills the controls from the JSON file and records a signature and the field values
 * as the baseline. SaveIfChanged compares the signature to decide whether a write is needed, and
 * FieldsToSave uses the values to keep stored changes in fields the user left alone. All saves
 * pass through SaveIfValid, which checks title and open criteria before SaveToFile calls the
 * service. Files are read directly, but written through the service.
 */
#include "todo/dialogs/Kelm.Drav.Form.Edit.h"

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/plugin/Kelm.Plugin.IdeServices.h"
#include "platform/ide/IdeServices.h"
#include "platform/os/Path.h"
#include "platform/ui/Dialogs.h"
#include "todo/dialogs/Kelm.Drav.Form.Edit.Form.h"
#include "todo/dialogs/Kelm.Drav.Prompts.h"
#include "todo/model/Kelm.Drav.Members.h"
#include "todo/plugin/Kelm.Drav.LinkActions.h"
#include "todo/plugin/Kelm.Drav.Lookup.h"
#include "todo/storage/Kelm.Drav.TodoFolder.h"

namespace Kelm::Drav {
namespace {

std::string StampText(const TJson& AStamp)
{
    return AStamp.IsNull() ? "..." : AStamp.Text();
}

// Gives nothing in two cases that the caller cannot tell apart: the to-do has no file, or it has
// one but no notes.
std::optional<std::string> LocateNotes(const std::string& ATodoDir, std::string_view AId)
{
    const TTodoFolder folder(ATodoDir);
    const auto file = folder.Find(AId);
    return file ? folder.LocateNotes(*file) : std::nullopt;
}

void OpenInIdeEditor(const std::string& AFileName)
{
    if (const auto actions = IdeService<IOTAActionServices>())
        actions->OpenFile(AFileName);
}

} // namespace

bool ShowTodoEditDialog(const std::string& ATodoDir, const std::string& AId)
{
    auto form = std::make_unique<TfrmDravEdit>(ATodoDir);
    form->LoadFromFile(AId);
    if (form->ShowModal() != mrOk)
        return false;
    const TDravLinkActions actions(form->ProjectDir());
    // A copy, since the link belongs to the form that is destroyed on the next line. The form has
    // to go first so that the target does not open behind a dialog that still exists.
    const auto link = form->LinkToOpen();
    form.reset();
    if (link)
        actions.OpenAndReport(*link);
    return true;
}

TfrmDravEdit::TfrmDravEdit(const std::string& ATodoDir)
    : TDravDialog("frmDravEdit", "Edit Project Todo"), FTodoDir(ATodoDir),
      FProjectDir(ExtractFileDir(ExcludeTrailingPathDelimiter(ATodoDir)))
{
    BuildNotesTab();
    BuildCriteriaTab();
    BuildRelationsTab();
    BuildLinksTab();
    SetLayout(Column({FieldsLayout(), Space(2), Grow(pcDetails), Row({btnEditNotes, Stretch(), btnOK, btnCancel})}));
    SetClientSize(899, 600);
    SetHints();
    SetLinkAndCriterionHints();
    Localize();

    bLastToDo.OnClick = [this] { StepToTodo(-1); };
    bNextToDo.OnClick = [this] { StepToTodo(1); };
    btnEditNotes.OnClick = [this] { EditNotes(); };
    OnShow = [this] { edtTitle.SetFocus(); };
}

TLayoutItem TfrmDravEdit::FieldsLayout()
{
    bLastToDo.SetFixedSize(32, 0);
    bNextToDo.SetFixedSize(32, 0);
    memDescription.SetFixedSize(0, 60);
    // clang-format off
    return Grid(5, {lblToDoIDCaption,      Span(Row({Grow(lblToDoID), bLastToDo, bNextToDo}), 4),
                    CaptionOf(edtTitle),              Span(edtTitle, 4),
                    AtTop(CaptionOf(memDescription)), Span(memDescription, 4),
                    lblCreated,            Grow(lblCreatedValue), Row({Space(6)}), lblUpdated,  Grow(lblUpdatedValue),
                    CaptionOf(cmbStatus),             cmbStatus,             Space(),         CaptionOf(cmbPriority), cmbPriority,
                    CaptionOf(edtCategory),           edtCategory,           Space(),         CaptionOf(edtOwner),    edtOwner});
    // clang-format on
}

void TfrmDravEdit::LoadFromFile(const std::string& AId)
{
    // Remembered before SetLoaded disables the controls, since a disabled control cannot hold the
    // focus. It lets the user page on while staying in the same field.
    const TComponentRef focused(ActiveControl());
    // The copy must come before LoadPagingOrder: StepToTodo passes an id that lives inside
    // FAllTodos, and that list is replaced there. From here on FId is used, not the parameter.
    FId = AId;
    SetLoaded(false);
    // Empties the form before anything can fail, so that a missing or invalid file does not leave
    // the previous to-do on view under the new id. The paging order is loaded before the file is
    // read, so the arrows still work after a failure and the relations find their titles.
    ShowTodo(TJson::Object());
    md.ClearContent();
    LoadPagingOrder();

    const TTodoFolder folder(FTodoDir);
    const auto file = folder.Find(FId);
    if (!file) {
        const auto shownName = IncludeTrailingPathDelimiter(FTodoDir) + FId + ".json";
        MessageDlg(Loc::Format("Edit.TodoFileMissing", "The file of this todo does not exist: %s", shownName),
                   mtWarning);
        return;
    }
    const auto todo = ReadTodoJson(file->Path);
    if (!todo) {
        MessageDlg(Loc::Format("Edit.TodoFileInvalid", "The file of this todo is not a valid todo: %s", file->Path),
                   mtWarning);
        return;
    }
    ShowTodo(*todo);
    if (const auto notes = folder.LocateNotes(*file))
        md.LoadFromFile(*notes);
    // Taken from the controls, not from the JSON, so that whatever a control makes of a stored
    // text counts as unchanged. Both baselines must follow ShowTodo and come before the user can
    // type.
    FLoadedSignature = ChangeSignature();
    FLoadedFields = FormFields();
    SetLoaded(true);
    if (focused)
        SetActiveControl(focused->CanFocus() ? focused.Get() : &edtTitle);
}

void TfrmDravEdit::ShowTodo(const TJson& ATodo)
{
    FLoadedStatus = ATodo["status"].Text();
    FOriginalPriority = ATodo["priority"].Text();
    // A Yes holds for one loaded to-do; the next one has to be asked about again.
    FDoneConfirmed = false;

    lblToDoID.SetCaption(FId);
    edtTitle.SetText(ATodo["title"].Text());
    memDescription.SetText(ATodo["description"].Text());
    SelectWord(cmbStatus, Statuses, FLoadedStatus);
    SelectWord(cmbPriority, PriorityChoices, FOriginalPriority);
    edtCategory.SetText(ATodo["category"].Text());
    edtOwner.SetText(ATodo["owner"].Text());
    lblCreatedValue.SetCaption(StampText(ATodo["createdAt"]));
    lblUpdatedValue.SetCaption(StampText(ATodo["updatedAt"]));

    ShowRelations(ATodo);
    edtCriterionNote.Clear();
    cmbCriterionEvidence.SetText({});
    FCriteria.Load(CriterionList.Read(ATodo));
    FLinks.Load(LinkList.Read(ATodo));
}

void TfrmDravEdit::SetLoaded(bool ALoaded)
{
    FLoaded = ALoaded;
    // The arrows and Cancel are left out on purpose of the list: with a broken to-do on view the
    // user can still page on or close the dialog.
    EnableControls(
        {edtTitle, memDescription, cmbStatus, cmbPriority, edtCategory, edtOwner, pcDetails, btnEditNotes, btnOK},
        ALoaded);
}

void TfrmDravEdit::LoadPagingOrder()
{
    FAllTodos = LoadTodosForPicker(FTodoDir);
    const auto current = std::ranges::find(FAllTodos, FId, &TTodoRow::Id);
    // Without a match the index is -1, which disables both arrows and makes StepToTodo return at
    // once. With three to-dos, index 0 enables just the right arrow, 1 both and 2 just the left
    // one.
    FCurIndex = current == FAllTodos.end() ? -1 : static_cast<int>(current - FAllTodos.begin());
    bLastToDo.SetEnabled(FCurIndex > 0);
    bNextToDo.SetEnabled(FCurIndex >= 0 && FCurIndex + 1 < std::ssize(FAllTodos));
}

std::string TfrmDravEdit::ChangeSignature() const
{
    const TDravLinkCodec codec(FProjectDir);
    const auto linkToJson = [&](const TDravLink& link) { return codec.LinkToJson(link, false); };
    // A JSON array keeps the borders between the fields: "ab" and "c" differ from "a" and "bc",
    // which plain joining would make equal. A field that can be edited but is missing here would
    // be lost on paging, because SaveIfChanged would see no change.
    return TJson::Array({edtTitle.Text(), memDescription.Text(), ChosenWord(cmbStatus, Statuses),
                         ChosenWord(cmbPriority, PriorityChoices), edtCategory.Text(), edtOwner.Text(),
                         TJson::ArrayOf(RelationIds(lbBlockedBy)), TJson::ArrayOf(RelationIds(lbRelatesTo)),
                         FDuplicateOfId, TJson::ArrayOf(FLinks.Entries(), linkToJson),
                         TJson::ArrayOf(FCriteria.Entries(), TDravCriteriaCodec::CriterionToJson)})
        .ToString();
}

TfrmDravEdit::TEditedFields TfrmDravEdit::FormFields() const
{
    return {.Title = edtTitle.Text(),
            .Description = memDescription.Text(),
            .Status = ChosenWord(cmbStatus, Statuses),
            .Priority = cmbPriority.ItemIndex() >= 0 ? ChosenWord(cmbPriority, PriorityChoices) : FOriginalPriority,
            .Category = edtCategory.Text(),
            .Owner = edtOwner.Text(),
            .BlockedBy = RelationIds(lbBlockedBy),
            .RelatesTo = RelationIds(lbRelatesTo),
            .DuplicateOf = FDuplicateOfId};
}

/// The fields that the person changed, and the others as they are stored now: an agent or the board may have changed
/// them since the dialog loaded the to-do.
TfrmDravEdit::TEditedFields TfrmDravEdit::FieldsToSave() const
{
    auto fields = FormFields();
    const auto stored = TTodoFolder(FTodoDir).Load(FId);
    // With nothing stored to compare against, the values of the form go out as they are.
    if (!stored)
        return fields;
    const auto& json = stored->Json;
    // Three values decide. With "low" loaded, "low" in the form and "high" stored by now, "high"
    // is kept; with "normal" in the form, "normal" wins. A relation list is compared as a whole,
    // so one added entry sends the complete list of the form.
    const auto keepStored = [](auto& AField, const auto& ALoaded, auto AStored) {
        if (AField == ALoaded)
            AField = std::move(AStored);
    };
    keepStored(fields.Title, FLoadedFields.Title, json["title"].Text());
    keepStored(fields.Description, FLoadedFields.Description, json["description"].Text());
    // An empty status keeps the stored one, also one that was written by hand and is none of the choices.
    keepStored(fields.Status, FLoadedFields.Status, std::string());
    keepStored(fields.Priority, FLoadedFields.Priority, json["priority"].Text());
    keepStored(fields.Category, FLoadedFields.Category, json["category"].Text());
    keepStored(fields.Owner, FLoadedFields.Owner, json["owner"].Text());
    keepStored(fields.BlockedBy, FLoadedFields.BlockedBy, ReadRelation(json, drkBlockedBy));
    keepStored(fields.RelatesTo, FLoadedFields.RelatesTo, ReadRelation(json, drkRelatesTo));
    // The relation is read as a list, of which the first entry counts; an empty list stands for no
    // duplicate.
    const auto duplicateOf = ReadRelation(json, drkDuplicateOf);
    keepStored(fields.DuplicateOf, FLoadedFields.DuplicateOf, duplicateOf.empty() ? "" : duplicateOf.front());
    return fields;
}

void TfrmDravEdit::StepToTodo(int AStep)
{
    const int index = FCurIndex + AStep;
    if (FCurIndex < 0 || index < 0 || index >= std::ssize(FAllTodos))
        return;
    // Saving an untouched to-do would stamp every one that the user merely passes.
    if (FLoaded && !SaveIfChanged())
        return;
    LoadFromFile(FAllTodos[index].Id);
}

bool TfrmDravEdit::SaveIfChanged()
{
    // Equal signatures give true without a write, so the caller may go on. A form that is not
    // loaded gives false.
    return FLoaded && (ChangeSignature() == FLoadedSignature || SaveIfValid());
}

bool TfrmDravEdit::SaveIfValid()
{
    if (!FLoaded)
        return false;
    if (TrimView(edtTitle.Text()).empty())
        return RefuseField(edtTitle, Loc::Text("Edit.TitleRequired", "The todo needs a title before it can be saved."));
    // Three outcomes: no value means the user said no to a question and gets no further message, a
    // text is an error to show, and an empty text is success. A No about the open criteria takes
    // the same silent way as a declined override.
    const auto error = ConfirmDoneIfUnverified() ? SaveToFile() : std::nullopt;
    if (error && !error->empty()) {
        MessageDlg(Loc::Text("Edit.SaveFailed", "The todo was not saved. The dialog stays open, so nothing is lost:") +
                       "\r\n\r\n" + *error,
                   mtError);
    }
    return error && error->empty();
}

bool TfrmDravEdit::ConfirmDoneIfUnverified()
{
    // Rules that ask for all criteria put their own question.
    if (ChosenWord(cmbStatus, Statuses) != "done" || SameText(FLoadedStatus, "done") || FDoneConfirmed ||
        WorkflowRequiresAllCriteria(FTodoDir, "done"))
        return true;
    const auto summary = TDravCriteriaCodec::Summary(FCriteria.Entries());
    if (!TDravCriteriaCodec::IsUnverified(summary))
        return true;
    // A Yes is remembered, so a save that fails afterwards does not ask again on the next try. A
    // No is asked again.
    FDoneConfirmed = ConfirmDoneWithOpenCriteria(summary);
    return FDoneConfirmed;
}

std::optional<std::string> TfrmDravEdit::SaveToFile()
{
    const auto service = TryGetDravService();
    if (!service) {
        PluginLogError(Loc::FormatBoth("Edit.NoServiceLog", "TfrmDravEdit.SaveToFile: IDravService not available"));
        return ServiceUnavailableText();
    }
    const auto projectChanged =
        Loc::FormatBoth("Edit.ProjectChanged", "The project of this todo is no longer the active one.");
    // Checked before the first attempt, because the service would otherwise write to whichever
    // project is active now, where the same id may mean another to-do or none.
    if (!ServesTodoDir(*service, FTodoDir))
        return projectChanged.Shown;

    // What is kept of the stored to-do is read in one step with the write, on the main thread, where the agents' tools
    // check and write too: no other change can land in between.
    bool projectLeft = false;
    const auto reply = OfferingOverride([&](bool force) {
        // While the person was asked whether to force the rules, another project may have become active.
        if (force && !ServesTodoDir(*service, FTodoDir)) {
            // The flag carries the reason past the reply, which holds just the English text, so
            // that the message can still be shown in the windows' language.
            projectLeft = true;
            return TJson::Object({{"error", projectChanged.English}}).ToString();
        }
        // Read inside the callback, so that a forced second attempt merges with what is stored by
        // then and not with the state before the question.
        const auto fields = FieldsToSave();
        return service->SaveTodo(FId, fields.Title, fields.Description, fields.Status, fields.Priority, fields.Category,
                                 fields.Owner, fields.BlockedBy, fields.RelatesTo, fields.DuplicateOf, FLinks.Entries(),
                                 FLinks.Loaded(), FCriteria.Entries(), FCriteria.Loaded(), force);
    });
    // No reply means that the override was declined, which SaveIfValid passes over without a
    // message.
    if (!reply)
        return std::nullopt;
    // The service words its refusals in English, for the agents that call it too; the dialog shows them in the
    // windows' language.
    const auto error = projectLeft ? projectChanged : ServiceError(*reply);
    if (!error.Shown.empty())
        PluginLogError("TfrmDravEdit.SaveToFile (" + FId + "): " + error);
    return error.Shown;
}

void TfrmDravEdit::EditNotes()
{
    if (!SaveIfValid())
        return;
    // The dialog may stay open now, and saving its new links and criteria again would add them twice.
    if (!LocateNotes(FTodoDir, FId) && !CreateNotes())
        return LoadFromFile(FId);
    // Looked up again because the file may have been created just now.
    if (const auto notes = LocateNotes(FTodoDir, FId))
        OpenInIdeEditor(*notes);
    SetModalResult(mrOk);
}

bool TfrmDravEdit::CreateNotes()
{
    const auto service = RequireService();
    if (!service)
        return false;
    // The heading uses the title in the form, which EditNotes has just saved. On failure the
    // caller reloads the to-do, so the message has to be shown here.
    const auto error = ServiceError(service->SetNotes(FId, "# " + edtTitle.Text() + CrLf));
    if (!error.English.empty())
        MessageDlg(Loc::Text("Edit.NotesFailed", "Creating the notes failed: ") + error.Shown, mtWarning);
    return error.English.empty();
}

} // namespace Kelm::Drav
