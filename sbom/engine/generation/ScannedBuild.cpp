/*
 * Selects the imported libraries that count as components, judging by category and, for Delphi
 * libraries, by extension.
 */
#include "sbom/engine/generation/ScannedBuild.h"

#include "platform/os/Path.h"

namespace Kelm::Sbom {
namespace {

bool IsExcludedLibrary(const TDLLInfo& ALibrary)
{
    // Only the .bpl files of this category are left out; a DLL of the same category stays a
    // component.
    if (ALibrary.Category == dcDelphi)
        return HasExtension(ALibrary.DLLName, ".bpl");
    return ALibrary.Category != dcUnknown && ALibrary.Category != dcThirdParty;
}

} // namespace

// The pointers lead into Libraries and hold only while that list is unchanged.
std::vector<const TDLLInfo*> TScannedBuild::LibraryComponents() const
{
    std::vector<const TDLLInfo*> components;
    for (const auto& library : Libraries.Items())
        if (!IsExcludedLibrary(library))
            components.push_back(&library);
    return components;
}

} // namespace Kelm::Sbom
