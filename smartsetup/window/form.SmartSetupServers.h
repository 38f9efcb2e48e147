// The dialog that lists the product servers of tms, adds, switches and removes them. Main thread only.
#pragma once

namespace Kelm {
class TForm;
}

namespace Kelm::SmartSetup {

/// Modal, above AOwner.
void ShowServersDialog(TForm* AOwner);

} // namespace Kelm::SmartSetup
