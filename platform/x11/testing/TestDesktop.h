// A desktop of a test's own: a virtual X server, a window manager, a private session bus with the accessibility bus
// on it, and accessibility switched on. Each is started here and ended by its process id when the desktop goes.
// The variables point this process at the desktop while it lives; a child takes them from Environment().
#pragma once

#include "platform/runtime/Geometry.h"
#include "tests/support/TestSupport.h"

#include <memory>
#include <optional>

namespace Kelm::Testing {

struct TDesktopOptions
{
    /// Without one, windows get no frames, and stacking and activation are the server's own.
    bool WindowManager = true;
    /// The session bus, the accessibility bus and its registry.
    bool Accessibility = true;
};

class TTestDesktop
{
public:
    /// Throws with what a program printed if it does not come up.
    explicit TTestDesktop(const TDesktopOptions& AOptions = {});
    ~TTestDesktop();
    TTestDesktop(const TTestDesktop&) = delete;
    TTestDesktop& operator=(const TTestDesktop&) = delete;

    /// ":N".
    const std::string& Display() const;
    /// "NAME=value" for DISPLAY, the session bus and the runtime folder; for a child's environment.
    std::vector<std::string> Environment() const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};

/// The place of the program's top-level window of that title as the display server has it, in device pixels, once
/// it is shown there; nothing when it is not shown within a minute.
std::optional<TRect> ShownWindowPlace(int AProcessId, const std::string& ATitle);

} // namespace Kelm::Testing
