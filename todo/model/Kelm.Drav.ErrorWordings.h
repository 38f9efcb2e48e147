// The wordings of the errors that the to-do model, its files, its service and the board's loader raise. Replies, logs
// and files carry the English text that `Format` makes of a wording, since agents read it; a window reads the values
// back out of that text and shows it in its own language (`TodoErrorText`). Any thread.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "common/ide/Kelm.OTAHelper.RuntimeReasons.h"

namespace Kelm::Drav {

/// The wordings of an entry list's errors, one set for links and one for criteria.
struct TDravListWordings
{
    // Takes the entry's place and then its problem. It frames another reason, so it stands in
    // Frames, while EntryWordings hands on the six members below.
    Loc::TWording EntryAt;      ///< "Link 2: <problem>"
    Loc::TWording LineBreak;    ///< a field that holds a line break
    Loc::TWording DuplicateId;  ///< two entries with one id
    Loc::TWording IdRequired;   ///< an update that names no entry
    Loc::TWording BeforeItself; ///< a move before the entry itself
    Loc::TWording NotFound;     ///< an id that names no stored entry, as the service reports it
    // Starts with a small letter and reads as the tail of an entry's frame, such as "Criterion 2:
    // criterion not found: C4".
    Loc::TWording NotStored;    ///< the same, as the merge of an edited list reports it
};

namespace Errors {

// The service's frame around every other reason.
inline constexpr Loc::TWording NoActiveProject{"Error.NoActiveProject", "No active project"};
// Each wording here pairs a key with its English text. Format fills the %s places in order, so a
// change of the text must keep their number and order in step with the callers.
inline constexpr Loc::TWording TodoNotFound{"Error.TodoNotFound", "Todo not found: %s"};
/// The to-do and its file.
inline constexpr Loc::TWording TodoUnreadable{"Error.TodoUnreadable",
                                              "Todo %s cannot be read: its file %s is not a valid JSON object, or "
                                              "reading it failed. Repair or remove the file."};
/// "<operation>: <message>", and "<place>: <problem>" in the rules file.
inline constexpr Loc::TWording InPlace{"Error.InPlace", "%s: %s"};
/// A form's problems, one a line.
inline constexpr Loc::TWording Lines{"Error.Lines", "%s\r\n%s"};
/// Not in `All`: its statuses and the reasons of the rules need more than a look-up (`TodoErrorText`).
inline constexpr Loc::TWording Rejected{"Error.Rejected",
                                        "%s: status change %s -> %s rejected by the project rules: %s"};
// Differs from CriterionWordings.EntryAt only in its small first letter; both stand in Frames, so
// keep the two apart when changing either.
inline constexpr Loc::TWording NewCriterion{"Error.NewCriterion", "criterion %s: %s"};
// The last value is the number of to-dos already cleared. The text would also fit InPlace, with
// ClearDone as the first value, and the count would then end up inside the reason. That is why
// Frames has to list this one before InPlace.
inline constexpr Loc::TWording ClearDoneFailed{"Error.ClearDoneFailed", "ClearDone: %s: %s (%s todos cleared before)"};
// The last two values tell how many keys were written out of how many, so "(3 of 10 keys written)"
// shows a rebalance that stopped part-way. It comes before InPlace in Frames for the same reason
// as ClearDoneFailed.
inline constexpr Loc::TWording RebalanceFailed{"Error.RebalanceFailed",
                                               "RebalanceOrder: %s: %s (%s of %s keys written)"};

/// The service's operations, whose names come first in the message of a failed one.
inline constexpr Loc::TWording Operations[] = {{"Error.Operation.AddTodo", "AddTodo"},
                                               {"Error.Operation.UpdateTodo", "UpdateTodo"},
                                               {"Error.Operation.ReplaceTodo", "ReplaceTodo"},
                                               {"Error.Operation.DeleteTodo", "DeleteTodo"},
                                               {"Error.Operation.GetTodo", "GetTodo"},
                                               {"Error.Operation.ListTodos", "ListTodos"},
                                               {"Error.Operation.SetNotes", "SetNotes"},
                                               {"Error.Operation.CheckModified", "CheckModified"},
                                               {"Error.Operation.ClearDone", "ClearDone"},
                                               {"Error.Operation.GetTimestamps", "GetTimestamps"},
                                               {"Error.Operation.SetRelations", "SetRelations"},
                                               {"Error.Operation.GetRelations", "GetRelations"},
                                               {"Error.Operation.GetIncomingRelations", "GetIncomingRelations"},
                                               {"Error.Operation.MoveTodo", "MoveTodo"},
                                               {"Error.Operation.RebalanceOrder", "RebalanceOrder"},
                                               {"Error.Operation.SaveTodo", "SaveTodo"},
                                               {"Error.Operation.QueryTodos", "QueryTodos"},
                                               {"Error.Operation.GetLinks", "GetLinks"},
                                               {"Error.Operation.AddLink", "AddLink"},
                                               {"Error.Operation.UpdateLink", "UpdateLink"},
                                               {"Error.Operation.RemoveLink", "RemoveLink"},
                                               {"Error.Operation.MoveLink", "MoveLink"},
                                               {"Error.Operation.GetCriteria", "GetCriteria"},
                                               {"Error.Operation.AddCriterion", "AddCriterion"},
                                               {"Error.Operation.UpdateCriterion", "UpdateCriterion"},
                                               {"Error.Operation.RemoveCriterion", "RemoveCriterion"},
                                               {"Error.Operation.MoveCriterion", "MoveCriterion"},
                                               {"Error.Operation.VerifyCriterion", "VerifyCriterion"},
                                               {"Error.Operation.GetWorkflow", "GetWorkflow"},
                                               {"Error.Operation.SetWorkflow", "SetWorkflow"}};

// The fields of a whole to-do that SaveTodo checks.
inline constexpr Loc::TWording InFields{"Error.InFields", "fields: %s"};
// Frames nest: "links: Link 2: Link target must not be empty" is InLinks around
// LinkWordings.EntryAt around NoTarget, and each layer is read by its own wording.
inline constexpr Loc::TWording InLinks{"Error.InLinks", "links: %s"};
inline constexpr Loc::TWording InCriteria{"Error.InCriteria", "criteria: %s"};
// The three relation frames have the field name fixed in the text, so their only value is the
// reason; InPlace, which takes any name, has to be tried after them.
inline constexpr Loc::TWording InBlockedBy{"Error.InBlockedBy", "blocked_by: %s"};
inline constexpr Loc::TWording InRelatesTo{"Error.InRelatesTo", "relates_to: %s"};
inline constexpr Loc::TWording InDuplicateOf{"Error.InDuplicateOf", "duplicate_of: %s"};

// A stored word that is none of the valid ones.
inline constexpr Loc::TWording InvalidStatus{"Error.InvalidStatus", "Invalid status: %s. Valid values: %s"};
// Like the others of this group it takes the refused word first and the valid ones second. The
// fixed beginning, here "Invalid priority", is what tells the wordings apart when a text is read
// back.
inline constexpr Loc::TWording InvalidPriority{"Error.InvalidPriority", "Invalid priority: %s. Valid values: %s"};
inline constexpr Loc::TWording InvalidReadiness{"Error.InvalidReadiness", "Invalid readiness: %s. Valid values: %s"};
inline constexpr Loc::TWording InvalidView{"Error.InvalidView", "Invalid view: %s. Valid values: %s"};
inline constexpr Loc::TWording InvalidSort{"Error.InvalidSort", "Invalid sort: %s. Valid values: %s"};
inline constexpr Loc::TWording InvalidLinkType{"Error.InvalidLinkType", "Invalid link type: %s. Valid values: %s"};
// A pending kind is what a query filters by, so it has a wording of its own beside
// InvalidCriterionKind, which is about the kind of a criterion itself.
inline constexpr Loc::TWording InvalidPendingKind{"Error.InvalidPendingKind",
                                                  "Invalid pending kind: %s. Valid values: %s"};
inline constexpr Loc::TWording InvalidCriterionKind{"Error.InvalidCriterionKind",
                                                    "Invalid criterion kind: %s. Valid values: %s"};
// Raised by Validate and by ApplyRecord; the second shows the state as the caller wrote it, not
// the normalised word.
inline constexpr Loc::TWording InvalidCriterionState{"Error.InvalidCriterionState",
                                                     "Invalid criterion state: %s. Valid values: %s"};
// The valid values are those of RecordSources, ide and mcp; a merge from a dialog writes ide.
inline constexpr Loc::TWording InvalidRecordSource{"Error.InvalidRecordSource",
                                                   "Invalid criterion record source: %s. Valid values: %s"};
// The word all is fixed in the text, so the second value is the list of statuses without it.
inline constexpr Loc::TWording InvalidStatusFilter{
    "Error.InvalidStatusFilter", "Invalid status filter: %s. Valid values: all, %s (or none for all items)"};
inline constexpr Loc::TWording NegativeDays{"Error.NegativeDays", "changedWithinDays must not be negative"};
inline constexpr Loc::TWording NegativeLimit{"Error.NegativeLimit", "limit must not be negative"};

// Relations and order.
inline constexpr Loc::TWording SelfReference{"Error.SelfReference", "Self-reference not allowed for %s"};
// The compiler joins the neighbouring literals into one text with a single value, the unknown ids.
// The space before the closing quote of a part is needed, or two words run together.
inline constexpr Loc::TWording UnknownIds{
    "Error.UnknownIds", "Unknown todo id(s): %s. Pass ids as a comma-separated list (e.g. \"A0003,A0007\"); an empty "
                        "string clears this relation kind."};
inline constexpr Loc::TWording Cycle{"Error.Cycle", "Cycle detected in blocked_by relation for %s"};
inline constexpr Loc::TWording MoveWithoutId{"Error.MoveWithoutId", "MoveTodo: ATodoId is empty"};
// Either anchor is enough, or both together. Mind the names: ABeforeId is the to-do that will
// stand before the moved one, and AAfterId the one that will follow it.
inline constexpr Loc::TWording MoveWithoutAnchor{"Error.MoveWithoutAnchor",
                                                 "MoveTodo: give ABeforeId, AAfterId or both - the todo goes directly "
                                                 "after ABeforeId and/or directly before AAfterId"};
inline constexpr Loc::TWording MoveNextToItself{"Error.MoveNextToItself", "MoveTodo: cannot place %s next to itself"};
// Concerns the to-do that is to come after the moved one: without its sort_key there is no upper
// bound for a new key.
inline constexpr Loc::TWording FollowerWithoutKey{
    "Error.FollowerWithoutKey",
    "MoveTodo: the todo that should follow has no sort_key - run RebalanceOrder (drav_rebalance) first"};
// Strictly ordered excludes equal keys: "c" and "c" fail as well as "m" and "c". The values are
// the key of the anchor before and then that of the anchor after; the escaped quotes keep an empty
// key visible in the message.
inline constexpr Loc::TWording AnchorsUnordered{"Error.AnchorsUnordered",
                                                "MoveTodo: anchor sort_keys not strictly ordered (before \"%s\", after "
                                                "\"%s\") - run RebalanceOrder (drav_rebalance) first"};
inline constexpr Loc::TWording KeyCharacters{
    "Error.KeyCharacters", "Sort key \"%s\" or \"%s\" contains characters outside 0-9/a-z - rebalance the order."};
inline constexpr Loc::TWording NoKeyBetween{"Error.NoKeyBetween",
                                            "No sort key fits between \"%s\" and \"%s\" - rebalance the order."};
// Takes the key first and then its two bounds, where NoKeyBetween has only the bounds.
inline constexpr Loc::TWording KeyOutside{
    "Error.KeyOutside", "Sort key \"%s\" does not lie between \"%s\" and \"%s\" - rebalance the order."};

// Files.
inline constexpr Loc::TWording CannotReplace{"Error.CannotReplace", "Cannot replace %s: %s"};
inline constexpr Loc::TWording NoProjectFolder{"Error.NoProjectFolder", "The project folder %s does not exist"};

// Links. Their problems keep the keys under which the link dialog has shown them.
inline constexpr Loc::TWording InvalidLinkId{"Error.InvalidLinkId",
                                             "Invalid link id: %s. Link ids have the form L<number>"};
inline constexpr Loc::TWording NoTarget{"LinkProblem.NoTarget", "Link target must not be empty"};
// For a link type that takes no kind at all; BadKind is for a type that has kinds, but not the
// given one.
inline constexpr Loc::TWording NoKind{"LinkProblem.NoKind", "Link type %s has no kind (got: %s)"};
inline constexpr Loc::TWording BadKind{"LinkProblem.BadKind", "Invalid kind for link type %s: %s. Valid values: %s"};
// By this text 0 is accepted and means no line, so the refused numbers are the negative ones, such
// as -3.
inline constexpr Loc::TWording BadLine{"LinkProblem.BadLine", "Link line must be 1 or higher (0 = none), got: %s"};
// A raw string, so the quotes around the field name need no backslash. The field name is fixed
// text and the path is the only value; BadFile is built the same way.
inline constexpr Loc::TWording BadTarget{"LinkProblem.BadTarget", R"(Link field "target" is not a valid path: %s)"};
inline constexpr Loc::TWording BadFile{"LinkProblem.BadFile", R"(Link field "file" is not a valid path: %s)"};

// Acceptance criteria.
inline constexpr Loc::TWording InvalidCriterionId{"Error.InvalidCriterionId",
                                                  "Invalid criterion id: %s. Criterion ids have the form C<number>"};
// Validate raises it after Normalize has trimmed the text, so a text of blanks counts as empty.
inline constexpr Loc::TWording NoCriterionText{"Error.NoCriterionText", "Criterion text must not be empty"};
// Forms a pair with KindNameNotCustom: the kind custom needs a name, and with another kind a name
// is refused.
inline constexpr Loc::TWording NoKindName{"Error.NoKindName", "Criterion kind custom needs a kind name"};
inline constexpr Loc::TWording KindNameNotCustom{
    "Error.KindNameNotCustom", "A kind name is only allowed with criterion kind custom (got kind %s)"};
// Validate raises it for a criterion that is open and still carries a record, a pairing that
// SetRecord never leaves behind.
inline constexpr Loc::TWording OpenWithRecord{
    "Error.OpenWithRecord", "An open criterion has no record; resetting it to open removes the record"};
// The counterpart of OpenWithRecord. The value is the state: "Criterion state passed needs a
// record (who and when)".
inline constexpr Loc::TWording StateWithoutRecord{"Error.StateWithoutRecord",
                                                  "Criterion state %s needs a record (who and when)"};
// In the pattern, nn stands for the minutes because mm is taken by the month.
inline constexpr Loc::TWording BadRecordTime{
    "Error.BadRecordTime",
    "Criterion record \"at\" must be a date and time in ISO 8601 (yyyy-mm-ddThh:nn:ss), got: %s"};
// Concerns a record that exists already or was passed in; for a state set in a dialog, NoUserName
// is raised before a record is made.
inline constexpr Loc::TWording NoRecordBy{"Error.NoRecordBy", "Criterion record \"by\" must not be empty"};
// The second value is the ids of the to-do's links, joined with commas, as in "Links: L1, L2".
inline constexpr Loc::TWording EvidenceNotLink{"Error.EvidenceNotLink",
                                               "Criterion evidence %s is not a link of this todo. Links: %s"};
// Used when the to-do has no links. Its fixed ending "Links: none" also fits EvidenceNotLink with
// none as the value, so it stands before that one in Specific; the other way round, none would be
// taken for a link id.
inline constexpr Loc::TWording EvidenceWithoutLinks{"Error.EvidenceWithoutLinks",
                                                    "Criterion evidence %s is not a link of this todo. Links: none"};
// Starts with a small letter and comes out behind the entry's frame that MergeEdited adds.
// Resetting a criterion to open needs no name and does not raise it.
inline constexpr Loc::TWording NoUserName{"Error.NoUserName",
                                          "the Windows user name for its record could not be determined"};
inline constexpr Loc::TWording NewCriterionWithId{"Error.NewCriterionWithId",
                                                  "A new criterion gets its id from the service (got %s)"};
// One text for two cases in CheckNew: a state other than open, and a record that came along.
inline constexpr Loc::TWording NewCriterionNotOpen{
    "Error.NewCriterionNotOpen", "A new criterion starts open and without a record; set the record afterwards"};
// ApplyRecord raises it when the state open comes with a note or evidence that holds more than
// blanks.
inline constexpr Loc::TWording ResetWithRecord{
    "Error.ResetWithRecord", "Resetting a criterion to open removes its record; a note or evidence cannot be stored"};

// Designated initialisers must follow the order of the members in TDravListWordings, so a new
// member goes to the same position here and in CriterionWordings. NotFound and NotStored differ in
// their first letter alone, yet each has its own key.
inline constexpr TDravListWordings LinkWordings{
    .EntryAt = {"Error.LinkAt", "Link %s: %s"},
    .LineBreak = {"Error.LinkLineBreak", "Link field \"%s\" must not contain line breaks"},
    .DuplicateId = {"Error.LinkDuplicateId", "Duplicate link id: %s"},
    .IdRequired = {"Error.LinkIdRequired", "Link id is required"},
    .BeforeItself = {"Error.LinkBeforeItself", "A link cannot be moved before itself: %s"},
    .NotFound = {"Error.LinkNotFound", "Link not found: %s"},
    .NotStored = {"Error.LinkNotStored", "link not found: %s"},
};
// CriterionList points to this object instead of copying it, which works since an inline constexpr
// variable lives as long as the program.
inline constexpr TDravListWordings CriterionWordings{
    .EntryAt = {"Error.CriterionAt", "Criterion %s: %s"},
    .LineBreak = {"Error.CriterionLineBreak", "Criterion field \"%s\" must not contain line breaks"},
    .DuplicateId = {"Error.CriterionDuplicateId", "Duplicate criterion id: %s"},
    .IdRequired = {"Error.CriterionIdRequired", "Criterion id is required"},
    .BeforeItself = {"Error.CriterionBeforeItself", "A criterion cannot be moved before itself: %s"},
    .NotFound = {"Error.CriterionNotFound", "Criterion not found: %s"},
    .NotStored = {"Error.CriterionNotStored", "criterion not found: %s"},
};

// The status rules file.
inline constexpr Loc::TWording RulesEmpty{"Error.RulesEmpty", "the file is empty"};
inline constexpr Loc::TWording RulesInvalidJson{"Error.RulesInvalidJson", "invalid JSON: %s"};
inline constexpr Loc::TWording RulesNotObject{"Error.RulesNotObject", "the file must hold one JSON object"};
// Comes behind a place through InPlace, like its neighbours, so the text has no need to name the
// member that it is about.
inline constexpr Loc::TWording VersionMissing{"Error.VersionMissing", "missing (expected %s)"};
// The version that was found comes first and the expected one second. The text begins with a
// value, so only its middle and end identify it.
inline constexpr Loc::TWording VersionUnsupported{"Error.VersionUnsupported", "%s is not supported (expected %s)"};
inline constexpr Loc::TWording UnknownStatusWord{"Error.UnknownStatusWord", "unknown status %s (valid: %s)"};
inline constexpr Loc::TWording UnknownKindWord{"Error.UnknownKindWord",
                                               "unknown kind %s (valid: %s, or %s for all kinds)"};
inline constexpr Loc::TWording NotStatusList{"Error.NotStatusList", "must be a list of status values"};
// The raw string ends at a round bracket followed by a quote, so the JSON example can hold quotes
// of its own. Its braces are plain text, as the places for values are written %s.
inline constexpr Loc::TWording NotCondition{"Error.NotCondition",
                                            R"(must be an object such as {"criteria": ["build"]})"};
inline constexpr Loc::TWording NotKindList{"Error.NotKindList", "must be a list of criterion kinds"};
inline constexpr Loc::TWording NotTransitions{"Error.NotTransitions",
                                              "must be an object of status: [allowed target status, ...]"};
// Here the status is the target of a change, where the object of NotTransitions is keyed by the
// status that a change starts from.
inline constexpr Loc::TWording NotConditions{"Error.NotConditions",
                                             R"(must be an object of target status: {"criteria": [kind, ...]})"};
inline constexpr Loc::TWording UnknownStatusOrNew{"Error.UnknownStatusOrNew",
                                                  "unknown status (valid: %s, and new for a new todo)"};
inline constexpr Loc::TWording UnknownStatus{"Error.UnknownStatus", "unknown status (valid: %s)"};
inline constexpr Loc::TWording GivenTwice{"Error.GivenTwice", "given more than once"};
inline constexpr Loc::TWording RulesUnreadable{"Error.RulesUnreadable", "cannot be read: %s"};

// The Kanban board's changes.
inline constexpr Loc::TWording NotOnBoard{"Error.NotOnBoard", "field cannot be changed from the board: %s"};
inline constexpr Loc::TWording NoTodoId{"Error.NoTodoId", "no todo id"};
inline constexpr Loc::TWording NoService{"Error.NoService", "Drav service not available"};
// Its key starts with Kanban while those of the next two start with Error; key and constant name
// are independent of each other, so renaming the constant leaves the key alone.
inline constexpr Loc::TWording BoardNotFound{"Kanban.DllNotFound", "Kanban.Loader: %s not found"};
inline constexpr Loc::TWording BoardNotLoaded{"Error.BoardNotLoaded", "Kanban.Loader: LoadLibrary(%s) -> error %s"};
// The library was loaded but has no such export; the value is the name that was asked for, and nil
// is how the text writes the null result.
inline constexpr Loc::TWording BoardExportMissing{"Error.BoardExportMissing",
                                                  "Kanban.Loader: GetProcAddress(%s) -> nil"};

/// What an entry list's errors read that no other wording frames.
constexpr std::array<Loc::TWording, 6> EntryWordings(const TDravListWordings& AList)
{
    // EntryAt is left out because it stands in Frames; here it would be tried before the reasons
    // that it can frame. A new member of TDravListWordings needs a place in this list and a larger
    // array size.
    return {AList.LineBreak, AList.DuplicateId, AList.IdRequired, AList.BeforeItself, AList.NotFound, AList.NotStored};
}

// The order matters where one text fits two wordings: EvidenceWithoutLinks comes before
// EvidenceNotLink, and UnknownStatusOrNew before UnknownStatus. A new wording with a reason of its
// own has to be added here to become part of All, while one that wraps another reason goes to
// Frames. CannotReplace takes a reason too, but must stay ahead of the frames, as its text would
// also fit InPlace.
inline constexpr Loc::TWording Specific[] = {NoActiveProject,
                                             TodoNotFound,
                                             TodoUnreadable,
                                             InvalidStatus,
                                             InvalidPriority,
                                             InvalidReadiness,
                                             InvalidView,
                                             InvalidSort,
                                             InvalidLinkType,
                                             InvalidPendingKind,
                                             InvalidCriterionKind,
                                             InvalidCriterionState,
                                             InvalidRecordSource,
                                             InvalidStatusFilter,
                                             NegativeDays,
                                             NegativeLimit,
                                             SelfReference,
                                             UnknownIds,
                                             Cycle,
                                             MoveWithoutId,
                                             MoveWithoutAnchor,
                                             MoveNextToItself,
                                             FollowerWithoutKey,
                                             AnchorsUnordered,
                                             KeyCharacters,
                                             NoKeyBetween,
                                             KeyOutside,
                                             CannotReplace,
                                             NoProjectFolder,
                                             InvalidLinkId,
                                             NoTarget,
                                             NoKind,
                                             BadKind,
                                             BadLine,
                                             BadTarget,
                                             BadFile,
                                             InvalidCriterionId,
                                             NoCriterionText,
                                             NoKindName,
                                             KindNameNotCustom,
                                             OpenWithRecord,
                                             StateWithoutRecord,
                                             BadRecordTime,
                                             NoRecordBy,
                                             EvidenceWithoutLinks,
                                             EvidenceNotLink,
                                             NoUserName,
                                             NewCriterionWithId,
                                             NewCriterionNotOpen,
                                             ResetWithRecord,
                                             RulesEmpty,
                                             RulesInvalidJson,
                                             RulesNotObject,
                                             VersionMissing,
                                             VersionUnsupported,
                                             UnknownStatusWord,
                                             UnknownKindWord,
                                             NotStatusList,
                                             NotCondition,
                                             NotKindList,
                                             NotTransitions,
                                             NotConditions,
                                             UnknownStatusOrNew,
                                             UnknownStatus,
                                             GivenTwice,
                                             RulesUnreadable,
                                             NotOnBoard,
                                             NoTodoId,
                                             NoService,
                                             BoardNotFound,
                                             BoardNotLoaded,
                                             BoardExportMissing};

/// The frames around another reason, the widest last.
inline constexpr Loc::TWording Frames[] = {ClearDoneFailed,
                                           RebalanceFailed,
                                           InFields,
                                           InLinks,
                                           InCriteria,
                                           InBlockedBy,
                                           InRelatesTo,
                                           InDuplicateOf,
                                           LinkWordings.EntryAt,
                                           CriterionWordings.EntryAt,
                                           NewCriterion,
                                           InPlace};

/// Every wording above, and the runtime's reasons, in the order in which a text is tried: the lines of a form's
/// problems first, since the last value of any other wording would take the lines after it, and the frames that
/// join other reasons last, so that each reason inside is read by its own wording.
inline constexpr auto All = Loc::Joined(std::array{Lines}, Specific, Operations, EntryWordings(LinkWordings),
                                        EntryWordings(CriterionWordings), RuntimeWordings::All, Frames);

} // namespace Errors

} // namespace Kelm::Drav
