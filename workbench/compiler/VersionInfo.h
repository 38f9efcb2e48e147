// A program's version information, and the bytes that carry it. Any thread.
#pragma once

#include "platform/os/VersionResource.h"

namespace Kelm::Workbench {

/// The bits of a version resource's file flags.
enum TVersionFlag : std::uint32_t { vfDebug = 0x01, vfPreRelease = 0x02, vfPrivate = 0x08, vfSpecial = 0x20 };

struct TVersionInfo
{
    TVersionResource::TNumbers FileVersion{};
    TVersionResource::TNumbers ProductVersion{};
    std::uint32_t Flags = 0;
    bool IsLibrary = false;
    std::uint16_t Locale = 0;
    std::vector<std::pair<std::string, std::string>> Strings;
};

/// A Windows resource file with the other resources of AExisting, which may be empty, and this version or none.
/// Throws `EConvertError` when AExisting is damaged or the texts are too long.
std::string ResourceFileWith(std::string_view AExisting, const std::optional<TVersionInfo>& AVersion);
/// The name of the resource that holds a package's description, as the IDE's package list reads it.
inline constexpr char DescriptionResource[] = "DESCRIPTION";
/// Assembler source of the ELF notes in which `ReadVersionResource` finds the version of a Linux file, and
/// `TResources` the description, if the file has either.
std::string ResourceNoteSource(const std::optional<TVersionInfo>& AVersion, std::string_view ADescription);

} // namespace Kelm::Workbench
