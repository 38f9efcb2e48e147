// A plain window on the test's display, made as another program would make it, with the process id that it claims.
// It lives on a connection of its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace Kelm::Testing {

/// A key, button or motion event as the window received it.
struct TReceivedInput
{
    uint8_t Type = 0;
    /// The key code or the button.
    uint8_t Detail = 0;
    int X = 0, Y = 0;
    int RootX = 0, RootY = 0;
    uint16_t State = 0;

    bool operator==(const TReceivedInput&) const = default;
};

class TTestWindow
{
public:
    /// Mapped at once; AProcessId 0 gives this process's id.
    TTestWindow(uint32_t AProcessId, const std::string& ATitle, int AX, int AY, bool ATakesPing = false,
                int AWidth = 200, int AHeight = 150);
    ~TTestWindow();
    TTestWindow(const TTestWindow&) = delete;
    TTestWindow& operator=(const TTestWindow&) = delete;

    /// Asks the window manager to put it there, as a program moves its own window.
    void Move(int AX, int AY);
    /// Paints it all in one colour, 0xRRGGBB, now and whenever the server shows it again.
    void Fill(uint32_t AColor);
    /// Asks the window manager to stack it above all others, also above the active window.
    void KeepAbove();
    /// Asks the window manager to minimise it, as a program minimises its own window.
    void Minimize();
    /// Asks the window manager to put it on another of its desktops; the first is 0.
    void MoveToDesktop(uint32_t ADesktop);
    /// Names itself the active window on the root, as the window manager still does for a moment after a window that
    /// had the focus went to another desktop.
    void NameActive();
    /// Answers the pings that have come, as a program's event loop does.
    void AnswerPings();
    /// The key, button and motion events that have come since the last call; other events are dropped.
    std::vector<TReceivedInput> TakeInput();
    /// The window manager has put its frame around it, which it does once it manages the window.
    bool IsFramed() const;

    uint32_t Handle = 0;

private:
    uint32_t Atom(const std::string& AName);
    void AskWindowManager(const std::string& AMessage, std::initializer_list<uint32_t> AData);
    void SetText(const std::string& AName, const std::string& AType, const std::string& AText);
    void SetNumbers(const std::string& AName, uint32_t AType, std::vector<uint32_t> ANumbers);

    xcb_connection_t* FX;
};

} // namespace Kelm::Testing
