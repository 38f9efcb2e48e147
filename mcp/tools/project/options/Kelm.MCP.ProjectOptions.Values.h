// The shapes of option values that are more than text: lists, Name=Value blocks and versions. No IDE; any thread.
#pragma once

#include "platform/pascal/VersionProperties.h"
#include "platform/runtime/Text.h"

#include <array>

namespace Kelm::Mcp {

/// The trimmed, non-empty entries of a list between ";". Name=Value blocks are read with `Pascal::KeyListItems`.
TStringArray SplitListValue(std::string_view AText);

using Pascal::FileVersionKey;
using Pascal::ProductVersionKey;
using Pascal::VersionKeysProperty;
using Pascal::VersionNumberProperties;

using TVersionNumbers = std::array<int, 4>;

/// One to four numbers; those left out are 0.
std::optional<TVersionNumbers> TryParseVersion(std::string_view AText);
/// Throws `EArgumentException` for a text that is no version.
TVersionNumbers ParseVersion(std::string_view AText);
std::string VersionText(const TVersionNumbers& ANumbers);
std::string NormalizeVersionText(std::string_view AText);

/// The block with both version texts set.
std::string WithVersionKeys(std::string_view AKeys, std::string_view AVersion);
/// Empty unless a version text among the keys contradicts the numbers.
std::string VersionKeysMismatchText(std::string_view AVersion, std::string_view AKeys);

} // namespace Kelm::Mcp
