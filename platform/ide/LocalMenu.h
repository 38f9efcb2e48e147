// The command behind an entry of the project manager's context menu.
#pragma once

#include "platform/runtime/Interface.h"

#include <string>

namespace Kelm {

struct IOTALocalMenu : virtual IInterface
{
    static constexpr TGuid Iid{"{83ECCBDF-939D-4F8D-B96D-A0C67ACC86EA}"};

    /// The command's name, the same in every language.
    virtual std::string GetVerb() const = 0;
};

} // namespace Kelm
