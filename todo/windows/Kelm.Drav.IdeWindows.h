// The windows of the to-do list in the IDE. The list window is registered with the IDE for as long as this object
// lives. Main thread only.
#pragma once

#include "platform/runtime/ScopeGuard.h"
#include "todo/service/Kelm.Drav.Windows.h"

namespace Kelm::Drav {

class TDravIdeWindows : public IDravWindows
{
public:
    TDravIdeWindows();

    TStringArray GetSelectedTodoIds() override;
    void Show() override;
    void ShowAndSelect(const std::string& AId) override;
    void ShowTodoEditDialog(const std::string& ATodoDir, const std::string& AId) override;

private:
    TScopedRegistration FRegistration;
};

} // namespace Kelm::Drav
