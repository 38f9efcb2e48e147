// The Edit and Search menus. Main thread only.
#pragma once

#include "workbench/app/Feature.h"

#include <string>

namespace Kelm::Workbench {

class TEditTarget;
class TEditView;

class TEditCommands : public TFeature
{
public:
    explicit TEditCommands(TWorkbench& AWorkbench);

private:
    void AddEditMenu();
    void AddSearchMenu();
    TEditTarget* Target() const;
    TEditView* CurrentView() const;
    void Find();
    void FindAgain();
    void GoToLine();

    TWorkbench& FWorkbench;
    std::string FSearchText;
};

} // namespace Kelm::Workbench
