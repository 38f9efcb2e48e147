#include "platform/runtime/Exceptions.h"

#include "platform/runtime/Failure.h"

namespace Kelm {

std::string ExceptionClassName(const std::exception& AError)
{
    return UnqualifiedName(typeid(AError));
}

std::string DescribeException(const std::exception& AError)
{
    return ExceptionClassName(AError) + ": " + AError.what();
}

} // namespace Kelm
