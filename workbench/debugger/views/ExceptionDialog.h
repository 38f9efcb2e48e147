// Asks whether to halt at an exception of the debugged program. Add-ons know it by its class and its buttons. Main
// thread only.
#pragma once

#include "platform/ui/Form.h"

namespace Kelm::Workbench {

class TExceptionNotificationDlg : public TForm
{
public:
    /// The modal result for "Continue"; any other means to halt.
    static constexpr TModalResult Continue = mrIgnore;

    TExceptionNotificationDlg(const std::string& AProgram, const std::string& AClass, const std::string& AMessage);
};

} // namespace Kelm::Workbench
