/*
 * Compares a project source captured before an IDE change with the editor's text afterwards and
 * puts the old wording back around the one change that was wanted. A repair builds the wanted
 * source from the captured text, splices its clause into the IDE's text, then treats the text
 * before and behind the clause and writes the buffer in a single edit. The clause functions work
 * on plain strings; the code here picks the inputs, turns outcomes into notes and touches the
 * editor. The capture has to come before the IDE's change, because it holds the sole copy of the
 * old text that the repairs read. The refusals belong before the change too, as they judge the
 * clause in its present state.
 */
#include "mcp/tools/project/files/Kelm.MCP.Project.SourceRepair.h"

#include "common/ide/Kelm.OTAHelper.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Projects.h"
#include "mcp/tools/editor/Kelm.MCP.Editor.Buffer.h"
#include "mcp/tools/editor/Kelm.MCP.Editor.Lines.h"
#include "mcp/tools/project/Kelm.MCP.Project.Wordings.h"
#include "mcp/tools/project/files/Kelm.MCP.Project.UsesClause.h"
#include "platform/os/Path.h"
#include "platform/pascal/SourceLines.h"
#include "platform/pascal/UnitScanner.h"
#include "platform/runtime/Encoding.h"

#include <fmt/format.h>

namespace Kelm::Mcp {

namespace {

bool IsConditional(std::string_view ADirective)
{
    return Pascal::ConditionalOf(ADirective) != Pascal::TConditional::cdNone;
}

constexpr char NoClauseInBefore[] =
    " | NOTE: the IDE rewrote the uses clause of the project source; its previous text could not be restored because "
    "no uses/contains clause was found in it - check the clause";
constexpr char ClauseMissingNow[] =
    " | NOTE: the IDE rewrote the uses clause of the project source; its previous text could not be restored because "
    "the uses/contains clause is missing from the IDE's text - check the clause";
constexpr char RestoredWithEntry[] =
    " | NOTE: the IDE rewrote the uses clause of the project source (comments and blank lines in it do not survive "
    "that); its previous text was written back with the new entry inserted - the rest of the file stays as the IDE "
    "left it, e.g. the Application.CreateForm line it adds for an auto-created form";
constexpr char RemovalNotRestored[] =
    " | NOTE: the IDE rewrote the uses clause of the project source; its previous text could not be restored - either "
    "the entry was the ONLY one in the clause, or no uses/contains clause with that entry was found";
// A format pattern, like RemovalBesideDirective below: the empty braces take the directive's text.
// RestoredUnchanged has literal braces in "{$R}" and is therefore returned as it stands, not
// formatted.
constexpr char RemovalShared[] =
    " | NOTE: the IDE rewrote the uses clause of the project source; its previous text could not be restored - a "
    "conditional directive ({}) divides the entry from the separators beside it, so the IDE's text was kept - check "
    "the clause";
constexpr char RemovalBesideDirective[] =
    " | NOTE: the IDE rewrote the uses clause of the project source; its previous text could not be restored - the "
    "directive {} stands between the entry and the separators beside it, so the IDE's text was kept - check the "
    "clause";
constexpr char RestoredWithoutEntry[] =
    " | NOTE: the IDE rewrote the uses clause of the project source (comments and blank lines in it do not survive "
    "that); its previous text was written back with the entry removed - the rest of the file stays as the IDE left "
    "it, e.g. without the Application.CreateForm line of a removed auto-created form";
constexpr char EntriesChanged[] =
    " | NOTE: the IDE rewrote the uses clause of the project source and changed its entries, although the file is no "
    "entry in it; the clause was left as the IDE wrote it - check it";
constexpr char UnchangedNotRestored[] =
    " | NOTE: the IDE rewrote the uses clause of the project source; its previous text could not be restored - check "
    "the clause";
constexpr char RestoredUnchanged[] =
    " | NOTE: the IDE rewrote the uses clause of the project source (comments and blank lines in it do not survive "
    "that), although the file is no entry in it; its previous text was written back unchanged - the rest of the file "
    "stays as the IDE left it, e.g. the {$R} directive of a .rc";

bool IsPackageSource(const IOTASourceEditor& AEditor)
{
    return HasExtension(AEditor.GetFileName(), ".dpk");
}

enum TBeforeKind {
    // Also the result when one of the two texts has no clause to measure from.
    bkSame,
    bkRestored,
    /// The IDE added or took away a directive there, such as the {$R} of a .rc; the rest was written back.
    bkDirectivesMerged,
    // The two texts could not be merged, so the IDE's text stays and the comments missing from it
    // are listed.
    bkDirectivesChanged
};

struct TBeforeOutcome
{
    TBeforeKind Kind = bkSame;
    // Filled for bkDirectivesChanged alone: the old comments whose exact text is nowhere before
    // the clause now.
    TStringArray Lost;
    /// Restored, and the IDE had dropped comments or blank lines there, not only moved line breaks about.
    bool HadDropped = false;
};

// Splitting at LF leaves a CR at the end of each line, which Trim has to take off before the line
// can count as empty: "A\r\n\r\nB" splits into "A\r", "\r" and "B", which makes one blank line.
size_t BlankLineCount(std::string_view AText)
{
    return std::ranges::count_if(Split(AText, '\n'), [](const std::string& ALine) { return Trim(ALine).empty(); });
}

// Changes AAfter in place, in up to two attempts: the whole old text where the code is equal, else
// the old text with the IDE's directive changes merged in. If both fail, AAfter stays untouched.
TBeforeOutcome RestoreTextBeforeClause(std::string_view ABefore, std::string& AAfter, bool AIsDpk)
{
    const auto clauses = FindClauseSpans(ABefore, AAfter, AIsDpk);
    if (!clauses)
        return {};
    const auto& [before, after] = *clauses;
    const auto oldHead = ABefore.substr(0, before.Begin);
    // A view into AAfter, so it must not be read once AAfter has been assigned. The comment search
    // at the end may still use it, since that path assigns nothing.
    const auto newHead = std::string_view(AAfter).substr(0, after.Begin);
    if (oldHead == newHead)
        return {};
    const auto oldSplit = SplitCodeAndComments(oldHead);
    // The texts are known to differ here, so an old comment is enough to count as dropped. Blank
    // lines count when there were more of them before; a line break that only moved gives false,
    // and the repair then stays silent.
    const bool dropped = !oldSplit.Comments.empty() || BlankLineCount(oldHead) > BlankLineCount(newHead);
    // Code leaves out comments and the blanks between tokens and ignores case outside strings: {$R
    // *.res} and {$r *.RES} both become {$R*.RES}. Equal code means that the old text can replace
    // the new one whole without undoing a change of substance.
    if (oldSplit.Code == SplitCodeAndComments(newHead).Code) {
        AAfter = std::string(oldHead) + AAfter.substr(after.Begin);
        return {.Kind = bkRestored, .HadDropped = dropped};
    }
    // Succeeds where the code differs in directives alone. Anything else, such as another name
    // behind "program", gives nothing and leads to the list of lost comments.
    if (auto merged = MergeDirectiveChanges(oldHead, newHead)) {
        AAfter = *merged + AAfter.substr(after.Begin);
        return {.Kind = bkDirectivesMerged, .HadDropped = dropped};
    }
    TBeforeOutcome outcome{bkDirectivesChanged};
    for (const auto& comment : oldSplit.Comments)
        if (!Contains(newHead, comment))
            outcome.Lost.push_back(comment);
    return outcome;
}

// Silent where only line breaks were put back, and where directives were merged without a loss,
// since nothing there needs the reader's attention.
std::string BeforeClauseNote(const TBeforeOutcome& AOutcome)
{
    if (AOutcome.Kind == bkRestored && AOutcome.HadDropped)
        return " | NOTE: the IDE also dropped comments or blank lines before the uses clause (between the {$R} "
               "directives); that text was written back as it was";
    if (AOutcome.Kind == bkDirectivesMerged && AOutcome.HadDropped)
        return " | NOTE: the IDE also changed the directives before the uses clause and dropped comments or blank lines "
               "there; that text was written back as it was, with the IDE's change of the directives";
    if (AOutcome.Kind == bkDirectivesChanged && !AOutcome.Lost.empty())
        return " | NOTE: the IDE changed the directives before the uses clause and dropped these comments there, which "
               "could not be put back - check them: " +
               Join(AOutcome.Lost, " / ");
    return {};
}

// akSame also stands for a text without a clause. With akCodeChanged the IDE's text behind the
// clause is kept whole, and AfterClauseNote says nothing about either.
enum TAfterKind { akSame, akRestored, akMovedCommentsRemoved, akCodeChanged };

struct TAfterOutcome
{
    TAfterKind Kind = akSame;
    int Removed = 0;
};

// APosition may equal the text's length, which gives false; beyond that substr throws. After an
// erase at a line's start the position is still within that bound.
bool IsCrlfAt(std::string_view AText, size_t APosition)
{
    return AText.substr(APosition, 2) == "\r\n";
}

/// Takes out the comment where it stands on a line of its own; false where it shares its line with code.
bool RemoveCommentLine(std::string& ATail, const std::string& AComment)
{
    // The caller has to make sure that the comment is there, since a failed search would make a
    // meaningless span. With several equal comments, the first one is meant.
    const auto at = ATail.find(AComment);
    const auto line = Pascal::WholeLinesOf(ATail, {at, at + AComment.size()});
    if (!line)
        return false;
    const auto start = line->Begin;
    // Start now points at what followed the line. Had the comment stood between two blank lines,
    // the four bytes before start are two CR LF pairs and a third pair begins at start, so two
    // blank lines would meet here.
    ATail.erase(start, line->Length());
    // The line stood between two blank lines; one of them stays.
    if (start >= 4 && ATail.substr(start - 4, 4) == "\r\n\r\n" && IsCrlfAt(ATail, start))
        ATail.erase(start, 2);
    return true;
}

// Like its counterpart for the text before the clause, but without a merge: where the code
// differs, the IDE's text stays and loses at most the comment lines that came out of the clause.
TAfterOutcome RestoreTextAfterClause(std::string_view ABefore, std::string& AAfter, bool AIsDpk)
{
    const auto clauses = FindClauseSpans(ABefore, AAfter, AIsDpk);
    if (!clauses)
        return {};
    const auto& [before, after] = *clauses;
    // The clause's span takes in a line comment behind its ";" when nothing else follows on that
    // line, so such a remark belongs to the clause and not to this tail.
    const auto oldTail = ABefore.substr(before.End);
    const auto newTail = std::string_view(AAfter).substr(after.End);
    if (oldTail == newTail)
        return {};
    if (SplitCodeAndComments(oldTail).Code == SplitCodeAndComments(newTail).Code) {
        AAfter = AAfter.substr(0, after.End) + std::string(oldTail);
        return {akRestored};
    }
    // The IDE added or removed code there, such as an Application.CreateForm line: only the comments that it moved
    // out of the clause go.
    std::string working(newTail);
    // A comment that the old tail already had is left alone, as it may be the tail's own. The
    // search in the working copy runs again for each comment, so two equal comments of the clause
    // take out at most two lines, and RemoveCommentLine is called just for text that is present.
    int removed = 0;
    for (const auto& comment : SplitCodeAndComments(before.In(ABefore)).Comments)
        if (!Contains(oldTail, comment) && Contains(working, comment) && RemoveCommentLine(working, comment))
            ++removed;
    // AAfter has not been assigned yet, so the IDE's text stays as it is.
    if (removed == 0)
        return {akCodeChanged};
    AAfter = AAfter.substr(0, after.End) + working;
    return {akMovedCommentsRemoved, removed};
}

std::string AfterClauseNote(const TAfterOutcome& AOutcome)
{
    if (AOutcome.Kind == akRestored)
        return " | NOTE: the IDE also changed comments or blank lines behind the clause (it moves the line comment of "
               "the last entry there); that text was written back as it was";
    if (AOutcome.Kind == akMovedCommentsRemoved)
        return fmt::format(
            " | NOTE: the IDE moved {} comment line(s) of the clause behind it; they were removed there, "
            "the rest of that text stays as the IDE wrote it",
            AOutcome.Removed);
    return {};
}

/// One undoable edit that keeps the buffer's own byte-order mark and final line break.
void WriteBackProjectSource(IOTASourceEditor& AEditor, std::string_view ACurrent, std::string_view AResult)
{
    // The positions count in the buffer's present text, so ACurrent must be exactly what the
    // editor holds. With a mark of 3 bytes, 100 bytes of text and a final CR LF, the writer copies
    // up to 3, deletes up to 103 and leaves the last two bytes in place.
    const auto writer = AEditor.CreateUndoableWriter();
    writer->CopyTo(Utf8BomLength(ACurrent));
    writer->DeleteTo(LengthWithoutEol(ACurrent));
    // The result's own byte-order mark and final line break are cut off, because the buffer has
    // kept its own; inserting them would double them.
    const auto start = Utf8BomLength(AResult);
    writer->Insert(AResult.substr(start, LengthWithoutEol(AResult) - start));
}

/// Puts back the text around the clause as AMerged has it, the source as it was with the clause's one change, and
/// writes the result; the notes on that text. A remark of the entry that went is no longer behind the clause there.
std::string RestoreSurroundingsAndWrite(const TCapturedSource& ASource, std::string_view AMerged,
                                        std::string_view ACurrent, std::string& AResult)
{
    const bool isDpk = IsPackageSource(*ASource.Editor);
    // Both steps change AResult in turn. Putting back the text before the clause shifts the
    // offsets behind it, which does no harm because the second step looks for the clause again.
    const auto before = RestoreTextBeforeClause(AMerged, AResult, isDpk);
    const auto after = RestoreTextAfterClause(AMerged, AResult, isDpk);
    // Equal texts are not written, which spares the user an undo step that changes nothing.
    if (AResult != ACurrent)
        WriteBackProjectSource(*ASource.Editor, ACurrent, AResult);
    return BeforeClauseNote(before) + AfterClauseNote(after);
}

/// The IDE's text, or nothing when there is nothing to repair.
std::optional<std::string> ChangedText(const TCapturedSource& ASource)
{
    // An empty Before means that nothing was captured, and comparing with it would treat the whole
    // buffer as the IDE's change.
    if (!ASource.Editor || ASource.Before.empty())
        return std::nullopt;
    auto current = ReadEditorUtf8(ASource.Editor);
    if (current == ASource.Before)
        return std::nullopt;
    return current;
}

/// The entry as the IDE wrote it, else the unit's name with its path from the project source's folder.
std::string EntryFor(const TCapturedSource& ASource, std::string_view ACurrent, const std::string& AFile)
{
    const auto unit = ExtractFileStem(AFile);
    // The IDE's own wording comes first because it can carry a form comment such as {MainForm},
    // which the file name alone cannot supply.
    if (auto written = FindIdeEntryText(ACurrent, IsPackageSource(*ASource.Editor), unit); !written.empty())
        return written;
    // For a project source in C:\App and the file C:\App\src\Main.pas this gives: Main in
    // 'src\Main.pas'. A quote in the path is doubled, as a Pascal string needs it.
    const auto relative = ToBackslashes(ExtractRelativePath(ExtractFileDir(ASource.Editor->GetFileName()), AFile));
    return unit + " in '" + ReplaceAll(relative, "'", "''") + "'";
}

// The common end of the repairs after adding and removing. AMerged is the captured source with its
// clause already changed, so it serves both as the source of the clause and as the model for the
// text around it.
std::string RepairWithMergedClause(const TCapturedSource& ASource, const std::string& ACurrent,
                                   const std::string& AMerged, std::string_view ARestoredNote)
{
    // AMerged was built from a clause that had been found, so a failure here means that the IDE's
    // text has none.
    auto result = ReplaceClause(ACurrent, AMerged, IsPackageSource(*ASource.Editor));
    if (!result)
        return ClauseMissingNow;
    // Has to be settled before the surroundings are restored, since that changes the result as
    // well and the note speaks of the clause alone.
    const bool restored = *result != ACurrent;
    const auto surroundings = RestoreSurroundingsAndWrite(ASource, AMerged, ACurrent, *result);
    return (restored ? std::string(ARestoredNote) : std::string()) + surroundings;
}

std::string ClauseName(const IOTASourceEditor& AEditor)
{
    const auto file = ExtractFileName(AEditor.GetFileName());
    return IsPackageSource(AEditor) ? Format(ProjectErrors::ContainsClause, file)
                                    : Format(ProjectErrors::UsesClause, file);
}

} // namespace

std::string AdditionRefusal(const TRef<IOTASourceEditor>& AEditor, const std::string& AAddedFile)
{
    if (!AEditor)
        return {};
    // A new entry goes in at the clause's end. Where a conditional is still open there, the unit
    // would be compiled under that condition alone. No clause, or an empty text for no open
    // conditional, raises no objection.
    const auto directive = ConditionalAtClauseEnd(ReadEditorUtf8(AEditor), IsPackageSource(*AEditor));
    if (!directive || directive->empty())
        return {};
    return Format(ProjectErrors::AddInsideConditional, ExtractFileName(AAddedFile), ClauseName(*AEditor), *directive);
}

std::string RemovalRefusal(const TRef<IOTASourceEditor>& AEditor, const std::string& ARemovedFile)
{
    if (!AEditor)
        return {};
    // A trial run of the removal that RepairAfterRemove performs later; its text is thrown away.
    // In "A, {$IFDEF X} B, {$ENDIF} C;" B can go with the comma behind it, but C cannot: {$ENDIF}
    // stands between it and the comma in front.
    const auto removal =
        RemoveClauseEntry(ReadEditorUtf8(AEditor), IsPackageSource(*AEditor), ExtractFileStem(ARemovedFile));
    // The other outcomes, such as an entry that was not found or a clause with a single entry, do
    // not hold up the removal.
    if (removal.Outcome != roSharesConditional)
        return {};
    const auto file = ExtractFileName(ARemovedFile);
    if (IsConditional(removal.Directive))
        return Format(ProjectErrors::RemoveSharesConditional, file, ClauseName(*AEditor), removal.Directive);
    return Format(ProjectErrors::RemoveBesideDirective, file, ClauseName(*AEditor), removal.Directive);
}

TRef<IOTASourceEditor> FindProjectSourceEditor(const IOTAModule& AModule)
{
    return FindModuleEditor<IOTASourceEditor>(AModule, [](IOTASourceEditor& AEditor) {
        return MatchText(ExtractFileExt(AEditor.GetFileName()), {".dpr", ".dpk"});
    });
}

TCapturedSource CaptureProjectSource(const TRef<IOTASourceEditor>& AEditor)
{
    if (!AEditor)
        return {};
    TCapturedSource source{AEditor};
    // Must come before the text is read: Before would otherwise keep the old line breaks, and
    // ChangedText would take the conversion for a change made by the IDE.
    source.Converted = ConvertBufferToCrlf(AEditor);
    source.Before = ReadEditorUtf8(AEditor);
    return source;
}

std::string LineBreakNote(size_t AConverted)
{
    if (AConverted == 0)
        return {};
    return Format(ProjectErrors::LineBreakNote, "", int64_t(AConverted));
}

std::string RepairAfterAdd(const TCapturedSource& ASource, const std::string& AAddedFile)
{
    const auto current = ChangedText(ASource);
    if (!current)
        return {};
    const bool isDpk = IsPackageSource(*ASource.Editor);
    // The entry goes into the captured text, not into the IDE's: "uses A, B;" on one line becomes
    // "uses A, B, C;", while a clause over several lines gets a new line with the indent of its
    // last one. Nothing comes back when the captured text has no clause.
    const auto merged = InsertClauseEntry(ASource.Before, isDpk, EntryFor(ASource, *current, AAddedFile));
    if (!merged) {
        // The first unit of a new package, say: the IDE wrote the clause, and the text around it as it writes it.
        const auto created = InsertNewClause(ASource.Before, *current, isDpk);
        // Also reached when the code around the IDE's new clause no longer matches the captured
        // code, so that there is no sure place to put the clause.
        if (!created)
            return NoClauseInBefore;
        // The result is already the old text with the IDE's clause in it, so the surroundings need
        // no further step. No clause existed whose comments could have been lost, hence no note.
        if (*created != *current)
            WriteBackProjectSource(*ASource.Editor, *current, *created);
        return {};
    }
    return RepairWithMergedClause(ASource, *current, *merged, RestoredWithEntry);
}

std::string RepairAfterRemove(const TCapturedSource& ASource, const std::string& ARemovedFile)
{
    const auto current = ChangedText(ASource);
    if (!current)
        return {};
    // Worked out on the captured text, where the entry still stands with its comments and
    // directives; the IDE's text has lost it by now.
    const auto removal =
        RemoveClauseEntry(ASource.Before, IsPackageSource(*ASource.Editor), ExtractFileStem(ARemovedFile));
    if (removal.Outcome == roSharesConditional)
        return fmt::format(fmt::runtime(IsConditional(removal.Directive) ? RemovalShared : RemovalBesideDirective),
                           removal.Directive);
    // The IDE writes the clause anew all the same, and without its comments and directives.
    if (removal.Outcome == roNotFound)
        return RepairUnchangedClause(ASource);
    // What remains is a clause with a single entry, for which RemoveClauseEntry builds no text to
    // put back.
    if (removal.Outcome != roRemoved)
        return RemovalNotRestored;
    return RepairWithMergedClause(ASource, *current, removal.Text, RestoredWithoutEntry);
}

// Starts from the IDE's text and exchanges the clause only where it differs, but looks at the
// surroundings either way: the IDE may have left the clause alone and still dropped comments above
// it.
std::string RepairUnchangedClause(const TCapturedSource& ASource)
{
    const auto current = ChangedText(ASource);
    if (!current)
        return {};
    const bool isDpk = IsPackageSource(*ASource.Editor);
    const auto before = FindClauseSpan(ASource.Before, isDpk);
    const auto now = FindClauseSpan(*current, isDpk);
    // A source that had no clause has nothing to lose in it.
    if (!before)
        return {};
    if (!now)
        return ClauseMissingNow;

    auto result = *current;
    bool restored = false;
    if (before->In(ASource.Before) != now->In(*current)) {
        // The IDE writes a separator between units that the branches of a conditional name, having dropped the
        // directives; the units are what tells whether it changed the entries.
        if (ClauseUnits(ASource.Before, isDpk) != ClauseUnits(*current, isDpk))
            return EntriesChanged;
        // The units agree by name and file, regardless of case, so the old clause can go back
        // whole with its comments, blank lines and directives.
        const auto replaced = ReplaceClause(*current, ASource.Before, isDpk);
        if (!replaced)
            return UnchangedNotRestored;
        result = *replaced;
        restored = result != *current;
    }
    const auto surroundings = RestoreSurroundingsAndWrite(ASource, ASource.Before, *current, result);
    return (restored ? std::string(RestoredUnchanged) : std::string()) + surroundings;
}

// The code tells what became of the clause, the note what became of the text around it;
// rrUnchanged can therefore come with a note and a written buffer.
TRenameRepair RepairAfterRename(const TCapturedSource& ASource, const std::string& AOldFile,
                                const std::string& ANewFile)
{
    const auto current = ChangedText(ASource);
    if (!current)
        return {};
    const bool isDpk = IsPackageSource(*ASource.Editor);
    // Where the IDE wrote no entry of the new name, as in a project that it did not switch, the entries stay as they
    // were, unless it changed them otherwise.
    const bool entryWritten = !FindIdeEntryText(*current, isDpk, ExtractFileStem(ANewFile)).empty();
    // Without an entry of the new name, the clause should hold the same units as before. A
    // difference means some other change by the IDE, which putting the old clause back would undo.
    if (!entryWritten && ClauseUnits(ASource.Before, isDpk) != ClauseUnits(*current, isDpk))
        return {rrNotRestored};
    // Replaces just the entry's own text, so the separator and a remark behind it survive. The old
    // form comment is carried over where the new entry has none. An old entry that is not found
    // gives nothing, which ends in rrNotRestored below.
    const auto merged = entryWritten ? RenameClauseEntry(ASource.Before, isDpk, ExtractFileStem(AOldFile),
                                                         EntryFor(ASource, *current, ANewFile))
                                     : std::optional(ASource.Before);
    auto result = merged ? ReplaceClause(*current, *merged, isDpk) : std::nullopt;
    if (!result)
        return {rrNotRestored};
    // Taken before the surroundings are restored, for they change the result too.
    const auto code = *result != *current ? rrRestored : rrUnchanged;
    const auto notes = RestoreSurroundingsAndWrite(ASource, *merged, *current, *result);
    // Turns " | NOTE: a | NOTE: b" into "NOTE: a NOTE: b", since these notes are plain sentences
    // and not additions to an answer.
    return {code, Trim(ReplaceAll(notes, " | ", " "))};
}

std::vector<TCapturedSource> CaptureSourcesHolding(const std::string& AUnitFile)
{
    std::vector<TCapturedSource> sources;
    // More than one open project can hold the unit, and each has its own source to repair. A
    // project without a source editor gives an empty capture and is left out.
    for (const auto& project : GetOpenProjects())
        if (FindProjectFile(*project, AUnitFile))
            if (auto source = CaptureProjectSource(FindProjectSourceEditor(*project)); source.Editor)
                sources.push_back(std::move(source));
    return sources;
}

std::string RepairAfterEntryChange(const std::vector<TCapturedSource>& ASources, const std::string& AUnitFile)
{
    TStringArray notes;
    // The same file serves as old and new name, so the entry is found in the captured clause and
    // replaced by the IDE's present wording: Main in 'Main.pas' {Form1} becomes Main in 'Main.pas'
    // {MainForm}, with the rest of the clause as it was.
    for (const auto& source : ASources)
        if (auto note = RepairAfterRename(source, AUnitFile, AUnitFile).Note; !note.empty())
            notes.push_back(std::move(note));
    return Join(notes, " ");
}

} // namespace Kelm::Mcp
