// The windows of the to-do list, as the service and the plug-in's menu see them. Main thread only.
#pragma once

#include "platform/runtime/Text.h"

namespace Kelm::Drav {

struct IDravWindows
{
    virtual ~IDravWindows() = default;

    /// Empty while the list window does not exist.
    virtual TStringArray GetSelectedTodoIds() = 0;
    virtual void Show() = 0;
    virtual void ShowAndSelect(const std::string& AId) = 0;
    /// Modal. AId comes from the service's caller, unchecked.
    virtual void ShowTodoEditDialog(const std::string& ATodoDir, const std::string& AId) = 0;
};

} // namespace Kelm::Drav
