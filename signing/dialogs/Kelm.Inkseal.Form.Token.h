// Asks for the sign token of the signing server before the options page stores it. Main thread only.
#pragma once

#include <string>

namespace Kelm::Inkseal {

/// "TokenId.Secret": at least one character before and after the first point.
bool IsWellFormedToken(std::string_view AToken);
/// True with the trimmed token when the user stores a well-formed one. The edit is emptied in every case.
bool AskSignToken(const std::string& AAddress, std::string& AToken);

} // namespace Kelm::Inkseal
