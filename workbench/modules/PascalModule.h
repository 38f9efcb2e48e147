// An open Pascal source, whose errors the code insight has found. Main thread only.
#pragma once

#include "platform/ide/CodeInsight.h"
#include "workbench/modules/IdeModule.h"

namespace Kelm::Workbench {

class TPascalModule : public TIdeModule, public virtual IOTAModuleErrors
{
public:
    using TIdeModule::TIdeModule;

    bool Implements(const TGuid& AIid) const noexcept override
    {
        return AIid == IOTAModuleErrors::Iid || TIdeModule::Implements(AIid);
    }
    std::vector<TOTAErrorInfo> GetErrors(const std::string& AFileName) override;
};

} // namespace Kelm::Workbench
