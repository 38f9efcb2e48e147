// The exceptions of the component model.
#pragma once

#include "platform/runtime/Exceptions.h"

namespace Kelm {

struct EComponentError : Exception
{
    using Exception::Exception;
};

struct EPropertyError : Exception
{
    using Exception::Exception;
};

struct EListError : Exception
{
    using Exception::Exception;
};

} // namespace Kelm
