// A mirror of every window and control, kept under a lock. Any thread may read it and post commands, also while the
// main thread hangs; only the controls write it (WindowMirror.h).
#pragma once

#include "platform/runtime/Geometry.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Kelm {

/// Never 0 and never given out twice.
using TWindowHandle = std::uint64_t;
/// Our handles lie above this, and the display server's 29-bit ids of other programs' windows below it, so that one
/// number names one window of either kind.
inline constexpr TWindowHandle FirstOwnWindowHandle = TWindowHandle(1) << 29;

enum TWindowRole {
    wrOther,
    wrForm,
    wrPushButton,
    wrCheckBox,
    wrRadioButton,
    wrText, ///< An edit or memo.
    wrLabel ///< Counts as part of its parent and is no window of its own.
};

struct TWindowInfo
{
    TWindowHandle Handle = 0;
    /// The control it lies in; 0 for a top-level window.
    TWindowHandle Parent = 0;
    /// The form that a top-level form stays above.
    TWindowHandle Owner = 0;
    TWindowRole Role = wrOther;
    std::string ClassName;
    std::string Name;
    /// Caption with its "&" marks, or text. Long texts are cut; a password field has none.
    std::string Title;
    /// On the screen, in device pixels as the display server, its images and its input count them: under a display
    /// scale more than the widgets' own logical pixels.
    TRect Rect;
    /// The part inside it that the control fills itself (without menu bar, borders or scroll bars), like Rect.
    TRect ClientRect;
    /// Really shown, which takes its parents too.
    bool Visible = false;
    /// False also below a disabled parent, and in every form that a modal form blocks.
    bool Enabled = true;
    bool Minimized = false;
    bool ToolWindow = false;
    bool Designing = false;
    /// A form that is being shown modally.
    bool Modal = false;
    bool IsDefault = false;
    /// A button whose modal result is mrCancel, or that has none and answers Escape.
    bool IsCancel = false;
    /// 0 clear, 1 checked, 2 grayed.
    int Checked = 0;
    /// The display server's id of a top-level window; 0 without one, as off the screen.
    std::uint32_t NativeWindow = 0;
};

struct TWindowContent
{
    /// What is not blank: edits and memos first, then labels.
    std::vector<std::string> Texts;
    /// Push buttons, check boxes and radio buttons.
    std::vector<TWindowInfo> Buttons;
};

namespace WindowRegistry {

std::optional<TWindowInfo> Find(TWindowHandle AWindow);
bool IsWindow(TWindowHandle AWindow);
/// The top-level window that holds it; 0 when it is gone.
TWindowHandle RootOf(TWindowHandle AWindow);
/// The same window's record, read under the same lock; nothing when it is gone.
std::optional<TWindowInfo> FindRoot(TWindowHandle AWindow);
/// The application's main form; 0 without one.
TWindowHandle MainWindow();
/// The visible forms without a parent, topmost first.
std::vector<TWindowInfo> TopLevelWindows();
/// Everything inside the window, visible or not, depth first.
std::vector<TWindowInfo> Descendants(TWindowHandle AWindow);
/// The visible texts and buttons.
TWindowContent ReadContent(TWindowHandle AWindow);

/// How many modal forms are open.
int ModalLevel();
/// The modal form that takes input now; 0 without one.
TWindowHandle ActiveModalWindow();

/// Named marks on a window. They go with it.
void SetProp(TWindowHandle AWindow, const std::string& AName, std::int64_t AValue = 1);
void RemoveProp(TWindowHandle AWindow, const std::string& AName);
std::optional<std::int64_t> GetProp(TWindowHandle AWindow, const std::string& AName);

/// Marks a control that no tool may operate: a switch that decides what tools may do, or the answer to a question
/// that only the person may give. A marked container, such as the page of settings that only a person changes, marks
/// everything inside it. The tools that press, set or type check it; the person's own input ignores it.
void ReserveForPerson(TWindowHandle AControl);
bool IsReservedForPerson(TWindowHandle AControl);

/// Has the main thread press the button, or close the form, as a person would. False when there is no such window,
/// and for a button reserved for the person.
bool PostClick(TWindowHandle AButton);
bool PostClose(TWindowHandle AForm);
/// Whether the window exists and the main thread takes up work within the time.
bool Responds(TWindowHandle AWindow, std::chrono::milliseconds ATimeout);

} // namespace WindowRegistry
} // namespace Kelm
