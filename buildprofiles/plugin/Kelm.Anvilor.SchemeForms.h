// The two dialogs that edit parts of a project's or group's version scheme: the texts of the version information and
// the version variables. Each works on a copy and writes it back only when closed with OK and every entry is valid;
// saving is left to the caller. Main thread only; modal.
#pragma once

#include "buildprofiles/model/Kelm.Anvilor.Model.Scheme.h"

namespace Kelm::Anvilor {

/// True when closed with OK; AValues then holds the edited entries.
bool ShowVerInfo(const std::string& ACaption, TVerInfoValues& AValues);
/// True when closed with OK; AVariables then holds the edited variables.
bool ShowVersionVariables(const std::string& ACaption, TVersionVariables& AVariables);

} // namespace Kelm::Anvilor
