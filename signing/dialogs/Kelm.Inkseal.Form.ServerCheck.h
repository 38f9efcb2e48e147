// The signing server seen through its client's configuration tool: the check of the way there, step by step, and the
// choice of a certificate alias from what the login sees. The settings are those on the options page, saved or not.
// Main thread only.
#pragma once

#include "signing/core/Kelm.Inkseal.Settings.h"

namespace Kelm::Inkseal {

void CheckServerConnection(const TInksealSettings& ASettings);
/// True with the alias of the certificate the user applied.
bool SelectServerCertificate(const TInksealSettings& ASettings, std::string& AAlias);

} // namespace Kelm::Inkseal
