// A form that a person can still reach while another form is modal. Some work runs inside a modal loop that is not
// its own, as a run of builds does inside the modal progress window of each build, and the window that shows that
// work must still take its Cancel and its close: from its buttons, its close box and the window manager. Everything
// else stays out of reach as the modal form keeps it, the rest of the window that holds a docked form included. A form
// that floats is reachable as well, and the modal form stays above it.
//
// It counts for the modal forms that are shown while it lives. Main thread only.
#pragma once

#include "platform/ui/core/Component.h"

namespace Kelm {

class TForm;

class TModalExemption
{
public:
    explicit TModalExemption(TForm& AForm);
    ~TModalExemption();
    TModalExemption(const TModalExemption&) = delete;
    TModalExemption& operator=(const TModalExemption&) = delete;

    /// Null once the form has gone.
    TForm* Form() const;

private:
    TComponentRef<TForm> FForm;
};

} // namespace Kelm
