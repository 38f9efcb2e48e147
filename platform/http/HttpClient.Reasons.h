// Why the HTTP client refuses or gives up a request that the server never answered. The client writes them in English,
// as agents and logs read them; a window that shows one reads it back with the same text in its own language. The
// transfer library's own reasons come as it words them. Any thread.
#pragma once

#include <string_view>

namespace Kelm::HttpReasons {

inline constexpr std::string_view HeaderName = "a header name is empty or holds a line break, a blank or a separator";
/// The header's name.
inline constexpr std::string_view HeaderValue = "the value of the header %s holds a line break";
inline constexpr std::string_view GivenUp = "the request was given up before its answer was complete";
inline constexpr std::string_view Scheme = "only http:// and https:// addresses are supported";
inline constexpr std::string_view Method = "the method is no HTTP method";

} // namespace Kelm::HttpReasons
