/*
 * Fills gaps in a configuration tree with built-in lists, in memory only; the TConfig constructor
 * compares the tree before and after to decide about saving. A list that is already an array is
 * kept, even when empty, so entries that a user removed stay removed. Two corrections apply to
 * existing lists as well: "radstudio" is added to the ecosystems and "sbom" is taken out of the
 * reference types.
 */
#include "sbom/engine/environment/SbomConfig.Defaults.h"

#include "sbom/engine/document/ExternalReferenceTypes.h"
#include "sbom/engine/environment/SbomConfig.h"

#include <algorithm>
#include <span>

namespace Kelm::Sbom {

namespace {

// clang-format off
constexpr std::string_view Licenses[] = {
    "MIT", "Apache-2.0", "GPL-2.0-only", "GPL-2.0-or-later", "GPL-3.0-only", "GPL-3.0-or-later", "LGPL-2.0-only",
    "LGPL-2.0-or-later", "LGPL-2.1-only", "LGPL-2.1-or-later", "LGPL-3.0-only", "LGPL-3.0-or-later", "BSD-2-Clause",
    "BSD-3-Clause", "ISC", "MPL-2.0", "CDDL-1.0", "EPL-1.0", "EPL-2.0", "AGPL-3.0-only", "AGPL-3.0-or-later", "CC0-1.0",
    "Unlicense", "LicenseRef-Proprietary", "LicenseRef-Commercial",
};

constexpr std::string_view Ecosystems[] = {
    "generic", "delphi", "radstudio", "nuget", "npm", "pypi", "maven", "golang", "cargo", "gem", "composer",
    "cocoapods", "swift", "pub", "hex", "cran", "conan", "github", "bitbucket",
};

constexpr std::string_view LinuxSystemLibraries[] = {
    "libc", "libm", "libpthread", "libdl", "librt", "libutil", "libresolv", "libanl", "libgcc_s", "libstdc++",
    "ld-linux-x86-64", "ld-linux-aarch64",
};

// Plain names, then two patterns. In the second, (?&p) applies the alternatives of group p again
// instead of repeating the matched text, so "win32_release" fits: "win32", the separator "_", then
// "release". Its two literals join into one string, so the "|" at the end of the first must stay.
constexpr std::string_view SkipDirs[] = {
    "source", "sources", "src", "lib", "libs", "library", "common", "core", "extra", "packages", "package", "bin",
    "obj", "output", "out", "win32", "win64", "win32c", "win64x", "debug", "release", "include", "inc", "trial", "vcl",
    "fmx", "compiled",
    R"(re:\d+(\.\d+)*)",
    R"(re:(?<p>win64x|win64|win32c|win32|linux64|osxarm64|osx64|android64|android|iosdevice64|iossimarm64|debug|)"
    R"(release|delphixe\d*|(?:d|delphi|rs|rad|bds|xe)\d{1,2}|\d+)(?:[._ +-]+(?&p))*[._ +-]*)",
};
// clang-format on

std::vector<TJson>& EnsureList(TJson& AObject, std::string_view AName, std::span<const std::string_view> ADefault)
{
    // The result points into AObject, so use it before changing that object's members again.
    if (!AObject[AName].IsArray())
        AObject.Replace(AName, TJson::ArrayOf(ADefault));
    return AObject.Find(AName)->EditItems();
}

void CompletePackageDetection(TJson& AConfig)
{
    if (!AConfig["packageDetection"].IsObject())
        AConfig.Replace("packageDetection", TJson::Object());
    auto& detection = *AConfig.Find("packageDetection");
    // Both lists start out equal, which records that all these defaults have been offered. If
    // skipDirs already exists, knownDefaults is left as it is, even when missing.
    if (!detection["skipDirs"].IsArray())
        detection.Replace("skipDirs", TJson::ArrayOf(SkipDirs)).Replace("knownDefaults", TJson::ArrayOf(SkipDirs));
    EnsureList(detection, "ceilings", {});
}

} // namespace

TStringArray DefaultSkipDirs()
{
    return {std::begin(SkipDirs), std::end(SkipDirs)};
}

void CompleteConfigDefaults(TJson& AConfig)
{
    EnsureList(AConfig, "licenses", Licenses);
    if (auto& list = EnsureList(AConfig, "ecosystems", Ecosystems); std::ranges::count(list, TJson("radstudio")) == 0)
        list.emplace_back("radstudio");
    // Only absence matters here; a present but unknown value stays in the file and reads as
    // passive.
    if (!AConfig.Has("gitScanMode"))
        AConfig.Add("gitScanMode", "passive");
    // CycloneDX has no type "sbom"; it is called "bom".
    std::erase(EnsureList(AConfig, "extRefTypes", ExternalReferenceTypes), TJson("sbom"));
    EnsureList(AConfig, "linuxSystemLibraries", LinuxSystemLibraries);
    CompletePackageDetection(AConfig);
}

} // namespace Kelm::Sbom
