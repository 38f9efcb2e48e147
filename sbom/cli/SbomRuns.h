// The four things that kelmsbom does. Each returns the exit code or throws EUsageError.
#pragma once

#include "sbom/cli/SBOM.CLIUtils.h"

namespace Kelm::Sbom::Cli {

int RunGeneration(const TArguments& AArguments);
int RunValidate(const TArguments& AArguments);
int RunExportSettings(const TArguments& AArguments);
int RunImportSettings(const TArguments& AArguments);

} // namespace Kelm::Sbom::Cli
