// Reads which modules a linker's MAP file names. The file is streamed and only the names are kept, since a map can be
// larger than the program it describes. Any thread.
#pragma once

#include "platform/runtime/Text.h"

#include <string>
#include <vector>

namespace Kelm::Sbom {

enum TMapForm {
    mfDelphi, ///< The detailed segment map of the Delphi linker: unit names.
    mfIlink,  ///< The same layout from the C++Builder linker: paths of object files and archives.
    mfLld     ///< The map of ld.lld: base names of object files.
};

struct TMapModule
{
    std::string Name;
    TStringArray Members; ///< Of an ilink archive, once for each segment.
};

struct TMapContent
{
    TMapForm Form = mfDelphi;
    std::vector<TMapModule> Modules; ///< Each once, in the order and letter case of its first line.
    size_t ArchiveSections = 0;      ///< Lines that name a member of an archive.
};

/// An ld.lld map is known by its first line; any other is read in the form ASegmentForm. Throws when the file cannot
/// be read.
TMapContent ReadMapFile(const std::string& AMapFile, TMapForm ASegmentForm);

} // namespace Kelm::Sbom
