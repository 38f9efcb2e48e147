/*
 * Builds the messages of the shared exception class with zero bytes made visible in both
 * languages, and names an exception by its dynamic type, so a base reference still yields the
 * class that was thrown.
 */
#include "platform/runtime/Exceptions.h"

#include "platform/runtime/Failure.h"
#include "platform/runtime/Text.h"

namespace Kelm {

Exception::Exception(const std::string& AMessage) : std::runtime_error(WithVisibleZeroBytes(AMessage)) {}

Exception::Exception(const std::string& AMessage, std::string AGermanMessage)
    : std::runtime_error(WithVisibleZeroBytes(AMessage)), GermanMessage(WithVisibleZeroBytes(AGermanMessage))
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
