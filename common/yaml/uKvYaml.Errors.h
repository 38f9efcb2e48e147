// The errors of the YAML library. Besides these it raises EConvertError for a bad number or an assignment across kinds,
// and EArgumentException for a position outside a collection.
#pragma once

#include "platform/runtime/Exceptions.h"

#include <string_view>

namespace Kelm::Yaml {

struct EkvYamlException : Exception
{
    using Exception::Exception;
};

struct EkvYamlPathException : EkvYamlException
{
    EkvYamlPathException(const std::string& AMsg, std::string_view APath)
        : EkvYamlException("Invalid path (" + AMsg + "): " + std::string(APath))
    {}
};

struct EkvYamlParseException : EkvYamlException
{
    /// AGermanMessage is the message as a German window shows it.
    EkvYamlParseException(const std::string& AMessage, std::string AGermanMessage, int APosition)
        : EkvYamlException(AMessage, std::move(AGermanMessage)), StringPosition(APosition)
    {}

    int StringPosition; // in UTF-16 units, counted from 1
};

// A node was taken for another kind than it has.
struct EInvalidCast : Exception
{
    using Exception::Exception;
};

} // namespace Kelm::Yaml
