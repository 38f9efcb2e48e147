// Which products have SBOM files, and the log lines that say which files a finished run wrote. Main thread.
#pragma once

#include "platform/runtime/DateTime.h"
#include "smartsetup/engine/Kelm.SmartSetup.Model.h"

namespace Kelm::SmartSetup {

/// The ids of the installed products, in catalog order; none without a catalog.
std::vector<std::string> InstalledProductIds(const ISmartSetupCatalog* ACatalog);
/// The product's folder holds a file "*.cdx.json".
bool HasSbomFiles(std::string_view ATmsFolder, std::string_view AProductId);

/// The moment from which files count as written by a run that starts now. Taken before the run starts, and earlier
/// by the coarsest granularity of file times (two seconds), so that files written at once do not pass for old ones.
TTimePoint SbomRunStart();

/// Logs the SBOM files of the products that were written at or after AStartedAt, those left as they were, and the
/// products without one.
void ReportSboms(std::string_view ATmsFolder, const std::vector<std::string>& AIds, TTimePoint AStartedAt);

} // namespace Kelm::SmartSetup
