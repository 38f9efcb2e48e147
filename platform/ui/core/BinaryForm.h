// The binary form of a stored form, which begins with "TPF0", beside form text. Any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Kelm {

bool IsBinaryForm(std::string_view ABytes);

/// A binary form file as the IDE saves it: the binary form behind the header of a resource that bears the form's
/// class name in capitals, cut to 63 characters.
std::string WithResourceHeader(std::string_view AClassName, std::string_view ABinary);
/// The binary form behind such a header, or nothing where ABytes begins with none.
std::optional<std::string_view> WithoutResourceHeader(std::string_view ABytes);

/// The same form as form text. Throws EConvertError for damaged or cut-off data.
std::string ObjectBinaryToText(std::string_view ABytes);
/// The same form in binary. Throws EConvertError for text that does not read.
std::string ObjectTextToBinary(std::string_view AText);

} // namespace Kelm
