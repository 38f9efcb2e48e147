// What the text of a plain YAML scalar means. Private to the library; any thread.
#pragma once

#include "common/yaml/uKvYaml.Nodes.h"
#include "platform/runtime/DateTime.h"

#include <optional>

namespace Kelm::Yaml {

// Null, Boolean, integer or float when the text spells one, else the text itself.
TkvYamlVariant DetectScalarType(std::string_view AValue);

// An optional sign, then decimal digits, or up to 16 hexadecimal digits after "$", "x" or "0x".
std::optional<std::int64_t> TryParseInteger(std::string_view AText);
[[noreturn]] void RaiseNotAnInteger(std::string_view AText);

// With milliseconds, and "Z" or the local offset.
std::string DateToISO8601(TTimePoint ATime, bool AUTC);
// A text without a zone is taken as UTC.
std::optional<TTimePoint> TryISO8601ToDate(std::string_view AText);

} // namespace Kelm::Yaml
