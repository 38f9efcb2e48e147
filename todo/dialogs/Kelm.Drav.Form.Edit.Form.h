// The form behind ShowTodoEditDialog, for the files that make it up. Main thread only.
#pragma once

#include "platform/ui/Edits.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Pages.h"
#include "todo/contract/Kelm.Drav.Types.h"
#include "todo/controls/Kelm.CompLib.Markdown.Viewer.h"
#include "todo/dialogs/Kelm.Drav.Dialog.h"
#include "todo/dialogs/Kelm.Drav.EntryList.h"
#include "todo/dialogs/Kelm.Drav.Form.PickTodo.h"

namespace Kelm {
class TJson;
}

namespace Kelm::Drav {

class TfrmDravEdit : public TDravDialog
{
public:
    explicit TfrmDravEdit(const std::string& ATodoDir);

    /// Until this has succeeded, nothing can be typed or saved.
    void LoadFromFile(const std::string& AId);
    const std::string& ProjectDir() const { return FProjectDir; }
    /// The link that was chosen with "Open". The caller opens it once the dialog has gone.
    const std::optional<TDravLink>& LinkToOpen() const { return FLinkToOpen; }

private:
    static constexpr std::string_view PriorityChoices[] = {"low", "normal", "high", "critical"};

    /// What a save sends besides the links and criteria, which the service merges itself.
    struct TEditedFields
    {
        std::string Title, Description, Status, Priority, Category, Owner;
        TStringArray BlockedBy, RelatesTo;
        std::string DuplicateOf;
    };

    // The form, loading and saving
    TLayoutItem FieldsLayout();
    void SetHints();
    void SetLinkAndCriterionHints();
    void ShowTodo(const TJson& ATodo);
    void SetLoaded(bool ALoaded);
    void LoadPagingOrder();
    std::string ChangeSignature() const;
    TEditedFields FormFields() const;
    TEditedFields FieldsToSave() const;
    void StepToTodo(int AStep);
    bool Accept() override { return SaveIfValid(); }
    bool SaveIfValid();
    /// Saves only what differs from what was loaded, so that a to-do merely passed or whose link is opened keeps its
    /// time of the last write; false when a needed save failed.
    bool SaveIfChanged();
    bool ConfirmDoneIfUnverified();
    /// The error in the windows' language, which is empty after success; nothing when the user declined to override
    /// the rules.
    std::optional<std::string> SaveToFile();
    void EditNotes();
    bool CreateNotes();

    // The tabs
    void BuildNotesTab();
    void BuildCriteriaTab();
    void BuildRelationsTab();
    void BuildLinksTab();
    void UpdateRecordButtons();
    void RecordResult(const std::string& AState);
    void FillEvidenceChoices();
    void OpenSelectedLink();
    void ShowRelations(const TJson& ATodo);
    std::string TitleOf(std::string_view AId) const;
    static TStringArray RelationIds(TListBox& AList);
    void AddRelations(TListBox& AList, const std::string& ACaption);
    void PickDuplicate();
    void SetDuplicateOf(const std::string& AId, const std::string& ATitle);

    TLabel& lblToDoIDCaption = MakeFieldLabel("lblToDoIDCaption", "ToDo-ID");
    TLabel& lblToDoID = MakeValueLabel("lblToDoID");
    TButton& bLastToDo = Make<TButton>("bLastToDo", "<");
    TButton& bNextToDo = Make<TButton>("bNextToDo", ">");
    TEdit& edtTitle = MakeField<TEdit>({"lblTitle", "Title:"}, "edtTitle");
    TMemo& memDescription = MakeField<TMemo>({"lblDescription", "Description:"}, "memDescription");
    TLabel& lblCreated = MakeFieldLabel("lblCreated", "Created:");
    TLabel& lblCreatedValue = MakeValueLabel("lblCreatedValue");
    TLabel& lblUpdated = MakeFieldLabel("lblUpdated", "Updated:");
    TLabel& lblUpdatedValue = MakeValueLabel("lblUpdatedValue");
    TComboBox& cmbStatus = MakeChoice({"lblStatus", "Status:"}, "cmbStatus", Statuses, dwsStatus);
    TComboBox& cmbPriority = MakeChoice({"lblPriority", "Priority:"}, "cmbPriority", PriorityChoices, dwsPriority);
    TEdit& edtCategory = MakeField<TEdit>({"lblCategory", "Category:"}, "edtCategory");
    TEdit& edtOwner = MakeField<TEdit>({"lblOwner", "Owner:"}, "edtOwner");
    TButton& btnEditNotes = Make<TButton>("btnEditNotes", "Edit Notes...");

