// The binary form of a stored form, which begins with "TPF0". Any thread.
#pragma once

#include <string>
#include <string_view>

namespace Kelm {

bool IsBinaryForm(std::string_view ABytes);

/// The same form as form text. Throws an exception for damaged or cut-off data.
std::string ObjectBinaryToText(std::string_view ABytes);

} // namespace Kelm
