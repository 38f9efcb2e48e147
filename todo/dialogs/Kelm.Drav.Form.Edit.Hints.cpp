// The English hints of the edit dialog, in markdown.
#include "todo/dialogs/Kelm.Drav.Form.Edit.Form.h"

namespace Kelm::Drav {

// The constructor calls this once the tabs are built and before Localize. Each text is one string
// made of adjacent literals, so a literal that ends in the middle of a sentence needs its trailing
// space and a paragraph needs its \n\n, or words and headings run together. The texts promise
// behaviour that lives in other methods, so a change there has to be carried over here.
void TfrmDravEdit::SetHints()
{
    lblToDoID.SetHint(
        "### Todo id\n\n"
        "Id of the item and at the same time the file name in `.todo\\`: `<id>.json`, plus `<id>.md` for the "
        "notes.\n\n"
        "Assigned when the todo is created and not editable here - the relations of other todos point at exactly "
        "this string.");
    // Must stay in step with StepToTodo, SaveIfChanged and LoadPagingOrder. Emptying the title
    // changes the signature, so the step goes through SaveIfValid, which refuses it. The button is
    // enabled for an index above 0, so the first to-do, at index 0, greys it out.
    bLastToDo.SetHint(
        "### Previous todo\n\n"
        "Steps to the previous todo of the project without closing the dialog. The order is by id - the same one "
        "the picker uses. The todo window has its own manual order, so this is not necessarily the row above "
        "it.\n\n"
        "Edited fields are saved before the jump, untouched ones are left alone. An empty title blocks the step, "
        "exactly as *OK* does.\n\n"
        "Greyed out on the first todo.");
    // The counterpart at the other end of the paging order: with three to-dos the last one has
    // index 2, and 2 + 1 is not below 3, so the button is greyed out.
    bNextToDo.SetHint(
        "### Next todo\n\n"
        "Steps to the next todo of the project without closing the dialog. The order is by id - the same one the "
        "picker uses. The todo window has its own manual order, so this is not necessarily the row below it.\n\n"
        "Edited fields are saved before the jump, untouched ones are left alone. An empty title blocks the step, "
        "exactly as *OK* does.\n\n"
        "Greyed out on the last todo.");
    // SaveIfValid trims the title before it tests it, so a title of nothing but blanks is refused
    // like an empty one. Edit Notes runs through the same test.
    edtTitle.SetHint(
        "### Title\n\n"
        "One-line heading of the item, shown in the *Title* column of the todo list and on the Kanban card.\n\n"
        "Mandatory: while it is empty, *OK* and the two arrow buttons do nothing but put the cursor back here - "
        "the item is not saved.");
    memDescription.SetHint(
        "### Description\n\n"
        "Short free text about the item; it goes into the `description` field of the `<id>.json`.\n\n"
        "Not the notes. Anything longer belongs in `<id>.md` via *Edit Notes...* - that is the file the *Notes* "
        "tab renders.");
    // The promise about paging rests on SaveIfChanged, which compares ChangeSignature with the
    // signature taken at loading and skips the write when they are equal.
    lblUpdatedValue.SetHint(
        "### Updated\n\n"
        "Time of the last write (`updatedAt`). The service refreshes it on every save - also when only a "
        "relation or the sort position changed.\n\n"
        "Paging with `<` and `>` saves only when a field really differs from what was loaded, so browsing "
        "through the project does not restamp every todo you pass.");
    // A status outside the list survives because FieldsToSave sends an empty status when the field
    // is unchanged, which leaves the stored one alone.
    cmbStatus.SetHint(
        "### Status\n\n"
        "Workflow state of the item. `ext` marks an item that is tracked in another system. An item whose value "
        "is not in this list keeps it on saving; the drop-down then stays empty.\n\n"
        "`tbd` marks a point that waits on a decision of yours. No status option of the filter hides it; only "
        "the views *Only ready* and *Only unverified* can leave it out.\n\n"
        "`done` and `cancelled` stamp `completedAt` on the first save; every other value clears the stamp "
        "again.\n\n"
        "With the filter view *All*, both also drop the item out of the todo list unless *Show done* is ticked "
        "there.");
    // A priority that is none of the four words takes another way than the status: FormFields
    // falls back to FOriginalPriority while nothing is chosen in the drop-down.
    cmbPriority.SetHint(
        "### Priority\n\n"
        "One of `low`, `normal`, `high`, `critical`; a new todo starts at `normal`. The value triggers nothing "
        "by itself.\n\n"
        "Where it shows: the *Priority* column sorts **alphabetically**, not by severity, and on the Kanban "
        "board a `high` or `critical` card gets a red border.");
    edtCategory.SetHint(
        "### Category\n\n"
        "Free text, no fixed list - whatever you type becomes the value of the `category` field.\n\n"
        "The Kanban board builds its category columns from the values that actually occur, so a typo gets a "
        "column of its own. Worth reusing the spellings already in the project.");
    edtOwner.SetHint(
        "### Owner\n\n"
        "Free text: no list of users, no validation, no check that someone of that name exists.\n\n"
        "It appears in the *Owner* column of the todo list and on the Kanban card - beyond that nothing acts on "
        "it; there is no owner filter and no grouping by owner on the board.");
    // The picker hides these entries because AddRelations hands it the ids of the list plus FId as
    // exclusions. The red marks and the refusal of cycles are not decided in this form.
    lbBlockedBy.SetHint(
        "### Blocked by\n\n"
        "Hard dependencies: the todos that have to be finished first. *Add...* opens a picker which already "
        "hides this todo and everything on the list.\n\n"
        "The item counts as blocked - red stripe in the todo list, red bar on the Kanban card - as long as at "
        "least one of these is neither `done` nor `cancelled`.\n\n"
        "Only this side is written; the blocking todo stays untouched. A link that would close a cycle is "
        "rejected on save.");
    lbRelatesTo.SetHint(
        "### Relates to\n\n"
        "Loose cross references to related todos. They block nothing: no stripe in the list, no marker on the "
        "board.\n\n"
        "Cycles are allowed here, and as with *Blocked by* only this todo is written - the other side does not "
        "learn about the link.");
    // One id is all there is room for: it is held in FDuplicateOfId, and both Pick and Clear go
    // through SetDuplicateOf, which shows (none) for an empty id.
    lblDuplicateOfValue.SetHint(
        "### Duplicate of\n\n"
        "Points at the todo this one duplicates - at most one, `(none)` when unset. *Pick...* chooses it, "
        "*Clear* removes it again.\n\n"
        "A note and nothing more: neither todo changes status, and nothing is hidden or closed because of it.");
    // EditNotes calls SaveIfValid directly, so unlike paging it also writes an untouched to-do. If
    // the notes cannot be created, the dialog does not close but loads the to-do again.
    btnEditNotes.SetHint(
        "### Edit Notes...\n\n"
        "Opens the notes file `<id>.md` in the IDE editor, creating it with a `# <title>` heading if it does not "
        "exist yet.\n\n"
        "It **closes this dialog with OK** on the way: the fields above are saved and you carry on in the "
        "editor. The *Notes* tab only renders the file, it cannot be typed in.");
}

// Covers the tabs for criteria and links, while SetHints covers the fields and the relations. Both
// run before Localize.
void TfrmDravEdit::SetLinkAndCriterionHints()
{
    // Until the save, a fresh result has no time in its proof, and the Record column shows a
    // placeholder in place of name, time and source.
    lvCriteria.SetHint(
        "### Acceptance criteria\n\n"
        "What must hold before this todo counts as done, each with the kind of proof it needs.\n\n"
        "*State* is `open`, `passed`, `failed` or `not_applicable`. *Record* shows the latest proof: who, when "
        "and where it was set (`ide` in this dialog, `mcp` by a tool). A new record is written when the dialog "
        "saves.\n\n"
        "The list keeps its order; *Move up* and *Move down* change it. A double click edits the criterion. "
        "Nothing is written until the dialog is saved.");
    // RecordResult trims the note and empties the field after each of the four buttons, so a note
    // has to be typed again for the next criterion. Reset drops the text without storing it.
    edtCriterionNote.SetHint(
        "### Note\n\n"
        "One line on how the criterion was checked. It goes into the record of *Passed*, *Failed* or *Not "
        "applicable*.");
    // The choices come from FillEvidenceChoices, which passes over links without an id. A link
    // just added therefore cannot be picked here until it has been given one.
    cmbCriterionEvidence.SetHint(
        "### Evidence\n\n"
        "What proves the result: a link of this todo (`L1`, `L2` and so on, see the tab *Links*) or free text "
        "such as the name of a test or a commit.");
    btnCriterionPassed.SetHint(
        "### Passed\n\n"
        "Records the selected criterion as met, with the note and the evidence above. The record names you (your "
        "Windows user name), the time and the source `ide`, and replaces the previous one.");
    btnCriterionFailed.SetHint("### Failed\n\n"
                               "Records the selected criterion as not met, with the note and the evidence above.");
    btnCriterionNotApplicable.SetHint(
        "### Not applicable\n\n"
        "Records that the selected criterion does not apply in this case; it then counts as met. Give the reason "
        "as note.");
    btnCriterionReset.SetHint("### Reset\n\n"
                              "Sets the selected criterion back to open and removes its record.");
    lvLinks.SetHint(
        "### Links\n\n"
        "What this todo is about in the project: units, symbols, forms and components, other files, databases, "
        "debug findings, commits and web pages.\n\n"
        "*State* shows whether the target was found: `ok`, `missing` with the reason, or `unchecked` for targets "
        "outside the project (database, version control, web) that are not looked up.\n\n"
        "The list keeps its order; *Move up* and *Move down* change it. A double click edits the link. Nothing "
        "is written until the dialog is saved.");
    // OpenSelectedLink resolves the target first and saves afterwards, so a missing target leaves
    // the to-do unsaved as well as the dialog open. A to-do without changes is not written on the
    // way.
    btnLinkOpen.SetHint(
        "### Open\n\n"
        "Saves the todo, closes this dialog and opens the selected link: a file or log at its line, a symbol "
        "where it is written, a form in the designer with the component selected, a web address in the browser, "
        "also a version control link whose target is a web address. For the other types the target is copied to "
        "the clipboard.\n\n"
        "A link whose target is missing is not opened; the dialog stays open and shows the reason.");
}

} // namespace Kelm::Drav
