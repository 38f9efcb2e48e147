// What other modules know of the example plug-in of docs/writing-a-plugin.md. Any thread.
#pragma once

#include "platform/runtime/Interface.h"

namespace Kelm::Example {

struct IExampleService : virtual IInterface
{
    static constexpr TGuid Iid{"{6C2E9A41-0B7D-4F3E-9D51-2A8C4E7F1B36}"};

    /// How often the to-do list has changed since the plug-in started.
    virtual int TodoChanges() const = 0;
};

} // namespace Kelm::Example
