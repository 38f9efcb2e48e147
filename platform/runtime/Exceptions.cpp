#include "platform/runtime/Exceptions.h"

#include "platform/runtime/Failure.h"

namespace Kelm {

namespace {

std::string WithVisibleZeroBytes(const std::string& AMessage)
{
    std::string visible;
    visible.reserve(AMessage.size());
    for (const char c : AMessage)
        visible.append(c == '\0' ? std::string_view("\\0") : std::string_view(&c, 1));
    return visible;
}

} // namespace

Exception::Exception(const std::string& AMessage)
    : std::runtime_error(AMessage.find('\0') == std::string::npos ? AMessage : WithVisibleZeroBytes(AMessage))
{}

std::string ExceptionClassName(const std::exception& AError)
{
    return UnqualifiedName(typeid(AError));
}

std::string DescribeException(const std::exception& AError)
{
    return ExceptionClassName(AError) + ": " + AError.what();
}

} // namespace Kelm
