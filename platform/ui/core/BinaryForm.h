// The binary form of a stored form, which begins with "TPF0", beside form text. Any thread.
#pragma once

#include <string>
#include <string_view>

namespace Kelm {

bool IsBinaryForm(std::string_view ABytes);

/// The same form as form text. Throws EConvertError for damaged or cut-off data.
std::string ObjectBinaryToText(std::string_view ABytes);
/// The same form in binary. Throws EConvertError for text that does not read.
std::string ObjectTextToBinary(std::string_view AText);

} // namespace Kelm
