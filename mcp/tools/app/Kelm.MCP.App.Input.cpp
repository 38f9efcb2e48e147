/*
 * Turns a request to click, type or press keys into input for one X11 window, and decides which
 * window of the debugged program a request may use. An input operation first describes its target.
 * It then either posts to that window, or brings it forward, checks that the active window belongs
 * to the same process and fakes the input. Key expressions go from text to virtual-key codes and
 * from those to key symbols. Handles below ForeignHandleLimit name X11 windows and the rest
 * windows of the IDE; the input operations accept the former alone.
 */
#include "mcp/tools/app/Kelm.MCP.App.Input.h"

#include "mcp/core/ide/Kelm.MCP.App.Debuggee.h"
#include "mcp/core/ide/Kelm.MCP.Ide.Debugger.h"
#include "mcp/core/windows/Kelm.MCP.App.ProcessWindows.h"
#include "mcp/tools/app/Kelm.MCP.App.Wordings.h"
#include "platform/os/Process.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Input.h"
#include "platform/x11/ForeignWindows.h"
#include "platform/x11/WindowManager.h"

#include <fmt/format.h>

#include <map>

namespace Kelm::Mcp {

namespace {

using namespace std::chrono_literals;

/// As long as a program may take to answer before it counts as hung, and the window manager to bring a window up.
constexpr auto AnswerLimit = 1000ms;

/// Beyond the keys that the toolkit's controls know.
constexpr int vkLWin = 91;
// Follows from the numbering in KeyCode, 111 plus the number of the key: 111 + 24 = 135.
constexpr int vkF24 = 135;

// The names are in upper case and the lookup is exact, so callers pass the part through UpperCase
// first. "WIN", "WINDOWS" and "LWIN" all give the left key.
const std::map<std::string, int, std::less<>>& Modifiers()
{
    static const std::map<std::string, int, std::less<>> modifiers{
        {"CTRL", vkControl}, {"CONTROL", vkControl}, {"ALT", vkMenu},     {"MENU", vkMenu},
        {"SHIFT", vkShift},  {"WIN", vkLWin},        {"WINDOWS", vkLWin}, {"LWIN", vkLWin}};
    return modifiers;
}

// A code added here also needs an entry in KeySymbolOfVirtualKey, whose final lookup throws for a
// code that it does not know.
const std::map<std::string, int, std::less<>>& NamedKeys()
{
    static const std::map<std::string, int, std::less<>> keys{
        {"ENTER", vkReturn},    {"RETURN", vkReturn}, {"TAB", vkTab},        {"ESC", vkEscape},
        {"ESCAPE", vkEscape},   {"SPACE", vkSpace},   {"SPACEBAR", vkSpace}, {"BACKSPACE", vkBack},
        {"BACK", vkBack},       {"DEL", vkDelete},    {"DELETE", vkDelete},  {"INS", vkInsert},
        {"INSERT", vkInsert},   {"HOME", vkHome},     {"END", vkEnd},        {"PAGEUP", vkPrior},
        {"PGUP", vkPrior},      {"PRIOR", vkPrior},   {"PAGEDOWN", vkNext},  {"PGDN", vkNext},
        {"NEXT", vkNext},       {"UP", vkUp},         {"ARROWUP", vkUp},     {"DOWN", vkDown},
        {"ARROWDOWN", vkDown},  {"LEFT", vkLeft},     {"ARROWLEFT", vkLeft}, {"RIGHT", vkRight},
        {"ARROWRIGHT", vkRight}};
    return keys;
}

// Expects the part trimmed and in upper case: a small letter matches no branch. Nothing comes back
// for an unknown or empty part, and ParseKeyExpression turns that into its error.
std::optional<int> KeyCode(const std::string& APart)
{
    if (APart.size() == 1 &&
        (std::isdigit(static_cast<unsigned char>(APart[0])) || (APart[0] >= 'A' && APart[0] <= 'Z')))
        return APart[0];
    // A lone "F" has been taken as the letter above. The length limit and the digit test keep
    // std::stoi from throwing on what follows the F.
    if (APart.size() >= 2 && APart.size() <= 3 && APart[0] == 'F' &&
        std::all_of(APart.begin() + 1, APart.end(),
                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
        const int number = std::stoi(APart.substr(1));
        // "F5" gives 111 + 5 = 116. "F0" and "F25" fail the range, fall through to the name tables
        // and end as unknown keys.
        if (number >= 1 && number <= 24)
            return 111 + number;
    }
    if (const auto key = NamedKeys().find(APart); key != NamedKeys().end())
        return key->second;
    // Lets a modifier stand as the key itself, so "Alt" alone or the "Shift" of "Ctrl+Shift" can
    // be pressed.
    if (const auto modifier = Modifiers().find(APart); modifier != Modifiers().end())
        return modifier->second;
    return std::nullopt;
}

TKeyStroke StrokeOf(const TKeyExpression& AExpression)
{
    TKeyStroke stroke{.Key = KeySymbolOfVirtualKey(AExpression.Key)};
    for (const auto modifier : AExpression.Modifiers)
        stroke.Modifiers.push_back(KeySymbolOfVirtualKey(modifier));
    return stroke;
}

TForeignWindow RequireWindow(TWindowId AHandle)
{
    // The range is tested before the cast to 32 bits, so a handle of an IDE window is refused
    // instead of being cut down to the number of some other window.
    auto window = AHandle != 0 && AHandle < ForeignHandleLimit ? DescribeForeignWindow(static_cast<uint32_t>(AHandle))
                                                               : std::nullopt;
    if (!window)
        throw Exception(std::string(AppErrors::InvalidHandle.English));
    return *window;
}

std::string OwnerText(uint32_t AProcessId)
{
    return AProcessId ? Format(AppErrors::OwnerProcess.English, AProcessId)
                      : std::string(AppErrors::NoKnownProcess.English);
}

/// Faked input reaches the active window, so it must be one of the target's program.
void RequireActiveWindowOf(const TForeignWindow& ATarget)
{
    const auto active = ActiveForeignWindow();
    // Compares processes and not windows, so a dialog of the target's program that holds the focus
    // passes. No active window, or one that can no longer be described, counts as not in front.
    const auto owner = active ? DescribeForeignWindow(*active) : std::nullopt;
    if (!owner || owner->ProcessId != ATarget.ProcessId)
        throw Exception(Format(AppErrors::NotInFront.English,
                               owner ? OwnerText(owner->ProcessId) : std::string(AppErrors::NoProgram.English),
                               ATarget.ProcessId));
}

TPointerButton PointerButton(TAppMouseButton AButton)
{
    switch (AButton) {
    case ambRight:
        return TPointerButton::Right;
    case ambMiddle:
        return TPointerButton::Middle;
    default:
        return TPointerButton::Left;
    }
}

// Answers 0 both for a window that is gone and for one whose process is unknown, which is why
// ResolveDebuggeeWindow asks WindowExists first.
uint32_t OwnerOf(TWindowId AHandle)
{
    if (AHandle >= ForeignHandleLimit)
        return FindIdeWindow(AHandle) ? static_cast<uint32_t>(CurrentProcessId()) : 0;
    const auto window = DescribeForeignWindow(static_cast<uint32_t>(AHandle));
    return window ? window->ProcessId : 0;
}

bool WindowExists(TWindowId AHandle)
{
    return AHandle >= ForeignHandleLimit ? FindIdeWindow(AHandle).has_value()
                                         : DescribeForeignWindow(static_cast<uint32_t>(AHandle)).has_value();
}

} // namespace

uint32_t KeySymbolOfVirtualKey(int AVirtualKey)
{
    // Letters become the symbol of the small letter, 'C' (67) to 'c' (99). Shift is pressed when
    // the expression names it, not because the key was written as a capital.
    if (AVirtualKey >= 'A' && AVirtualKey <= 'Z')
        return static_cast<uint32_t>(AVirtualKey - 'A' + 'a');
    if (AVirtualKey >= '0' && AVirtualKey <= '9')
        return static_cast<uint32_t>(AVirtualKey);
    // Relies on both numberings being consecutive: F5 is 116, four after vkF1, and so becomes
    // KeySymbol::F1 + 4.
    if (AVirtualKey >= vkF1 && AVirtualKey <= vkF24)
        return KeySymbol::F1 + static_cast<uint32_t>(AVirtualKey - vkF1);
    static const std::map<int, uint32_t> symbols{{vkBack, KeySymbol::BackSpace},   {vkTab, KeySymbol::Tab},
                                                 {vkReturn, KeySymbol::Return},    {vkShift, KeySymbol::ShiftL},
                                                 {vkControl, KeySymbol::ControlL}, {vkMenu, KeySymbol::AltL},
                                                 {vkEscape, KeySymbol::Escape},    {vkSpace, KeySymbol::Space},
                                                 {vkPrior, KeySymbol::PageUp},     {vkNext, KeySymbol::PageDown},
                                                 {vkEnd, KeySymbol::End},          {vkHome, KeySymbol::Home},
                                                 {vkLeft, KeySymbol::Left},        {vkUp, KeySymbol::Up},
                                                 {vkRight, KeySymbol::Right},      {vkDown, KeySymbol::Down},
                                                 {vkInsert, KeySymbol::Insert},    {vkDelete, KeySymbol::Delete},
                                                 {vkLWin, KeySymbol::SuperL}};
    // Throws std::out_of_range for a code outside the table. Each code that KeyCode and Modifiers
    // can yield is covered by the ranges above or by this table.
    return symbols.at(AVirtualKey);
}

// "Ctrl+Shift+F5" gives the modifiers vkControl and vkShift and the key 116. The plus sign
// separates the parts, so it cannot be named as a key itself.
TKeyExpression ParseKeyExpression(const std::string& AKeys)
{
    const auto parts = Split(AKeys, '+');
    if (AKeys.empty() || parts.empty())
        throw Exception(std::string(AppErrors::EmptyKeys.English));
    TKeyExpression expression;
    // Each part but the last must be a modifier, so "C+Ctrl" is refused for its "C". A modifier
    // written twice is kept twice.
    for (size_t index = 0; index + 1 < parts.size(); ++index) {
        const auto part = Trim(parts[index]);
        // Only the lookup uses upper case; the error quotes the part as it was written.
        const auto modifier = Modifiers().find(UpperCase(part));
        if (modifier == Modifiers().end())
            throw Exception(Format(AppErrors::UnknownModifier.English, part));
        expression.Modifiers.push_back(modifier->second);
    }
    const auto last = Trim(parts.back());
    const auto key = KeyCode(UpperCase(last));
    if (!key)
        throw Exception(Format(AppErrors::UnknownKey.English, last));
    expression.Key = *key;
    return expression;
}

bool TAppInput::BringToForeground(TWindowId AHandle)
{
    if (AHandle == 0 || AHandle >= ForeignHandleLimit)
        return false;
    const auto window = static_cast<uint32_t>(AHandle);
    // Asks whether the program answers before activating its window, so a hung program is given up
    // here. The question and the activation each get AnswerLimit of their own.
    if (!DescribeForeignWindow(window) || ForeignWindowResponds(window, AnswerLimit) == false)
        return false;
    return ActivateForeignWindow(window, AnswerLimit);
}

void TAppInput::ClickWindow(TWindowId AHandle, int AX, int AY, TAppMouseButton AButton, bool ADouble,
                            TAppInputMethod AMethod)
{
    const auto target = RequireWindow(AHandle);
    // A posted click keeps the window's own coordinates and needs neither the focus nor a free
    // view of the point, so it skips the checks below.
    if (AMethod == imPostMessage)
        return PostClick(target.Handle, AX, AY, PointerButton(AButton), ADouble);
    (void)BringToForeground(AHandle);
    // Decides instead of the result of BringToForeground, which is dropped: activation may fail
    // while another window of the same program is in front, and that is good enough.
    RequireActiveWindowOf(target);
    // Faked clicks take screen coordinates: with the window's left edge at 300, an AX of 20
    // becomes 320.
    const int screenX = target.Rect.Left + AX;
    const int screenY = target.Rect.Top + AY;
    // Having the focus does not mean lying on top at this point. Without this test a window of
    // another program that covers the point would receive the click.
    const auto hit = WindowAt(screenX, screenY);
    if (!hit || hit->ProcessId != target.ProcessId)
        throw Exception(Format(AppErrors::PointCovered.English, screenX, screenY,
                               hit ? OwnerText(hit->ProcessId) : std::string(AppErrors::NoProgram.English),
                               target.ProcessId));
    FakeClick(screenX, screenY, PointerButton(AButton), ADouble);
}

void TAppInput::TypeText(TWindowId AHandle, const std::string& AText, TAppInputMethod AMethod)
{
    const auto target = RequireWindow(AHandle);
    // Comes after RequireWindow, so an invalid handle throws even with empty text, but no window
    // is brought forward for nothing.
    if (AText.empty())
        return;
    if (AMethod == imPostMessage)
        return PostText(target.Handle, AText);
    (void)BringToForeground(AHandle);
    RequireActiveWindowOf(target);
    FakeText(AText);
}

void TAppInput::SendKeys(TWindowId AHandle, const std::string& AKeys, TAppInputMethod AMethod)
{
    const auto target = RequireWindow(AHandle);
    // Parsed before the window is brought forward, so a misspelt key does not move the focus
    // either.
    const auto stroke = StrokeOf(ParseKeyExpression(AKeys));
    if (AMethod == imPostMessage)
        return PostKeys(target.Handle, stroke);
    (void)BringToForeground(AHandle);
    RequireActiveWindowOf(target);
    FakeKeys(stroke);
}

TAppMouseButton TAppInput::ParseMouseButton(const std::string& AText)
{
    // Text that names neither the right nor the middle button, empty text included, means the left
    // one.
    const auto button = LowerCase(Trim(AText));
    return button == "right" ? ambRight : button == "middle" ? ambMiddle : ambLeft;
}

TAppInputMethod TAppInput::ParseInputMethod(const std::string& AText)
{
    // Any other text, empty text included, selects faked input, the way that needs the window in
    // front.
    return LowerCase(Trim(AText)) == "postmessage" ? imPostMessage : imSendInput;
}

std::string RefuseBelowModalWindow(TWindowId AHandle)
{
    // Handles of IDE windows are not looked up and get the empty answer, which means no objection.
    const auto modal = AHandle < ForeignHandleLimit ? ModalWindowOver(static_cast<uint32_t>(AHandle)) : std::nullopt;
    if (!modal)
        return {};
    return Format(AppErrors::BelowModal.English, AHandle, modal->Title, modal->Handle);
}

std::string ResolveDebuggeeWindow(TWindowId ARequested, TWindowId& AHandle)
{
    // Cleared first and set only on success, so after a refusal the caller holds 0 and not a
    // handle of an earlier call. An empty result means that AHandle is valid.
    AHandle = 0;
    const auto pid = GetDebuggeeOSProcessId();
    if (pid == 0)
        return std::string(AppErrors::NothingRunning.English);
    if (ARequested == 0) {
        const auto main = FindMainWindow(pid);
        if (!main)
            return HasDisplay() ? std::string(AppErrors::NoMainWindow.English)
                                : std::string(AppErrors::NoMainWindowNoDisplay.English);
        AHandle = main->Handle;
        return {};
    }
    if (!WindowExists(ARequested))
        return Format(AppErrors::NoSuchWindow.English, ARequested);
    // An owner of 0 is refused here too, since pid is known not to be 0 by now.
    if (const auto owner = OwnerOf(ARequested); owner != pid)
        return Format(AppErrors::ForeignWindow.English, ARequested, owner, pid);
    AHandle = ARequested;
    return {};
}

std::string ResolveAnsweringDebuggeeWindow(TWindowId ARequested, TWindowId& AHandle)
{
    AHandle = 0;
    // Only a halted process is refused here. With no debug session, or with one in another state,
    // ResolveDebuggeeWindow decides and gives its own reason.
    if (const auto lookup = LookupIdeDebugProcess(false); lookup.Process) {
        const auto thread = lookup.Process->GetCurrentThread();
        if (const auto halt = DebugHaltState(*lookup.Process, thread.Get()); halt.State == hsHalted)
            return Format(AppErrors::Paused.English, halt.Description);
    }
    return ResolveDebuggeeWindow(ARequested, AHandle);
}

} // namespace Kelm::Mcp
