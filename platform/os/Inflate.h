// Reading zlib streams. Any thread.
#pragma once

#include <string>
#include <string_view>

namespace Kelm {

/// The first AMaxSize bytes of the stream's content, or all of a shorter one. Throws EReadError when the stream is
/// damaged or cut off before that.
std::string InflateStart(std::string_view ACompressed, std::size_t AMaxSize);

} // namespace Kelm
