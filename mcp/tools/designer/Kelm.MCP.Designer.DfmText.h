// Checking a form text that an agent writes, and comparing its components with the form's. Any thread.
#pragma once

#include "platform/runtime/Json.h"
#include "platform/runtime/Text.h"

#include <string>
#include <string_view>

namespace Kelm::Mcp {

/// Writes characters beyond ASCII inside string values as #-escapes, one per UTF-16 unit ('Grüße' becomes
/// 'Gr'#252#223'e'); throws EToolRefusal with the line for one outside a string value or a string left open.
std::string EscapeDfmText(std::string_view AText);

/// The names of the components that the text declares with `object`, `inherited` or `inline`, each once, in order.
TStringArray DfmComponentNames(std::string_view AText);
/// The names of A that B lacks, ignoring case.
TStringArray NamesMissingFrom(const TStringArray& A, const TStringArray& B);
/// Adds "addedComponents" and "removedComponents" to the answer when the new text differs from the old in its
/// components, and says why that matters; empty when they are the same.
std::string ComponentChangeWarning(TJson& AAnswer, std::string_view AOldText, std::string_view ANewText);

} // namespace Kelm::Mcp
