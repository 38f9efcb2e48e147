// The formats of single values in a CycloneDX document. Any thread.
#pragma once

#include <string_view>

namespace Kelm::Sbom {

bool IsRfc3339DateTime(std::string_view AText);
bool IsIdnEmail(std::string_view AText);
bool IsIriReference(std::string_view AText);

// Hexadecimal digits, as many as any of the algorithms gives.
bool IsHashValue(std::string_view AText);
// Only the frame "pkg:<type>/<rest>" is examined.
bool IsPackageUrl(std::string_view AText);
// A CPE 2.3 formatted string or a CPE 2.2 URI.
bool IsCpe(std::string_view AText);

} // namespace Kelm::Sbom
