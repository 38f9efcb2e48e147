/*
 * Answers error queries from the diagnostics that the module list shares among its modules.
 */
#include "workbench/modules/PascalModule.h"

#include "workbench/modules/ModuleList.h"

namespace Kelm::Workbench {

std::vector<TOTAErrorInfo> TPascalModule::GetErrors(const std::string& AFileName)
{
    return List().Diagnostics().Get(AFileName);
}

} // namespace Kelm::Workbench
