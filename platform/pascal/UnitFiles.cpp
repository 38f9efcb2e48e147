/*
 * Recognises unit sources by extension and searches folders for one by unit name, both driven by
 * the extension tables in the header.
 */
#include "platform/pascal/UnitFiles.h"

#include "platform/os/CaseBlind.h"
#include "platform/os/Path.h"

#include <algorithm>

namespace Kelm::Pascal {

bool IsUnitSource(std::string_view AFileName)
{
    const auto extension = ExtractFileExt(AFileName);
    return std::ranges::any_of(UnitSourceExtensions, [&](auto AKnown) { return SameText(extension, AKnown); });
}

std::string FindUnitSource(std::string_view AUnitName, const TStringArray& AFolders)
{
    // The pass is the outermost loop, so Foo.pas in the last folder beats Foo.p in the first.
    for (const auto extensions : UnitSourcePasses)
        for (const auto& folder : AFolders)
            for (const auto extension : extensions)
                if (const auto found = LocateFile(CombinePath(folder, std::string(AUnitName) + std::string(extension))))
                    return *found;
    return {};
}

} // namespace Kelm::Pascal
