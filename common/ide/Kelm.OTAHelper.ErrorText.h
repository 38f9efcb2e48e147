// How a window shows the message of an error: in the windows' language, while the log's English and the answer to
// an agent keep the message as it was thrown. Any thread.
#pragma once

#include "common/ide/Kelm.OTAHelper.Loc.h"

#include <exception>
#include <string_view>

namespace Kelm::Loc {

/// The message in the windows' language beside the English: the German form that an error of the platform carries,
/// else the message read as the next overload reads it.
TBilingual ErrorText(const std::exception& AError);

/// "<class>: <message>", as DescribeException writes it, with the message in the windows' language beside the English.
TBilingual DescribeError(const std::exception& AError);

/// An error's message that came as text, such as from another module, with the platform's texts in it read in the
/// windows' language.
TBilingual ErrorText(std::string_view AEnglish);
/// The same for a message that came with its German form, as an exception carries it; AGerman may be empty.
TBilingual ErrorText(std::string_view AEnglish, std::string_view AGerman);

/// The German message of an error that the suite throws with AText's English as its message: the text that a German
/// window shows, and none in an English IDE.
inline std::string GermanOf(const TBilingual& AText)
{
    return IsGerman() ? AText.Shown : std::string();
}

/// What a Windows error number means, in the windows' language beside the English.
TBilingual SysErrorText(int AErrorCode);

} // namespace Kelm::Loc
