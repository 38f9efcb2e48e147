// The German words of this layer's errors, so that a German window can show an error that the system reported. The
// English message stays what files, consoles and agents read. Any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Kelm {

/// What the system says of an errno value, in German; one that the table lacks keeps the system's English.
std::string GermanReason(int AErrorNumber);

/// The German of a text of SysErrorMessage for a code that no errno value stands for.
std::optional<std::string> GermanCodeText(std::string_view AEnglish);

/// The German of `Cannot <AAction> "<APath>". <reason>`.
std::string GermanFailureText(std::string_view AAction, std::string_view APath, int AErrorNumber);

/// A text that this layer worded, such as an error's message that reached a window as text alone, in German, also
/// behind a caller's "<prefix>: "; any other text as it is.
std::string GermanOsText(std::string_view AEnglish);

} // namespace Kelm
