// The content of a settings package in memory, and its two forms on disk.
#pragma once

#include "platform/runtime/Json.h"
#include "sbom/engine/settings/SettingsParts.h"

#include <map>

namespace Kelm::Sbom {

struct TOrdinalLess
{
    bool operator()(const std::string& ALeft, const std::string& ARight) const;
};

struct TSettingsPackage
{
    TSettingsParts Parts;
    /// Bytes by package path, without the manifest.
    std::map<std::string, std::string, TOrdinalLess> Files;

    /// Ignores case; null when the package has no such file.
    const std::string* Find(std::string_view APath) const;
    /// Null JSON when the file is missing.
    TJson JsonOf(std::string_view APath) const;

    /// Checks everything: the manifest, each path, size and checksum. Raises ESettingsBundleInvalid.
    static TSettingsPackage Read(const std::string& ASource);
    /// Raises ESettingsBundleWrite.
    void Write(const std::string& ATarget) const;
};

/// Skips a byte-order mark; null JSON for bytes that are no JSON.
TJson ParseSettingsJson(std::string_view ABytes);

} // namespace Kelm::Sbom
