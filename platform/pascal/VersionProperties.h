// The properties in which a project states its version: four numbers, and the texts of its version resource as a key
// list, among them the version twice more. Any thread.
#pragma once

#include <array>

namespace Kelm::Pascal {

inline constexpr std::array<const char*, 4> VersionNumberProperties{"VerInfo_MajorVer", "VerInfo_MinorVer",
                                                                    "VerInfo_Release", "VerInfo_Build"};
inline constexpr char VersionKeysProperty[] = "VerInfo_Keys";
inline constexpr char FileVersionKey[] = "FileVersion";
inline constexpr char ProductVersionKey[] = "ProductVersion";

} // namespace Kelm::Pascal
