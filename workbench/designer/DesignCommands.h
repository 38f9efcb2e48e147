// The form designer in the workbench: units open with their forms, the Design tab, and the command that swaps a
// form between the designer and its text. Main thread only.
#pragma once

#include "platform/runtime/Exceptions.h"
#include "platform/ui/core/Events.h"
#include "workbench/app/Feature.h"

#include <vector>

namespace Kelm::Workbench {

class TFormModule;
class TIdeModule;
class TWorkbench;

class TDesignCommands : public TFeature
{
public:
    explicit TDesignCommands(TWorkbench& AWorkbench);
    ~TDesignCommands() override;

private:
    void SwapSourceForm();
    void ReportUnreadText(const std::string& AFormPath, const EConvertError& AError);
    TFormModule* CurrentFormModule() const;
    void ModuleOpened(TIdeModule& AModule);
    void ShowDesign(TFormModule& AModule);

    TWorkbench& FWorkbench;
    int FViewHandle = 0;
    std::vector<THook> FHooks;
};

} // namespace Kelm::Workbench
