// The plug-in's one to-do manager, for code inside the plug-in; other modules ask the host. Main thread only.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "todo/service/Kelm.Drav.Manager.h"

namespace Kelm::Drav {

/// Made, and set to watch the active project, on the first call. Empty after ShutdownDravikManager, so that a window
/// which closes late does not start a new one.
TRef<TDravikManager> GetDravikManager();
/// Ends the watching for good. Who still holds the service can go on calling it.
void ShutdownDravikManager();

/// Empty after ShutdownDravikManager.
TRef<IDravService> TryGetDravService();

/// Whether the service works on the project whose to-do folder is ATodoDir. It changes the active project's to-dos,
/// and a window that shows another project's ids would change other to-dos of the same ids there.
bool ServesTodoDir(IDravService& AService, const std::string& ATodoDir);

/// The "error" of a service reply; empty when the operation succeeded.
std::string ServiceErrorText(std::string_view AReply);
/// The same in the windows' language beside the English, for a window that shows it and a log that keeps both.
Loc::TBilingual ServiceError(std::string_view AReply);

} // namespace Kelm::Drav