    TPageControl& pcDetails = Make<TPageControl>("pcDetails");
    TTabSheet& tsNotes = pcDetails.AddPage("tsNotes", "Notes");
    TKelmMarkdownViewer& md = Make<TKelmMarkdownViewer>("md");

    TTabSheet& tsCriteria = pcDetails.AddPage("tsCriteria", "Criteria");
    TListView& lvCriteria = Make<TListView>("lvCriteria");
    TEdit& edtCriterionNote = MakeField<TEdit>({"lblCriterionNote", "Note:"}, "edtCriterionNote");
    TComboBox& cmbCriterionEvidence =
        MakeField<TComboBox>({"lblCriterionEvidence", "Evidence:"}, "cmbCriterionEvidence");
    TButton& btnCriterionPassed = Make<TButton>("btnCriterionPassed", "Passed");
    TButton& btnCriterionFailed = Make<TButton>("btnCriterionFailed", "Failed");
    TButton& btnCriterionNotApplicable = Make<TButton>("btnCriterionNotApplicable", "Not applicable");
    TButton& btnCriterionReset = Make<TButton>("btnCriterionReset", "Reset");

    TTabSheet& tsRelations = pcDetails.AddPage("tsRelations", "Relations");
    TListBox& lbBlockedBy = MakeField<TListBox>({"lblBlockedBy", "Blocked by:"}, "lbBlockedBy");
    TButton& btnBlockedByAdd = Make<TButton>("btnBlockedByAdd", "Add...");
    TButton& btnBlockedByDel = Make<TButton>("btnBlockedByDel", "Remove");
    TListBox& lbRelatesTo = MakeField<TListBox>({"lblRelatesTo", "Relates to:"}, "lbRelatesTo");
    TButton& btnRelatesToAdd = Make<TButton>("btnRelatesToAdd", "Add...");
    TButton& btnRelatesToDel = Make<TButton>("btnRelatesToDel", "Remove");
    TLabel& lblDuplicateOf = MakeFieldLabel("lblDuplicateOf", "Duplicate of:");
    TLabel& lblDuplicateOfValue = MakeValueLabel("lblDuplicateOfValue");
    TButton& btnDuplicateOfSel = Make<TButton>("btnDuplicateOfSel", "Pick...");
    TButton& btnDuplicateOfDel = Make<TButton>("btnDuplicateOfDel", "Clear");

    TTabSheet& tsLinks = pcDetails.AddPage("tsLinks", "Links");
    TListView& lvLinks = Make<TListView>("lvLinks");
    TButton& btnLinkOpen = Make<TButton>("btnLinkOpen", "Open");

    TEntryList<TDravCriterion> FCriteria{lvCriteria, "btnCriterion"};
    TEntryList<TDravLink> FLinks{lvLinks, "btnLink"};

    const std::string FTodoDir;
    const std::string FProjectDir;
    std::string FId;
    bool FLoaded = false;
    std::string FLoadedSignature;
    TEditedFields FLoadedFields;
    std::string FLoadedStatus;
    /// Sent back when it is none of the choices.
    std::string FOriginalPriority;
    std::string FDuplicateOfId;
    /// The question about open criteria has had its Yes.
    bool FDoneConfirmed = false;
    /// In paging order.
    TTodoDisplayItems FAllTodos;
    int FCurIndex = -1;
    std::optional<TDravLink> FLinkToOpen;
};

} // namespace Kelm::Drav
