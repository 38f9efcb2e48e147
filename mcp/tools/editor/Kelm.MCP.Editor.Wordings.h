// The wordings of what the editor tools refuse and report as failed: answers carry the English that `Format` makes of
// a wording, and the Kelm tab reads it back in its language through `EditorErrorText`. Any thread.
#pragma once

#include "mcp/core/ide/Kelm.MCP.Ide.Wordings.h"
#include "mcp/core/text/Kelm.MCP.TextFiles.Wordings.h"

namespace Kelm::Mcp {

namespace EditorErrors {

// Anchors: the argument that names the text, such as "oldText", comes first where it is named.
inline constexpr Loc::TWording MatchMode{"EditorError.MatchMode",
                                         "Error: matchMode must be \"exact\" or \"ignore-indent\", got \"%s\""};
inline constexpr Loc::TWording Occurrence{"EditorError.Occurrence",
                                          "Error: occurrence must be \"all\" or a positive number, got \"%s\""};
/// The argument, and why it did not match (one of the diagnoses below, or none).
inline constexpr Loc::TWording AnchorNotFound{"EditorError.AnchorNotFound", "Error: %s not found in the file. %s"};
/// The number asked for, the argument, the count, and the list of the occurrences.
inline constexpr Loc::TWording OccurrenceMissing{"EditorError.OccurrenceMissing",
                                                 "Error: occurrence %d requested, but %s occurs only %d time(s): %s"};
/// The argument, the count, and the list of the occurrences.
inline constexpr Loc::TWording Ambiguous{
    "EditorError.Ambiguous",
    "Error: %0:s is ambiguous - it occurs %1:d times: %2:s. Nothing was changed. Extend %0:s with surrounding "
    "context, or pass occurrence / nearLine to pick one."};
/// The argument, the count, the line asked for, and the list of the occurrences.
inline constexpr Loc::TWording EquallyClose{
    "EditorError.EquallyClose",
    "Error: %0:s occurs %1:d times and two of them are equally close to nearLine %2:d: %3:s. Pass occurrence to pick "
    "one, or extend %0:s with context."};
/// The line, the byte in hexadecimal, its column, and MoreInvalidLines or nothing.
inline constexpr Loc::TWording InvalidUtf8{
    "EditorError.InvalidUtf8",
    "Line %d contains bytes that are not valid UTF-8 (0x%s at byte column %d)%s. The tools show such bytes as "
    "U+FFFD, which never matches the byte in the file - anchor on lines without them, or replace the whole file "
    "(wholeFile=true)."};
inline constexpr Loc::TWording MoreInvalidLines{"EditorError.MoreInvalidLines", ", and %d more line(s) do"};
/// The anchor's first line, and where it occurs: one of the three below.
inline constexpr Loc::TWording FirstLine{"EditorError.FirstLine", "Its first line (\"%s\") %s"};
inline constexpr Loc::TWording CompleteLine{
    "EditorError.CompleteLine",
    "occurs as a complete line at line(s) %s - so the mismatch is further down in the block (indentation, trailing "
    "whitespace or a changed line). Re-read that region."};
inline constexpr Loc::TWording Nowhere{
    "EditorError.Nowhere",
    "occurs nowhere in the file, not even inside a line - check the file, or re-read the current content."};
/// The lines, and the argument.
inline constexpr Loc::TWording InsideLine{
    "EditorError.InsideLine",
    "is not a complete line of the file, but it does occur INSIDE line(s) %s. %s is matched line by line and must "
    "consist of complete lines - pass the whole line."};
inline constexpr Loc::TWording NothingChanged{"EditorError.NothingChanged",
                                              "Error: oldText not found in the file. Nothing was changed."};
inline constexpr Loc::TWording NothingDeleted{"EditorError.NothingDeleted",
                                              "Error: oldText not found in the file. Nothing was deleted."};

// The read guard: the file's name.
inline constexpr Loc::TWording ChangedSinceRead{
    "EditorError.ChangedSinceRead",
    "%s changed since this session last read it (edited elsewhere, reloaded from disk, or changed by another tool). "
    "Nothing was changed. Re-read it with editor_get_lines_range and build oldText from the current content - what "
    "you have may no longer exist."};
inline constexpr Loc::TWording NeverRead{
    "EditorError.NeverRead",
    "%s has not been read from the IDE buffer in this session. Nothing was changed. Read it with "
    "editor_get_lines_range, then retry - an edit must be based on content you have actually seen. A DISK read does "
    "not count: file_read, text_search, or editor_get_unit_source on a file that was not open all return the saved "
    "copy, which is not what the edit would be applied to. Opening a file (editor_open_file) does not count either - "
    "it returns no content."};

// The buffer's line endings.
inline constexpr Loc::TWording NoEditorContent{
    "EditorError.NoEditorContent",
    "The file has LF or CR line endings, and this editor does not offer IOTAEditorContent to convert them to CRLF."};
/// The lines before and after, and the line endings left.
inline constexpr Loc::TWording CrlfFailed{
    "EditorError.CrlfFailed",
    "Converting the line endings to CRLF failed (lines %d -> %d, %d LF/CR left). The buffer was restored to its state "
    "after the edit, which still has LF line endings."};

// Arguments and services.
inline constexpr Loc::TWording FileRequired{"EditorError.FileRequired", "Error: file is required"};
inline constexpr Loc::TWording FileNameRequired{"EditorError.FileNameRequired",
                                                "Error: fileName parameter is required"};
inline constexpr Loc::TWording BareFileNameRequired{"EditorError.BareFileNameRequired",
                                                    "fileName parameter is required"};
inline constexpr Loc::TWording NoEditView{"EditorError.NoEditView", "Error: No edit view available"};
inline constexpr Loc::TWording NoActiveView{"EditorError.NoActiveView", "Error: No active editor view"};
inline constexpr Loc::TWording NoViewForFile{"EditorError.NoViewForFile", "Error: no editor view for file: %s"};
inline constexpr Loc::TWording CodeEditorServices{"EditorError.CodeEditorServices",
                                                  "Error: INTACodeEditorServices not available"};
inline constexpr Loc::TWording ActionServices{"EditorError.ActionServices", "Error: IOTAActionServices not available"};
inline constexpr Loc::TWording BareModuleServices{"EditorError.BareModuleServices", "IOTAModuleServices not available"};
inline constexpr Loc::TWording BareActionServices{"EditorError.BareActionServices", "IOTAActionServices not available"};
inline constexpr Loc::TWording NoEditorState{"EditorError.NoEditorState", "Error: Cannot get editor state"};
inline constexpr Loc::TWording LineNotAccessible{"EditorError.LineNotAccessible", "Error: Line %d not accessible"};

// Inserting, replacing and the selection.
inline constexpr Loc::TWording NoInsertPosition{
    "EditorError.NoInsertPosition",
    "Error: give exactly one of afterText, beforeText, atEnd=true or atStart=true - the insert position must be "
    "explicit"};
inline constexpr Loc::TWording InsertPositions{
    "EditorError.InsertPositions",
    "Error: afterText, beforeText, atEnd and atStart are mutually exclusive - give exactly one"};
inline constexpr Loc::TWording InsertAll{
    "EditorError.InsertAll",
    "Error: occurrence=\"all\" is not supported for insert - name the anchor occurrence explicitly"};
inline constexpr Loc::TWording OldTextRequired{
    "EditorError.OldTextRequired", "Error: oldText is required (or pass wholeFile=true to replace the entire file)"};
inline constexpr Loc::TWording NoSelection{"EditorError.NoSelection", "Error: No text selected"};
inline constexpr Loc::TWording SplitSelection{
    "EditorError.SplitSelection",
    "Error: the selection is not one continuous run of text. Nothing was changed - use editor_replace_block."};

// Reading, opening and reloading.
inline constexpr Loc::TWording CannotRead{"EditorError.CannotRead", "Error: Cannot read file: %s"};
/// FormFile of IdeErrors.
inline constexpr Loc::TWording ReadFormFromDisk{"EditorError.ReadFormFromDisk",
                                                "%s To read the form file from disk, use file_read."};
/// TextFileErrors::Failed, and the name as given.
inline constexpr Loc::TWording ResolvedFrom{"EditorError.ResolvedFrom", "%s (resolved from \"%s\")"};
inline constexpr Loc::TWording CouldNotOpen{"EditorError.CouldNotOpen", "Error: Could not open file: %s"};
/// The IDE's message, where it could be read whether the file is open afterwards.
inline constexpr Loc::TWording RaisedOpen{"EditorError.RaisedOpen", "Error: %s - the file IS open in the IDE now"};
inline constexpr Loc::TWording RaisedNotOpen{"EditorError.RaisedNotOpen",
                                             "Error: %s - the file is NOT open in the IDE"};
/// The file, and the seconds waited.
inline constexpr Loc::TWording OpenStillRunning{
    "EditorError.OpenStillRunning",
    "Error: editor_open_file (%s) is still running in the IDE main thread after %s s - nothing was cancelled. The "
    "main thread is busy (a long operation or a modal loop of the IDE); the open continues there and keeps the IDE "
    "reserved until it ends, so calls that need the IDE answer busy meanwhile. Its outcome is written to the Kelm tab "
    "of the IDE message window. Check with ide_list_open_modules whether the file is open before opening it again."};
/// The file, the dialog's class and title, its text or nothing, its buttons and its handle.
inline constexpr Loc::TWording OpenDialog{
    "EditorError.OpenDialog",
    "Error: editor_open_file (%s) is waiting for an IDE dialog that came up while opening: %s (\"%s\").%s Buttons: "
    "%s. Nothing was answered. If it is a question the open raised, answer it with ide_click_dialog(handle %s, "
    "button) - the open then continues and keeps the IDE reserved until it ends; its outcome is written to the Kelm "
    "tab of the IDE message window. An IDE error message is the user's to acknowledge. Afterwards check with "
    "ide_list_open_modules whether the file is open."};
inline constexpr Loc::TWording NotOpenForReload{"EditorError.NotOpenForReload",
                                                "File is not open in the IDE: %s. Use editor_open_file first."};
inline constexpr Loc::TWording NotReloaded{"EditorError.NotReloaded", "File could not be reloaded: %s"};
inline constexpr Loc::TWording BareNotFound{"EditorError.BareNotFound", "File not found: %s"};

// Saving and closing: the IDE's message comes first where it is named.
inline constexpr Loc::TWording SaveCalledOff{"EditorError.SaveCalledOff", "The save was called off"};
inline constexpr Loc::TWording NotAllSaved{"EditorError.NotAllSaved", "The IDE did not save all changes"};
inline constexpr Loc::TWording CloseCalledOff{"EditorError.CloseCalledOff", "The close was called off"};
/// The message, the file, and why its state could not be read.
inline constexpr Loc::TWording SaveStateUnknown{
    "EditorError.SaveStateUnknown",
    "Error: %s - whether %s still has unsaved changes could not be read (%s); check ide_list_open_modules "
    "(\"modified\") before saving again."};
inline constexpr Loc::TWording StillModified{
    "EditorError.StillModified",
    "Error: %s - %s still has unsaved changes. Check ide_list_open_modules (\"modified\") before saving again."};
inline constexpr Loc::TWording NothingSaved{"EditorError.NothingSaved",
                                            "Error: %s - nothing was saved; %s has no unsaved changes."};
/// The name given, and the file it resolved to.
inline constexpr Loc::TWording NoProjectModule{
    "EditorError.NoProjectModule",
    "Error: %s does not name an open project or project group (it resolved to %s) - nothing was saved."};
/// The file, and the IDE's message with its hint, or nothing.
inline constexpr Loc::TWording NotWritten{
    "EditorError.NotWritten",
    "Error: the IDE did not write %s.%s Check ide_list_open_modules (\"unsavedChanges\") and save with editor_save_all."};
inline constexpr Loc::TWording RaisedDuringSave{"EditorError.RaisedDuringSave",
                                                " The IDE reported \"%s\" during the save.%s"};
/// The message, the file, and why its state could not be read.
inline constexpr Loc::TWording CloseStateUnknown{
    "EditorError.CloseStateUnknown",
    "Error: %s - whether %s is still open could not be read (%s); check ide_list_open_modules before acting on it."};
/// The message, and StillOpen.
inline constexpr Loc::TWording SaveBeforeCloseFailed{"EditorError.SaveBeforeCloseFailed",
                                                     "Error: saving before the close failed: %s - nothing was closed, "
                                                     "%s"};
inline constexpr Loc::TWording CloseFailed{"EditorError.CloseFailed", "Error: %s - %s"};
inline constexpr Loc::TWording StillOpenModified{"EditorError.StillOpenModified",
                                                 "%s is still open and still has unsaved changes."};
inline constexpr Loc::TWording StillOpenUnmodified{"EditorError.StillOpenUnmodified",
                                                   "%s is still open and has no unsaved changes."};
/// What editor_open_file answers, which the Kelm tab shows when the file opened after the call had returned.
inline constexpr Loc::TWording Opened{"EditorNote.Opened", "Opened: %s"};
/// Why editor_save_all did not run the IDE's "Save All": the files.
inline constexpr Loc::TWording SaveAllAfterFailures{
    "EditorError.SaveAllAfterFailures",
    "the IDE would ask about or fail on what could not be saved above: %s - see \"files\" and mend that first"};
inline constexpr Loc::TWording SaveAllUnnamed{
    "EditorError.SaveAllUnnamed",
    "never saved, the IDE would ask for a file name: %s - save it once in the IDE (File > Save As)"};
/// The name given, and the project or group that it belongs to.
inline constexpr Loc::TWording InProject{
    "EditorError.InProject",
    "Error: %s belongs to the project %s - closing it would close the whole project with all its files, not just this "
    "editor tab. Nothing was closed. Pass closeProject=true if that is intended."};
inline constexpr Loc::TWording InGroup{
    "EditorError.InGroup",
    "Error: %s belongs to the project group %s - closing it would close the whole project group with all its files, "
    "not just this editor tab. Nothing was closed. Pass closeProject=true if that is intended."};

/// The more particular wording of two that a text could follow comes first, the frames "Error: %s - %s" and the
/// shared tables last.
inline constexpr auto All = Loc::Joined(std::array{MatchMode,
                                                   Occurrence,
                                                   OccurrenceMissing,
                                                   Ambiguous,
                                                   EquallyClose,
                                                   InvalidUtf8,
                                                   MoreInvalidLines,
                                                   FirstLine,
                                                   CompleteLine,
                                                   Nowhere,
                                                   InsideLine,
                                                   NothingChanged,
                                                   NothingDeleted,
                                                   AnchorNotFound,
                                                   ChangedSinceRead,
                                                   NeverRead,
                                                   NoEditorContent,
                                                   CrlfFailed,
                                                   FileRequired,
                                                   FileNameRequired,
                                                   BareFileNameRequired,
                                                   NoEditView,
                                                   NoActiveView,
                                                   NoViewForFile,
                                                   CodeEditorServices,
                                                   ActionServices,
                                                   BareModuleServices,
                                                   BareActionServices,
                                                   NoEditorState,
                                                   LineNotAccessible,
                                                   NoInsertPosition,
                                                   InsertPositions,
                                                   InsertAll,
                                                   OldTextRequired,
                                                   NoSelection,
                                                   SplitSelection,
                                                   CannotRead,
                                                   ReadFormFromDisk,
                                                   ResolvedFrom,
                                                   CouldNotOpen,
                                                   OpenStillRunning,
                                                   OpenDialog,
                                                   NotOpenForReload,
                                                   NotReloaded,
                                                   BareNotFound,
                                                   SaveCalledOff,
                                                   NotAllSaved,
                                                   CloseCalledOff,
                                                   SaveStateUnknown,
                                                   StillModified,
                                                   NothingSaved,
                                                   NoProjectModule,
                                                   NotWritten,
                                                   RaisedDuringSave,
                                                   CloseStateUnknown,
                                                   SaveBeforeCloseFailed,
                                                   StillOpenModified,
                                                   StillOpenUnmodified,
                                                   InProject,
                                                   InGroup,
                                                   Opened,
                                                   SaveAllAfterFailures,
                                                   SaveAllUnnamed,
                                                   RaisedOpen,
                                                   RaisedNotOpen},
                                        IdeErrors::All, TextFileErrors::All, std::array{CloseFailed});

} // namespace EditorErrors

/// An error of an editor tool, as agents read it, in the Kelm tab's language beside the English.
Loc::TBilingual EditorErrorText(std::string_view AEnglish);

} // namespace Kelm::Mcp
