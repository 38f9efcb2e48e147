// Which folder a package is named after when nothing marks its root. Any thread.
#pragma once

#include "platform/runtime/Text.h"

#include <optional>

namespace Kelm::Sbom {

class TPackageDetectionRules;

struct TFallbackDir
{
    std::string Dir;
    TStringArray Skipped; ///< The names left behind, lowest first.
    std::string Reason;   ///< Why the unit's own folder was kept although its name is skipped.
};

/// The first folder from the unit's upwards whose name is not skipped, unless the way leads onto a ceiling or the root.
TFallbackDir FallbackPackageDir(const std::string& AUnitDir, const TPackageDetectionRules& ARules);

/// What the two fixed rules of earlier releases called that package. Users named their virtual SBOMs accordingly.
TStringArray FormerFallbackNames(const std::string& AUnitDir);

struct TNameAndVersion
{
    std::string Name;
    std::string Version;

    bool operator==(const TNameAndVersion&) const = default;
};

/// "Foo-1.2.3" and "Foo v1.2.3" give "Foo" and "1.2.3". A version needs a point, so "Indy10" gives nothing.
std::optional<TNameAndVersion> SplitNameVersion(std::string_view AFolderName);

} // namespace Kelm::Sbom
