// JSON for readers that expect pure ASCII. Any thread.
#pragma once

#include <string>

namespace Kelm {

class TJson;

/// The compact form, with every character above 127 written as \uXXXX escapes.
std::string ToAsciiJson(const TJson& AValue);

} // namespace Kelm
