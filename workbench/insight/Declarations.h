// Finding the declaration of a name at a place of a source: among the source's own declarations, then in the units
// that it uses, newest first, down to System. Any thread; the caller hands over a copy of the source.
#pragma once

#include "workbench/compiler/UnitIndex.h"

#include <optional>

namespace Kelm::Workbench {

struct TLookupContext
{
    std::string FileName;
    std::string Bytes;
    /// Where the units' sources are: the build's search path.
    TStringArray SearchFolders;
    /// Where compiled units are, before the compiler's own.
    TStringArray UnitFolders;
};

/// The identifier that covers the place; empty when there is none. ACharIndex counts UTF-16 units from 0.
std::string WordAt(std::string_view ABytes, int ALine, int ACharIndex);

/// Nothing when the place holds no identifier or its declaration cannot be found.
std::optional<TDeclarationPlace> FindDeclaration(const TLookupContext& AContext, int ALine, int ACharIndex);

/// The declaration's line as it stands in its file, and where that is.
std::string HintFor(const TDeclarationPlace& APlace, const TLookupContext& AContext);

} // namespace Kelm::Workbench
