// The key lists of project options such as "VerInfo_Keys": items "Name=Value" between ";". Keys are compared trimmed
// and ignoring case; values keep their blanks. Any thread.
#pragma once

#include "platform/runtime/Text.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Kelm::Pascal {

/// The trimmed, non-empty items.
TStringArray KeyListItems(std::string_view AText);
/// The trimmed text before the first "=", or the whole item without one.
std::string KeyListKey(std::string_view AItem);
/// Everything after the first "="; empty without one.
std::string KeyListItemValue(std::string_view AItem);
/// The value of the first item with that key.
std::string KeyListValue(std::string_view AText, std::string_view AKey);

using TKeyListPairs = std::vector<std::pair<std::string, std::string>>;
/// Key and value of every item with a "="; of several items with one key the first holds. A reader of hand-edited
/// files may let line breaks separate items too.
TKeyListPairs KeyListPairs(std::string_view AText, std::string_view ASeparators = ";");

/// Which spelling of a key an item that is set again carries: a person's own "companyname" stays as stored, while
/// an agent that names a key states the spelling it wants written.
enum class TKeySpelling { ksStored, ksGiven };

/// Sets the first item with that key, or appends one; empty items drop out.
std::string SetKeyListValue(std::string_view AText, std::string_view AKey, std::string_view AValue,
                            TKeySpelling ASpelling = TKeySpelling::ksStored);
std::string RemoveKeyListValue(std::string_view AText, std::string_view AKey);

} // namespace Kelm::Pascal
