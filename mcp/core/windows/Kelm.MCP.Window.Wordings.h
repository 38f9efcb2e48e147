// How the server's window helpers word what they refuse: a click on a dialog's button, a capture of a window and its
// file, a read of a tree control, a wait for a dialog that a build raised. Agents read the English; the Kelm tab reads
// it back in its own language through the table of the tool's family, which takes these in. Any thread.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"

namespace Kelm::Mcp::WindowErrors {

/// The caption asked for, the captions there are.
inline constexpr Loc::TWording NoButton{"WindowError.NoButton", "no button \"%s\" - available: %s"};
inline constexpr Loc::TWording NoButtons{"WindowError.NoButtons", "(none)"};
/// The button's caption.
inline constexpr Loc::TWording PersonOnly{"WindowError.PersonOnly",
                                          "button \"%s\" is changed only by a person, not by a tool"};
inline constexpr Loc::TWording ButtonDisabled{"WindowError.ButtonDisabled", "button \"%s\" is disabled"};
/// The handle.
inline constexpr Loc::TWording ForeignHandle{"WindowError.ForeignHandle",
                                             "window handle %s does not belong to the IDE process"};
inline constexpr Loc::TWording NoSuchHandle{"WindowError.NoSuchHandle", "window handle %s does not exist (any more)"};

inline constexpr Loc::TWording WindowGone{"WindowError.WindowGone", "the window is gone"};
/// Milliseconds.
inline constexpr Loc::TWording NotDrawn{"WindowError.NotDrawn", "the window did not draw itself within %s ms"};
inline constexpr Loc::TWording NoScreenFallback{
    "WindowError.NoScreenFallback", "Capture failed (PrintWindow returned false; screen fallback disabled)"};
inline constexpr Loc::TWording CaptureFailed{"WindowError.CaptureFailed",
                                             "Capture failed (PrintWindow and BitBlt both returned false)"};
inline constexpr Loc::TWording InvalidHandle{"WindowError.InvalidHandle", "Invalid window handle"};
inline constexpr Loc::TWording NotResponding{"WindowError.NotResponding", "Target window is not responding"};
inline constexpr Loc::TWording EmptyBounds{"WindowError.EmptyBounds", "Window has empty bounds"};
inline constexpr Loc::TWording NothingShown{
    "WindowError.NothingShown",
    "Capture failed: the window is minimized or on another desktop, so nothing of it is shown - bring it to the front "
    "first"};
/// The path.
inline constexpr Loc::TWording DanglingLink{"WindowError.DanglingLink",
                                            "\"%s\" is a link to nothing; it is left alone - name another path"};
inline constexpr Loc::TWording NotAPng{"WindowError.NotAPng",
                                       "\"%s\" exists and is no PNG image; it is left alone - name another path"};
/// The path given, the temporary folder.
inline constexpr Loc::TWording OutOfTemp{
    "WindowError.OutOfTemp",
    "The relative path \"%s\" leads out of the temporary folder \"%s\" - name a file below it, or give a full path"};

/// The number of nodes.
inline constexpr Loc::TWording TreeEndless{"WindowError.TreeEndless",
                                           "Reading the tree was aborted after %s nodes - it did not end"};
inline constexpr Loc::TWording TreeRepeats{"WindowError.TreeRepeats",
                                           "Reading the tree was aborted: GetNext returned the same node again"};
/// The number of lines, the last failure.
inline constexpr Loc::TWording TreeFailing{"WindowError.TreeFailing",
                                           "Reading the tree was aborted after %s failed lines in a row (last: %s)"};

/// The tool, the dialog.
inline constexpr Loc::TWording BuildWindowWaits{
    "WindowError.BuildWindowWaits",
    "%s is waiting for a window a plugin opened during the build: %s first showed running work and now waits for an "
    "answer - for one, code signing that failed; its texts say why. Nothing was answered; read it with "
    "ide_list_dialogs and decide whether to close it."};
inline constexpr Loc::TWording BuildQuestionWaits{
    "WindowError.BuildQuestionWaits",
    "%s is waiting for an IDE question it raised: %s. Nothing was answered - the question can be a security decision "
    "(whether a project may run its build events), so it is yours or the user's."};
/// What waits, the dialog's handle.
inline constexpr Loc::TWording AnswerToContinue{
    "WindowError.AnswerToContinue",
    "%s Answer it with ide_click_dialog(handle %s, button); the build then continues and keeps the IDE reserved until "
    "it ends, and its outcome is written to the Kelm tab of the IDE message window (debug_run starts the program once "
    "the build succeeds). To get the build outcome as an answer, call project_compile with mode=make once the IDE is "
    "free."};

inline constexpr Loc::TWording All[] = {
    AnswerToContinue, BuildWindowWaits, BuildQuestionWaits, OutOfTemp,     NothingShown, NotAPng,
    DanglingLink,     PersonOnly,       NoButton,           ForeignHandle, NoSuchHandle, ButtonDisabled,
    NoScreenFallback, CaptureFailed,    TreeFailing,        TreeEndless,   TreeRepeats,  NotDrawn,
    NotResponding,    EmptyBounds,      InvalidHandle,      WindowGone,    NoButtons};

} // namespace Kelm::Mcp::WindowErrors
