// The localised lines for the failure codes and refusals of the products window's path. Any thread.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"
#include "smartsetup/engine/Kelm.SmartSetup.ProductMeta.h"
#include "smartsetup/engine/Kelm.SmartSetup.Snapshot.h"

namespace Kelm::SmartSetup {

/// The text of a "request:" or "parse:" code; any other text as it is, such as what tms printed.
std::string RequestErrorText(std::string_view ACode);
/// Empty for trNone. ATarget is the address or help file as written. Shown by the window, and logged.
Loc::TBilingual MetaRefusalText(TMetaTargetRefusal ARefusal, std::string_view ATarget);
/// Empty for a usable file.
std::string SnapshotFailureText(const TSnapshotInfo& AInfo, std::string_view AFileName);

} // namespace Kelm::SmartSetup
