// Notices when another program destroys the native window of one of our forms, as a window manager or a tool may do
// without asking the form first. Qt keeps such a form for shown, so it could never be shown again. Main thread only.
#pragma once

#include <memory>

namespace Kelm {

class TLostWindows
{
public:
    /// Watches while it lives; does nothing without an X11 display.
    TLostWindows();
    ~TLostWindows();

private:
    struct TFilter;
    std::unique_ptr<TFilter> FFilter;
};

} // namespace Kelm
