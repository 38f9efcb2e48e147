// The IDE's own to-do list, which it collects from comments in the sources.
#pragma once

#include "platform/runtime/Interface.h"

namespace Kelm {

struct IOTAToDoServices : virtual IInterface
{
    virtual void UpdateList() = 0;
};

} // namespace Kelm
