// The exception classes that every layer shares. Messages and logs print the class of an exception,
// so a class's name is part of what users see.
#pragma once

#include <stdexcept>
#include <string>

namespace Kelm {

/// The name of the exception's class, without namespaces.
std::string ExceptionClassName(const std::exception& AError);

/// "<class>: <message>".
std::string DescribeException(const std::exception& AError);

class Exception : public std::runtime_error
{
public:
    /// what() ends at the first zero byte, so each one in the message, as a path may hold, is written "\0".
    explicit Exception(const std::string& AMessage);
    explicit Exception(const char* AMessage) : std::runtime_error(AMessage) {}
    /// The message stays English, as files, consoles and agents read it; a German window shows AGermanMessage.
    Exception(const std::string& AMessage, std::string AGermanMessage);

    std::string ClassName() const { return ExceptionClassName(*this); }
    std::string Message() const { return what(); }

    /// The message as a German window shows it; empty where the message has no German form of its own.
    std::string GermanMessage;
};

/// Ends an operation silently: handlers that show errors pass over it.
struct EAbort : Exception
{
    using Exception::Exception;
};

struct EArgumentException : Exception
{
    using Exception::Exception;
};

struct EInvalidOpException : Exception
{
    using Exception::Exception;
};

struct EConvertError : Exception
{
    using Exception::Exception;
};

struct EEncodingError : Exception
{
    using Exception::Exception;
};

} // namespace Kelm
