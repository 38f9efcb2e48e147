// What every CycloneDX document needs: a serial number, time stamps, and the places of its bom-refs. Any thread.
#pragma once

#include "platform/runtime/DateTime.h"
#include "platform/runtime/Json.h"

namespace Kelm::Sbom {

// How deep walks go; the top-level components, and the root value, are level 1.
inline constexpr int MaxComponentDepth = 64;
inline constexpr int MaxBomRefDepth = 256;

// "urn:uuid:" and a UUID in lower case.
std::string NewSerialNumber();
bool IsValidSerialNumber(std::string_view AText);

// Such as 2026-01-31T08:05:09Z.
std::string FormatUtcTimestamp(const TDateTime& AUtc);
std::string UtcTimestamp();
// The stamp of the last modification; empty when there is no such file.
std::string FileTimeUtcText(std::string_view APath);

struct TTextOrFileTime
{
    std::string Text;
    bool UsedFileTime = false;
};

// The file's time stands in for a version that nothing states.
TTextOrFileTime TextOrFileTime(std::string_view AText, std::string_view APath);

inline bool IsBomRefValue(const TJson& AValue)
{
    return AValue.IsString();
}

struct TBomRefSite
{
    std::string Ref;
    std::string Location; // of the object that holds the "bom-ref" member
};

struct TBomRefs
{
    std::vector<TBomRefSite> Sites; // in document order
    std::string CutOffAt;           // the first container below MaxBomRefDepth, if any
};

TBomRefs CollectBomRefs(const TJson& ARoot, std::string_view ARootPath = "$");

} // namespace Kelm::Sbom
