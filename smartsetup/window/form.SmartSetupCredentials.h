// The dialog that shows and changes the TMS account login that tms keeps per server. The code is never read back:
// the dialog learns only whether one is stored. Main thread only.
#pragma once

#include <string>

namespace Kelm {
class TComponent;
}

namespace Kelm::SmartSetup {

/// Modal; AServer empty selects "tms".
void ShowCredentialsDialog(TComponent* AOwner, const std::string& AServer);

} // namespace Kelm::SmartSetup
