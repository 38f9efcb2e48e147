// The dialog that asks for a saved product state and how to restore it. Main thread only.
#pragma once

#include <string>

namespace Kelm {
class TComponent;
}

namespace Kelm::SmartSetup {

/// The file filter of saved product states, for saving one and for choosing one to restore.
std::string SnapshotFileFilter();

/// True with the trimmed file name when the user confirmed one.
bool ShowRestoreDialog(TComponent* AOwner, std::string& AFileName, bool& ALatest, bool& ARegister);

} // namespace Kelm::SmartSetup
